#include "LevelViewFixture.h"

#include "Game/GameObjects.h"
#include "Game/GameTypes.h"
#include "Game/LevelSavableState.h"
#include "Game/houses/House.h"
#include "Game/levels/LevelGoal.h"
#include "Game/objects/Product.h"
#include "Game/pets/Pet.h"
#include "Game/TypeSettings.h"
#include "profiles/Profile.h"

#include "support/gui/GuiAssets.h"
#include "support/gui/TestCursorHost.h"

#include "gamestate/statebase/CrcProtectedState.h"
#include "qe/ObjectRegistry.h"
#include "vx/misc/Random.h"

namespace game::test
{
namespace
{

std::shared_ptr<vx::core::CSettings> Tree(const std::string& text)
{
    auto tree = std::make_shared<vx::core::CSettings>();
    const std::string xml = "<?xml version=\"1.0\"?>\n" + text;
    EXPECT_TRUE(tree->LoadXmlText(xml.data(), xml.size(), vx::CPathString(u"fixture")));
    return tree;
}

// A group of the ctype standing over the square of the side at (x, y).
std::string Square(const std::string& id, const std::string& ctype, int x, int y, int side, bool prototype = false)
{
    const auto point = [](int px, int py) { return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>"; };
    return "<group id=\"" + id + "\" guid=\"G_" + id + "\" ctype=\"" + ctype + "\"" +
           (prototype ? " object_flags=\"2\"" : "") + "><area id=\"" + id + "_area\" guid=\"A_" + id + "\">" +
           point(x, y) + point(x + side, y) + point(x + side, y + side) + point(x, y + side) + "</area></group>\n";
}

} // namespace

std::string CLevelViewFixture::FarmObjects()
{
    return Square("depot", "depot", 1300, 300, 100) + Square("car", "car", 1900, 1300, 100) +
           Square("well", "well", 800, 300, 100) + Square("airplane", "airplane", 1800, 200, 100) +
           Square("mill", "house", 500, 500, 100, true) + Square("chicken", "production_pet", 1300, 900, 50, true) +
           Square("bear", "bear", 1000, 900, 80, true) + Square("ferret", "ferret", 1100, 900, 60, true) +
           Square("product", "product", 1300, 1000, 30, true) +
           R"(<area id="probe" guid="Probe" ctype="click_probe"><point offset="100 100"/><point offset="200 100"/>)"
           R"(<point offset="200 200"/><point offset="100 200"/></area>)"
           R"(<area id="area_produce" guid="Meadow" ctype="area_produce"><point offset="200 700"/>)"
           R"(<point offset="2500 700"/><point offset="2500 1400"/><point offset="200 1400"/></area>)";
}

std::string CLevelViewFixture::Level(const std::string& attributes, const std::string& lists)
{
    return "<level " + attributes + ">" + lists + "</level>";
}

CLevelViewFixture::CLevelViewFixture()
{
    vx::test::TestCursors();
    g_GuiFactory = &m_GuiFactory;
    EXPECT_EQ(vx::test::OfferGuiAsset(m_GuiFactory, "tips",
                                      R"(<GUI><layout_widget id="house_tool_tip" width="200" height="100"/></GUI>)",
                                      "<GUITemplates/>"),
              vx::res::ResOk);
    RegisterGameObjects();
    qe::CObjectRegistry::Instance()["click_probe"] = [](qe::CScene& scene) -> std::unique_ptr<qe::CSceneObject>
    { return std::make_unique<CClickProbe>(scene); };
    CClickProbe::s_Clicks = 0;
    CPet::Settings().Replace(Tree(R"(<pets><chicken type="0" goal_type="10">)"
                                  R"(<sale_item type="1000" name="chicken" buy_cost="100"/></chicken></pets>)"));
    CHouse::Settings().Replace(Tree(R"(<houses><mill type="0"/></houses>)"));
    CProduct::Settings().Replace(Tree(R"(<products><egg type="1" name="egg" buy_cost="10">)"
                                      R"(<depot_item type="1" name="egg"/></egg></products>)"));
    CGameTypes::Instance().Load();
    CLevelGoal::LoadDescriptors(*Tree(R"(<Goals><goal type="0"/><goal type="10"/><goal type="28"/>)"
                                      R"(<goal type="29"/><goal type="31"/><goal type="32"/></Goals>)"));
    m_Profiles = std::make_unique<CProfileManager>(vx::CPathString(m_Dir.Path().u16string()));
    m_Profiles->SetCurrentProfile(m_Profiles->AddProfile(CProfile::Name(u"Farmer")));
    m_Profiles->SaveSettings();
    vx::misc::Srand(7);
}

CLevelViewFixture::~CLevelViewFixture()
{
    m_View.reset();
    g_GuiFactory = nullptr;
}

void CLevelViewFixture::Build(const std::string& level)
{
    const std::shared_ptr<vx::core::CSettings> tree = Tree(level);
    m_Definition.Load(*tree->FirstChild());
    m_View.emplace(m_Window, m_Definition);
}

void CLevelViewFixture::Open(const std::string& level)
{
    Build(level);
    m_View->Activate();
    m_View->Start();
    m_View->StartIntro();
}

void CLevelViewFixture::Play(const std::string& level)
{
    Open(level);
    for (int i = 0; i < 625 && !m_View->IsStarted(); ++i)
        Frame();
    ASSERT_TRUE(m_View->IsStarted());
}

void CLevelViewFixture::Frame(int32_t ms)
{
    m_View->Update();
    m_Time.Advance(ms);
}

void CLevelViewFixture::Frames(int count, int32_t ms)
{
    for (int i = 0; i < count; ++i)
        Frame(ms);
}

void CLevelViewFixture::Rebuild()
{
    m_View.reset();
    m_View.emplace(m_Window, m_Definition);
}

std::filesystem::path CLevelViewFixture::SaveFile() const
{
    return std::filesystem::path(
        m_Profiles->GetCurrentProfile()->GetLevelFilePath(m_Definition.GetName()).Text());
}

void CLevelViewFixture::WriteSave(const std::function<void(CLevelSavableState&)>& edit) const
{
    gamestate::CCrcProtectedState<CLevelSavableState> file(vx::IdString("level_state"));
    file.GetBaseState().m_SaveVersion = SAVE_VERSION;
    edit(file.GetBaseState());
    ASSERT_TRUE(file.Save(vx::CPathString(SaveFile().u16string())));
}

std::vector<std::string> CLevelViewFixture::AudioCalls(const std::string& prefix) const
{
    std::vector<std::string> texts;
    for (const auto& call : m_Audio.CallsStartingWith(prefix))
        texts.push_back(call.text);
    return texts;
}

} // namespace game::test
