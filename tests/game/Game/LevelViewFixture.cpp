/*
 * Sets up the surroundings a level view needs and drives the view through its opening and its
 * frames. Build loads the definition and creates the view, Open also activates and starts it and
 * schedules the drops, and Play runs frames until play has begun. SaveFile and WriteSave depend on
 * the profile made in the constructor and on the definition's name, so a level must be built
 * before they are used.
 */
#include "LevelViewFixture.h"

#include "Game/LevelSavableState.h"
#include "profiles/Profile.h"

#include "support/gui/GuiAssets.h"
#include "support/gui/TestCursorHost.h"

#include "gamestate/statebase/CrcProtectedState.h"
#include "vx/misc/Random.h"

namespace game::test
{

std::string CLevelViewFixture::Level(const std::string& attributes, const std::string& lists)
{
    return "<level " + attributes + ">" + lists + "</level>";
}

CLevelViewFixture::CLevelViewFixture()
{
    vx::test::TestCursors();
    g_GuiFactory = &m_GuiFactory;
    EXPECT_EQ(
        vx::test::OfferGuiAsset(m_GuiFactory, "tips",
                                R"(<GUI><layout_widget id="house_tool_tip" width="200" height="100"/></GUI>)",
                                "<GUITemplates/>"),
        vx::res::ResOk);
    LoadFarmTables();
    m_Profiles = std::make_unique<CProfileManager>(vx::CPathString(m_Dir.Path().u16string()));
    // Level files are found through the current profile, so one has to be selected before SaveFile
    // is called.
    m_Profiles->SetCurrentProfile(m_Profiles->AddProfile(CProfile::Name(u"Farmer")));
    m_Profiles->SaveSettings();
    // A fixed seed gives each test the same sequence of random numbers.
    vx::misc::Srand(7);
}

CLevelViewFixture::~CLevelViewFixture()
{
    // Done by hand because members are destroyed only after this body, when g_GuiFactory would
    // already be null.
    m_View.reset();
    g_GuiFactory = nullptr;
}

void CLevelViewFixture::Build(const std::string& level)
{
    const std::shared_ptr<vx::core::CSettings> tree = ParseSettings(level);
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
    // A failure here leaves only this function; the calling test goes on.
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
    // The definition is not loaded again, so the new view has the same level name and finds the
    // same save file.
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
    // Set before the edit runs, so an edit may still choose another version.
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
