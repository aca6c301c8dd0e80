/*
 * Drives the main menu window through its public handlers, with fakes standing in for the screen,
 * the application and the screen openers. A test builds a menu, usually opens it, presses a button
 * or key, then runs frames so that dialogs can appear or close, and reads the result from the
 * modal window, widget flags, label texts or recorded calls. Time moves only through these frames.
 * The first-menu flag, the damaged-profile flag, the installed openers and the event subscriptions
 * are shared by the whole process, so fixtures and tests set them up before building a menu and
 * put them back afterwards.
 */
#include "MainMenu/MainMenuWindow.h"

#include "Common/UI/DarkWidget.h"
#include "Common/UI/GenericDialog.h"
#include "Common/UI/ScreenOpeners.h"
#include "Core/GameEvents.h"
#include "Core/UiEvents.h"
#include "Game/UI/OptionsDialog.h"
#include "GameWidgetKinds.h"
#include "MainMenu/Branch.h"
#include "MainMenu/SampleDialog.h"
#include "profiles/ProfileManager.h"

#include "game/ShippedGui.h"
#include "../Common/UI/UiFixture.h"
#include "game/FakeGameApplication.h"
#include "game/profiles/ScopedPlayer.h"

#include "support/CallLog.h"
#include "support/ImageWriters.h"
#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedApplicationInfo.h"
#include "support/ScopedWorkingDirectory.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/ScopedStrings.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

// The main package's GUI data in a GUI factory of its own, the engine's and the game's widget kinds known,
// under an application on fakes that counts quit requests; the menus show no branch logos unless a test asks.
class MainMenuTest : public CUiFixture
{
protected:
    MainMenuTest()
    {
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // googletest does not allow that in a constructor.
        EXPECT_EQ(OfferShippedGui(m_Gui), vx::res::ResOk);
        m_Host.m_ScreenSize = {2732.0f, 1536.0f};
        // With the flag down a menu goes straight to its buttons; the branch fixture below raises
        // it again.
        CMainMenuWindow::s_FirstMenu = false;
    }
    ~MainMenuTest() override
    {
        // This body runs before m_Gui is destroyed, so the global pointer is cleared while the
        // factory still exists.
        g_GuiFactory = nullptr;
        // The profile manager outlives the test. A flag left set, as by a notice closed with
        // Escape, would make the next test's menu show the notice too.
        CProfileManager::Instance().m_ProfileDamaged = false;
    }

    // Frames of 10 ms for that long.
    void Run(CMainMenuWindow& menu, int ms)
    {
        // Whole frames only: 700 gives 70 frames, and a time that is no multiple of ten rounds up,
        // so 15 gives two frames.
        for (int t = 0; t < ms; t += 10)
            Frame(menu, 10);
    }

    // The menu's open dialog, once it has appeared.
    CGenericDialog* AppearedDialog(CMainMenuWindow& menu)
    {
        // Null comes back both when no modal window is open and when it is of another kind. The
        // raw pointer does not keep the dialog alive, so callers stop using it once they have
        // closed the dialog and run frames.
        Run(menu, 700);
        return dynamic_cast<CGenericDialog*>(menu.GetModal().Get());
    }

    // Declared before m_App, whose initializer takes it, and so also destroyed after it.
    vx::test::CCallLog m_Calls;
    CFakeGameApplication m_App{PrepareFakeApplication(m_Calls)};
    vx::test::CResourceManagerScope m_Resources;
    vx::gui::CGuiFactory m_Gui;
    vx::test::CFakeGuiHost m_Host;
    // Known texts for the two string ids, so tests can tell the damaged-profile notice from the
    // quit question by its message.
    vx::test::CScopedStrings m_Strings{{{34, u"damaged"}, {956, u"quit?"}}};
};

