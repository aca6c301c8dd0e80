/*
 * Prepares the global state that a level window and its dialogs read, then builds a level from a
 * short text and runs it until its start dialog is open. The constructor registers widget kinds,
 * goal descriptors, awards and a current player; the destructor releases the windows and then
 * empties those globals for the next test. OpenWindow has to come before Label and Hidden, which
 * search the modal child of the window it made.
 */
#include "LevelDialogFixture.h"

#include "Awards/Awards.h"
#include "Game/GameObjects.h"
#include "Game/UI/LevelScreenObjects.h"
#include "Game/levels/LevelGoal.h"
#include "GameWidgetKinds.h"
#include "Misc/GameTimeGroup.h"
#include "profiles/Profile.h"

#include "game/ShippedGui.h"
#include "support/TextFiles.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/TestCursorHost.h"

#include "vx/gui/EngineWidgets.h"
#include "vx/gui/LabelWidget.h"

#include <sstream>

namespace game::test
{
namespace
{

// The name "$2016" has its counterpart in the string 2016 given to m_Strings, while the other
// names are used as text.
constexpr char s_Goals[] = R"(<Goals>
    <goal type="0" image="goal_money" name="Earn %d coins" tip="Coins"/>
    <goal type="1" image="goal_egg" name="Collect %d eggs for 100%s" tip="Eggs"/>
    <goal type="5" image="goal_pie" name="Bake %d pies%n" tip="Pies"/>
    <goal type="29" image="goal_spent" name="$2016" tip="Spent"/>
    <goal type="32" image="goal_animals" name="Keep %d animals" tip="Animals"/>
  </Goals>)";

} // namespace

CLevelDialogFixture::CLevelDialogFixture()
    : m_Strings({{180, u"Bonus %d"}, {1010, u"Level %d of 100%s"}, {999, u"New best!"}, {2016, u"Spend %d"}}),
      m_Sources(m_Time.Time(), R"(
        <image id="meadow" guid="M1" image_id="farm_meadow" offset="1366 768" size="2732 1536"/>)")
{
    g_GameTimeGroup = m_Game;
    RegisterGameObjects();
    RegisterLevelScreenObjects();
    EXPECT_EQ(OfferShippedGui(m_Gui), vx::res::ResOk);
    m_Host.m_ScreenSize = {2048.0f, 1536.0f};
    CLevelGoal::LoadDescriptors(*ParseSettings(s_Goals));
    vx::test::TestCursors();
    CAwards::UseCatalogue(ParseSettings(vx::test::ReadXmlBody(VX_DATA_SOURCE "/main/config/awards.xml")));
    m_Profiles = std::make_unique<CProfileManager>(vx::CPathString(m_Dir.Path().u16string()));
    // The new profile is made current before the settings are saved, so the saved state includes
    // that choice.
    m_Profiles->SetCurrentProfile(m_Profiles->AddProfile(CProfile::Name(u"Player")));
    m_Profiles->SaveSettings();
}

CLevelDialogFixture::~CLevelDialogFixture()
{
    // The windows go first, while the descriptors, awards and factories they were built with still
    // exist.
    m_Window = nullptr;
    m_Parent = nullptr;
    CLevelGoal::LoadDescriptors(*ParseSettings("<Goals/>"));
    CAwards::UseCatalogue(nullptr);
    g_GuiFactory = nullptr;
    g_GameTimeGroup = nullptr;
}

CGameWindow& CLevelDialogFixture::OpenWindow(const std::string& attributes, const std::string& goals)
{
    // Goals of "32:5 0:100" become two elements, Type 32 with Val 5 and Type 0 with Val 100.
    std::string level = "<level " + attributes + "><Goals>";
    std::istringstream pairs(goals);
    for (std::string pair; pairs >> pair;)
    {
        // Each pair needs its colon: without one, both attributes would get the whole text.
        const size_t colon = pair.find(':');
        level += "<goal Type=\"" + pair.substr(0, colon) + "\" Val=\"" + pair.substr(colon + 1) + "\"/>";
    }
    level += "</Goals></level>";
    m_Level.Load(*ParseSettings(level)->FirstChild(), 1);
    m_Parent = new CRecordingHost();
    m_Window = new CGameWindow(m_Level, nullptr);
    m_Parent->ShowModal(m_Window);
    // The window darkens in, then the level opens its start dialog.
    for (int frame = 0; frame < 300 && !m_Window->GetModal(); ++frame)
        Frame(*m_Parent, 16);
    // The loop gives up after 300 frames of 16 ms, 4.8 seconds, so a dialog that stays away fails
    // here instead of hanging the test.
    EXPECT_TRUE(m_Window->GetModal());
    return *m_Window;
}

std::u16string CLevelDialogFixture::Label(const char* id) const
{
    const vx::misc::CPtr<vx::gui::CWindow> dialog = m_Window->GetModal();
    const vx::misc::CPtr<vx::gui::CWidget> widget =
        dialog ? dialog->FindChild(vx::IdString(id), true) : nullptr;
    const auto* label = dynamic_cast<const vx::gui::CLabelWidget*>(widget.Get());
    return label ? label->GetText() : u"<none>";
}

bool CLevelDialogFixture::Hidden(const char* id) const
{
    const vx::misc::CPtr<vx::gui::CWindow> dialog = m_Window->GetModal();
    const vx::misc::CPtr<vx::gui::CWidget> widget =
        dialog ? dialog->FindChild(vx::IdString(id), true) : nullptr;
    // A missing widget fails the test here, since the false returned for it would otherwise read
    // as "shown".
    EXPECT_TRUE(widget) << id;
    return widget && (widget->m_Flags & vx::gui::CBaseWidget::FlagHidden) != 0;
}

} // namespace game::test