TEST_F(MainMenuTest, OpensOnItsLayoutWithThePlayersName)
{
    const CScopedPlayer player;
    std::vector<std::string> opened;
    // The handler writes into a local list and is registered under the fixture's address, the key
    // by which it is unsubscribed.
    CGameEvents::Instance().GetUiEvents().WindowOpened.Subscribe(
        this, [&](CWindow* window) { opened.push_back(window->GetId().CStr()); });

    const vx::misc::CPtr<CMainMenuWindow> menu = new CMainMenuWindow();
    menu->Open();
    // Comparing the whole list checks both the id and that the window announced itself exactly
    // once.
    EXPECT_EQ(opened, std::vector<std::string>{"main_menu_window"});
    EXPECT_TRUE(menu->m_Fullscreen);
    EXPECT_NE(menu->GetWidget<vx::gui::CClipWidget>(vx::IdString("back")), nullptr);
    EXPECT_NE(menu->FindDescendant(vx::IdString("main_container")), nullptr);
    const auto* label = menu->GetWidget<vx::gui::CLabelWidget>(vx::IdString("message_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), u"Player");

    CGameEvents::Instance().GetUiEvents().WindowOpened.Unsubscribe(this);
}

// The developer's layout reload builds the menu again as it was: the name, the buttons, no more-games button.
TEST_F(MainMenuTest, WithDebuggingGReloadsTheMenuWithThePlayersName)
{
    const vx::test::CScopedApplicationInfo info("<settings debug=\"1\"/>");
    const CScopedPlayer player;
    const vx::misc::CPtr<CMainMenuWindow> menu = new CMainMenuWindow();
    menu->Open();
    // Holding the old widget keeps its memory from being reused, so a different address after the
    // reload really means a different widget.
    const vx::misc::CPtr<vx::gui::CWidget> oldBack = menu->FindDescendant(vx::IdString("back"));

    EXPECT_TRUE(menu->OnKeyDown('G', 0, 0, false));
    EXPECT_NE(menu->FindDescendant(vx::IdString("back")), oldBack) << "built again";
    const auto* label = menu->GetWidget<vx::gui::CLabelWidget>(vx::IdString("message_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), u"Player");
    const auto* moreGames = menu->GetWidget<vx::gui::CButtonWidget>(vx::IdString("more_games_button"));
    ASSERT_NE(moreGames, nullptr);
    EXPECT_TRUE(moreGames->m_Flags & vx::gui::CBaseWidget::FlagHidden);
    menu->GetWidget<vx::gui::CButtonWidget>(vx::IdString("exit_button"))->Press();
    // No frames are run first: the press itself sets the modal window.
    EXPECT_NE(dynamic_cast<CGenericDialog*>(menu->GetModal().Get()), nullptr) << "its buttons still answer";
}

// How the quit question is raised.
enum class Ask
{
    Escape,
    ExitButton,
};
// How the question is answered; Escape goes to the menu's key handler, not to a button of the
// dialog.
enum class Answer
{
    Yes,
    No,
    Escape,
};

// One run of the quit test: how the question comes up, how it is answered, and how many quit
// requests the application must have counted by the end.
struct SQuitCase
{
    Ask m_Ask;
    Answer m_Answer;
    int m_QuitRequests;
};

// Found by googletest through the namespace of SQuitCase and used to describe a failing case. The
// numbers are the enum positions, so "ask 1 answer 0" is the exit button answered with Yes.
void PrintTo(const SQuitCase& c, std::ostream* out)
{
    *out << "ask " << static_cast<int>(c.m_Ask) << " answer " << static_cast<int>(c.m_Answer);
}

class MainMenuQuitTest : public MainMenuTest, public testing::WithParamInterface<SQuitCase>
{
};

TEST_P(MainMenuQuitTest, EscapeAndTheExitButtonAskWhetherToQuitAndOnlyYesQuits)
{
    const SQuitCase& c = GetParam();
    const vx::misc::CPtr<CMainMenuWindow> menu = new CMainMenuWindow();
    menu->Open();
    if (c.m_Ask == Ask::Escape)
        EXPECT_TRUE(menu->OnKeyDown(vx::gui::KeyEscape, 0, 0, false));
    else
        menu->GetWidget<vx::gui::CButtonWidget>(vx::IdString("exit_button"))->Press();
    CGenericDialog* question = AppearedDialog(*menu);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->m_Mode, CGenericDialog::ModeYesNo);
    EXPECT_EQ(question->m_Message->GetText(), u"quit?");
    // Checked after the 700 ms of AppearedDialog, when the dimming behind the question has reached
    // its full strength.
    EXPECT_EQ(menu->m_DarkWidget->m_DarkColor.a, CWindow::DimAlpha);

    if (c.m_Answer == Answer::Escape)
        menu->OnKeyDown(vx::gui::KeyEscape, 0, 0, false);
    else
        question->m_Buttons[c.m_Answer == Answer::Yes ? CGenericDialog::ButtonYes : CGenericDialog::ButtonNo]->Press();
    // Gives the dialog time to close and the dimming time to fade to zero. The question pointer is
    // not used after this.
    Run(*menu, 700);
    // The fake application belongs to this test's fixture, so the count covers this one case.
    EXPECT_EQ(m_App.m_Shell.m_QuitRequests, c.m_QuitRequests);
    // The menu stays as it was.
    EXPECT_EQ(menu->GetModal().Get(), nullptr);
    EXPECT_EQ(menu->m_DarkWidget->m_DarkColor.a, 0);
    EXPECT_FALSE(menu->m_Flags & vx::gui::CBaseWidget::FlagDetached);
}

// Yes and No are tried after both ways of asking; Escape as the answer is tried once, after Escape
// as the question.
INSTANTIATE_TEST_SUITE_P(AsksAndAnswers, MainMenuQuitTest,
                         testing::Values(SQuitCase{Ask::Escape, Answer::Yes, 1}, SQuitCase{Ask::Escape, Answer::No, 0},
                                         SQuitCase{Ask::Escape, Answer::Escape, 0},
                                         SQuitCase{Ask::ExitButton, Answer::Yes, 1},
                                         SQuitCase{Ask::ExitButton, Answer::No, 0}));

// The flag, not the notice, carries the state. OK clears it, while Escape closes the notice and
// leaves it set, yet even then the same menu does not show the notice again.
TEST_F(MainMenuTest, ADamagedProfileIsToldOnceAndItsOkClearsTheFlag)
{
    CProfileManager& profiles = CProfileManager::Instance();
    struct SCase
    {
        bool m_Damaged;
        bool m_PressOk; // else Escape
        bool m_DamagedAfter;
    };
    // In order: no damage and no notice, damage confirmed with OK, damage dismissed with Escape. A
    // new menu is built for each, after the flag is set.
    for (const SCase& c : {SCase{false, true, false}, SCase{true, true, false}, SCase{true, false, true}})
    {
        profiles.m_ProfileDamaged = c.m_Damaged;
        const vx::misc::CPtr<CMainMenuWindow> menu = new CMainMenuWindow();
        menu->Open();
        CGenericDialog* notice = AppearedDialog(*menu);
        ASSERT_EQ(notice != nullptr, c.m_Damaged);
        // The undamaged case ends here, so its other two values are not looked at.
        if (!notice)
            continue;
        EXPECT_EQ(notice->m_Mode, CGenericDialog::ModeOk);
        EXPECT_EQ(notice->m_Message->GetText(), u"damaged");
        if (c.m_PressOk)
            notice->m_Buttons[CGenericDialog::ButtonOk]->Press();
        else
            menu->OnKeyDown(vx::gui::KeyEscape, 0, 0, false);
        Run(*menu, 700);
        EXPECT_EQ(profiles.m_ProfileDamaged, c.m_DamagedAfter) << c.m_PressOk;
        // Extra frames after the notice has closed, in which a second one would show up. This
        // matters most in the Escape case, where the flag is still set.
        Run(*menu, 100);
        EXPECT_EQ(menu->GetModal().Get(), nullptr) << "told once";
    }
}

TEST_F(MainMenuTest, WithoutAMoreGamesLinkItsButtonIsHiddenAndDisabled)
{
    // The game folder's "link.xml" has no link, nor has the test's working folder.
    const vx::misc::CPtr<CMainMenuWindow> menu = new CMainMenuWindow();
    // The menu is not opened in this test: the button's state is already settled when the
    // constructor returns.
    const auto* moreGames = menu->GetWidget<vx::gui::CButtonWidget>(vx::IdString("more_games_button"));
    ASSERT_NE(moreGames, nullptr);
    EXPECT_TRUE(moreGames->m_Flags & vx::gui::CBaseWidget::FlagHidden);
    EXPECT_TRUE(moreGames->m_Flags & vx::gui::CBaseWidget::FlagDisabled);
    // The other buttons must stay visible, so hiding the whole row would not pass.
    for (const char* id : {"play_button", "settings_button", "awards_button", "profiles", "exit_button"})
    {
        const auto* button = menu->GetWidget<vx::gui::CButtonWidget>(vx::IdString(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_FALSE(button->m_Flags & vx::gui::CBaseWidget::FlagHidden) << id;
    }
}

// On a square screen as on a wide one the meadow and the buttons stand centred.
TEST_F(MainMenuTest, TheBackgroundAndTheButtonsStandCentredOnScreensOfAnyWidth)
{
    for (const float width : {2732.0f, 2730.0f, 2048.0f})
    {
        // Set before the menu is built, so each width gets a menu laid out for it alone.
        m_Host.m_ScreenSize = {width, 1536.0f};
        const vx::misc::CPtr<CMainMenuWindow> menu = new CMainMenuWindow();
        menu->Open();
        Run(*menu, 100);
        const auto* back = menu->GetWidget<vx::gui::CClipWidget>(vx::IdString("back"));
        ASSERT_NE(back, nullptr);
        // One unit of slack allows for rounding: at width 2048 the middle may lie between 1023 and
        // 1025.
        EXPECT_NEAR(back->GetPosition().X + back->GetSize().X / 2, width / 2, 1.0f) << width;
        for (const char* id : {"message_label", "play_button", "exit_button"})
        {
            const vx::misc::CPtr<vx::gui::CWidget> widget = menu->FindDescendant(vx::IdString(id));
            ASSERT_NE(widget, nullptr) << id;
            // These widgets can sit inside containers, so their absolute position is compared with
            // the screen's middle, not the one relative to a parent.
            const float middle = widget->GetAbsolutePosition(true).X + widget->GetSize().X / 2;
            EXPECT_NEAR(middle, width / 2, 1.0f) << id << " at " << width;
        }
    }
}

// Options asks the screens' seam for the options dialog over the menu, outside a level; the application's
// opener shows it.
TEST_F(MainMenuTest, TheSettingsButtonOpensTheOptionsThroughTheScreensSeam)
{
    // Static, because the opener is a lambda without captures and can reach only variables of
    // static storage. The -1 differs from the expected 0, so an opener that was never called is
    // noticed.
    static vx::gui::CWindow* s_Parent = nullptr;
    static int s_InLevel = -1;
    const vx::misc::CPtr<CMainMenuWindow> menu = new CMainMenuWindow();
    menu->Open();
    auto* settings = menu->GetWidget<vx::gui::CButtonWidget>(vx::IdString("settings_button"));
    ASSERT_NE(settings, nullptr);
    CScreenOpeners::Install(CScreenOpeners::EScreen::Options, [](vx::gui::CWindow& parent, int inLevel) {
        s_Parent = &parent;
        s_InLevel = inLevel;
    });
    settings->Press();
    EXPECT_EQ(s_Parent, menu.Get());
    EXPECT_EQ(s_InLevel, 0);

    const CScopedPlayer player;
    // The second half swaps the recorder for an opener that shows the real dialog, turning the
    // integer 0 into "not in a level".
    CScreenOpeners::Install(CScreenOpeners::EScreen::Options, [](vx::gui::CWindow& parent, int inLevel)
                            { COptionsDialog::Show(parent, inLevel != 0); });
    settings->Press();
    // Taken out before the fatal assertion below, so a failure there cannot leave the opener
    // installed for later tests.
    CScreenOpeners::Install(CScreenOpeners::EScreen::Options, nullptr);
    const auto* options = dynamic_cast<COptionsDialog*>(menu->GetModal().Get());
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->m_InLevel);
}

// Play asks the screens' seam for the level window on the first level, over the menu; without an opener
// installed it only logs.
TEST_F(MainMenuTest, ThePlayButtonOpensTheMapThroughTheScreensSeam)
{
    static vx::gui::CWindow* s_Parent = nullptr;
    const vx::misc::CPtr<CMainMenuWindow> menu = new CMainMenuWindow();
    menu->Open();
    auto* play = menu->GetWidget<vx::gui::CButtonWidget>(vx::IdString("play_button"));
    ASSERT_NE(play, nullptr);

    // Cleared explicitly, so the first press finds no opener whatever ran before.
    CScreenOpeners::Install(CScreenOpeners::EScreen::Map, nullptr);
    // Starts just before the press, so the count of one belongs to that press and not to building
    // the menu.
    vx::test::CLogCapture log;
    play->Press();
    EXPECT_EQ(log.CountContaining("No screen opener is installed"), 1u);

    CScreenOpeners::Install(CScreenOpeners::EScreen::Map,
                            [](vx::gui::CWindow& parent, int) { s_Parent = &parent; });
    play->Press();
    CScreenOpeners::Install(CScreenOpeners::EScreen::Map, nullptr);
    EXPECT_EQ(s_Parent, menu.Get());
}

// Awards asks the screens' seam for the awards window over the menu.
TEST_F(MainMenuTest, TheAwardsButtonOpensTheAwardsWindowThroughTheScreensSeam)
{
    static vx::gui::CWindow* s_Parent = nullptr;
    const vx::misc::CPtr<CMainMenuWindow> menu = new CMainMenuWindow();
    menu->Open();
    auto* awards = menu->GetWidget<vx::gui::CButtonWidget>(vx::IdString("awards_button"));
    ASSERT_NE(awards, nullptr);
    CScreenOpeners::Install(CScreenOpeners::EScreen::Awards,
                            [](vx::gui::CWindow& parent, int) { s_Parent = &parent; });
    awards->Press();
    CScreenOpeners::Install(CScreenOpeners::EScreen::Awards, nullptr);
    EXPECT_EQ(s_Parent, menu.Get());
}

// One recorded call of an opener: which screen, over which window, with which argument.
struct SOpening
{
    CScreenOpeners::EScreen m_Screen;
    vx::gui::CWindow* m_Parent;
    int m_Argument;

    // Lets whole lists be compared; parents are equal only if they are the same window object.
    bool operator==(const SOpening&) const = default;
};

// At namespace scope because the openers are plain functions and have no object to keep their
// records in.
std::vector<SOpening> s_Openings;

// An opener is not told which screen it serves, so the screen is a template argument and each one
// gets a recorder of its own.
template <CScreenOpeners::EScreen Screen> void RecordOpening(vx::gui::CWindow& parent, int argument)
{
    s_Openings.push_back({Screen, &parent, argument});
}

// Every button of the menu and what it opens over it: a screen through the screens' seam (the application's
// openers show the loading dialog and then the map, the options outside a level, the awards and the profile
// window), or the quit question.
TEST_F(MainMenuTest, EachButtonOpensItsScreenOverTheMenu)
{
    using EScreen = CScreenOpeners::EScreen;
    CScreenOpeners::Install(EScreen::Map, &RecordOpening<EScreen::Map>);
    CScreenOpeners::Install(EScreen::Options, &RecordOpening<EScreen::Options>);
    CScreenOpeners::Install(EScreen::Awards, &RecordOpening<EScreen::Awards>);
    CScreenOpeners::Install(EScreen::Profiles, &RecordOpening<EScreen::Profiles>);
    struct SCase
    {
        const char* m_Button;
        std::vector<SOpening> m_Openings; // the menu is the parent
        bool m_Question;
    };
    const vx::misc::CPtr<CMainMenuWindow> menu = new CMainMenuWindow();
    menu->Open();
    // The exit button comes last because its question is left open; a case after it would still
    // find that dialog as the menu's modal window.
    for (const SCase& c : {SCase{"play_button", {{EScreen::Map, menu.Get(), 0}}, false},
                           SCase{"settings_button", {{EScreen::Options, menu.Get(), 0}}, false},
                           SCase{"awards_button", {{EScreen::Awards, menu.Get(), 0}}, false},
                           SCase{"profiles", {{EScreen::Profiles, menu.Get(), 0}}, false},
                           SCase{"exit_button", {}, true}})
    {
        // Emptied for each button, so the comparison also catches a press that opens two screens
        // or the wrong one.
        s_Openings.clear();
        auto* button = menu->GetWidget<vx::gui::CButtonWidget>(vx::IdString(c.m_Button));
        ASSERT_NE(button, nullptr) << c.m_Button;
        button->Press();
        EXPECT_EQ(s_Openings, c.m_Openings) << c.m_Button;
        // For the four screen buttons the wait shows that no question turns up late.
        CGenericDialog* question = AppearedDialog(*menu);
        ASSERT_EQ(question != nullptr, c.m_Question) << c.m_Button;
        if (question)
        {
            EXPECT_EQ(question->m_Message->GetText(), u"quit?");
        }
    }
    for (const EScreen screen : {EScreen::Map, EScreen::Options, EScreen::Awards, EScreen::Profiles})
        CScreenOpeners::Install(screen, nullptr);
}

// A developer's way to the welcome dialog and its widget samples: F3, only with debugging on, once at a time.
TEST_F(MainMenuTest, F3ShowsTheWelcomeDialogOnlyWithDebuggingOn)
{
    for (const bool debug : {false, true})
    {
        const vx::test::CScopedApplicationInfo info(debug ? "<settings debug=\"1\"/>" : "<settings debug=\"0\"/>");
        const vx::misc::CPtr<CMainMenuWindow> menu = new CMainMenuWindow();
        menu->Open();
        // The return value says whether the key was handled, so without debugging the key must be
        // reported as unhandled.
        EXPECT_EQ(menu->OnKeyDown(CMainMenuWindow::WelcomeKey, 0, 0, false), debug);
        const vx::misc::CPtr<vx::gui::CWindow> dialog = menu->GetModal();
        EXPECT_EQ(dynamic_cast<CSampleDialog*>(dialog.Get()) != nullptr, debug);
        if (!dialog)
            continue;
        // The second press comes while the dialog is open, and the menu must keep the very same
        // dialog object, not replace it.
        menu->OnKeyDown(CMainMenuWindow::WelcomeKey, 0, 0, false);
        EXPECT_EQ(menu->GetModal(), dialog) << "one at a time";
    }
}

// The profile window tells the menu when the current player or a name changed.
TEST_F(MainMenuTest, TheNameLabelShowsTheCurrentPlayerWhenTheProfileWindowSaysSo)
{
    const CScopedPlayer player;
    const vx::misc::CPtr<CMainMenuWindow> menu = new CMainMenuWindow();
    menu->Open();
    CProfileManager& profiles = CProfileManager::Instance();
    profiles.SetCurrentProfile(profiles.AddProfile(CProfile::Name(u"Anna")));
    const auto* label = menu->GetWidget<vx::gui::CLabelWidget>(vx::IdString("message_label"));
    ASSERT_NE(label, nullptr);
    // Changing the current profile does not touch the label by itself; it keeps the old name until
    // the event arrives.
    EXPECT_EQ(label->GetText(), u"Player");
    menu->OnEvent("update_profile_info", nullptr);
    EXPECT_EQ(label->GetText(), u"Anna");
}

// The first menu of a run over the logos of the "branches" folder of a working folder of the test's own.
class MainMenuBranchTest : public MainMenuTest
{
protected:
    // Runs after the base constructor has lowered the flag, so the raised value is the one the
    // test's menu sees.
    MainMenuBranchTest() { CMainMenuWindow::s_FirstMenu = true; }
    ~MainMenuBranchTest() override { CMainMenuWindow::s_FirstMenu = false; }

    // Writes that many small grey pictures as logo0.png, logo1.png and so on. Call it before the
    // menu is built.
    void AddLogos(int count) const
    {
        for (int i = 0; i < count; ++i)
        {
            vx::test::SPngPicture picture;
            picture.m_Width = 64;
            picture.m_Height = 36;
            // Three bytes a pixel, 64 * 36 * 3 = 6912 in all, each 0x40.
            picture.m_Rows.assign(size_t(64) * 36 * 3, 0x40);
            const vx::test::Bytes png = vx::test::WritePng(picture);
            const std::filesystem::path path = m_Dir.Path() / "branches" / ("logo" + std::to_string(i) + ".png");
            std::filesystem::create_directories(path.parent_path());
            // The stream is a temporary, closed at the end of the statement, so the file is
            // complete before the next one starts.
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
    }

    // Declared before m_WorkingDir, which needs its path; destruction runs the other way, so the
    // working folder is given up before the folder itself goes.
    vx::test::CTempDir m_Dir;
    vx::test::CScopedWorkingDirectory m_WorkingDir{m_Dir.Path()};
    std::vector<std::string> m_Opened;
};

// The menu opens only once the logos have ended; Escape skips one logo a press and asks whether to quit only
// after them; a damaged profile is told of once, after the logos.
TEST_F(MainMenuBranchTest, TheMenuOpensAfterTheLogosWhichEscapeSkipsOneByOne)
{
    AddLogos(2);
    CProfileManager::Instance().m_ProfileDamaged = true;
    CGameEvents::Instance().GetUiEvents().WindowOpened.Subscribe(
        this, [&](CWindow* window) { m_Opened.push_back(window->GetId().CStr()); });
    const vx::misc::CPtr<CMainMenuWindow> menu = new CMainMenuWindow();
    // Building the menu uses up the flag, so a later menu in the same run would show no logos.
    EXPECT_FALSE(CMainMenuWindow::s_FirstMenu);
    menu->Open();
    // Held here so that the branch can still be examined after the menu has let go of it.
    const vx::misc::CPtr<CBranch> branch = menu->GetBranch();
    ASSERT_NE(branch, nullptr);
    const auto* back = menu->GetWidget<vx::gui::CClipWidget>(vx::IdString("back"));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->m_Flags & vx::gui::CBaseWidget::FlagDisabled) << "the background waits";
    // A full second with logos still left: neither the opened event nor the damaged-profile notice
    // may come through.
    Run(*menu, 1000);
    EXPECT_TRUE(m_Opened.empty());
    EXPECT_EQ(menu->GetModal().Get(), nullptr) << "the notice waits too";

    // With two logos the first press leaves one and the second none.
    for (const size_t left : {1u, 0u})
    {
        EXPECT_TRUE(menu->OnKeyDown(vx::gui::KeyEscape, 0, 0, false));
        EXPECT_EQ(branch->GetLogoCount(), left);
        EXPECT_EQ(menu->GetModal().Get(), nullptr) << "no quit question while the logos run";
    }
    EXPECT_TRUE(branch->IsFinished());
    // The branch is finished after the last Escape, but the menu acts on that in its next frame:
    // it drops the branch, announces itself and enables the background.
    Frame(*menu, 10);
    EXPECT_EQ(menu->GetBranch(), nullptr);
    ASSERT_FALSE(m_Opened.empty());
    EXPECT_EQ(m_Opened.front(), "main_menu_window");
    EXPECT_FALSE(back->m_Flags & vx::gui::CBaseWidget::FlagDisabled);
    // The branch leaves the widget tree one frame later than the menu's own pointer to it.
    Frame(*menu, 10);
    EXPECT_EQ(branch->m_Parent, nullptr) << "the branch has left the menu";

    CGenericDialog* notice = AppearedDialog(*menu);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->m_Message->GetText(), u"damaged");
    notice->m_Buttons[CGenericDialog::ButtonOk]->Press();
    // The same call waits for the notice to close and shows that no second one follows.
    EXPECT_EQ(AppearedDialog(*menu), nullptr) << "told once";
    // The same key that skipped logos now raises the quit question, since the branch is gone.
    menu->OnKeyDown(vx::gui::KeyEscape, 0, 0, false);
    CGenericDialog* question = AppearedDialog(*menu);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->m_Message->GetText(), u"quit?");
    CGameEvents::Instance().GetUiEvents().WindowOpened.Unsubscribe(this);
}

// The first-menu flag is up but the working folder has no "branches" folder, so there is nothing
// to wait for and a single frame is enough to open the menu.
TEST_F(MainMenuBranchTest, WithoutLogosTheMenuOpensAtItsFirstFrame)
{
    CGameEvents::Instance().GetUiEvents().WindowOpened.Subscribe(
        this, [&](CWindow* window) { m_Opened.push_back(window->GetId().CStr()); });
    const vx::misc::CPtr<CMainMenuWindow> menu = new CMainMenuWindow();
    menu->Open();
    Frame(*menu, 10);
    EXPECT_EQ(menu->GetBranch(), nullptr);
    EXPECT_EQ(m_Opened, std::vector<std::string>{"main_menu_window"});
    CGameEvents::Instance().GetUiEvents().WindowOpened.Unsubscribe(this);
}

} // namespace
} // namespace game::test
