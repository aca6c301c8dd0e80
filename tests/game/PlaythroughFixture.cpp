/*
 * Builds a playable game around the main menu, lets tests drive it by frames and takes it down
 * again. The constructor merges the settings, loads packages, levels and tables, makes the profile
 * and installs the screen openers before the menu gets its first frame. Tests then wait for lines
 * of the hub, look at the top window or compare a picture. Openers, overlays, hooks and level
 * tables are process-wide, so the destructor clears them, after the menu is let go.
 */
#include "PlaythroughFixture.h"

#include "Common/UI/ScreenOpeners.h"
#include "Common/UI/WindowOverlays.h"
#include "Dialogues/DialogueWidget.h"
#include "Game/GameTypes.h"
#include "Game/UI/ComicsWindow.h"
#include "Game/UI/GameWindow.h"
#include "MainMenu/MainMenuWindow.h"
#include "Misc/GameTimeGroup.h"
#include "Misc/Links.h"
#include "ShopWindowHooksSetup.h"
#include "Tutorial/TutorialWidget.h"
#include "map/MapWindow.h"
#include "profiles/Profile.h"

#include "game/GameScreens.h"
#include "game/Common/UI/UiFixture.h"
#include "game/Game/FarmHarness.h"
#include "game/Game/UI/FarmLevelGoldenFixture.h"

#include "support/GoldenImage.h"
#include "support/StretchedCapture.h"
#include "support/TextFiles.h"
#include "support/gui/TestCursorHost.h"

#include "vx/graphics/ParticleRandom.h"

#include <algorithm>
#include <filesystem>

namespace game::test
{
namespace
{

// The level opener captures nothing and reaches the table through this pointer. It points into the
// living fixture, so one fixture at a time can be in use.
const CLevelTable* s_Levels = nullptr;

const char* Settings(bool debug)
{
    return debug ? "<settings debug=\"1\"/>" : "<settings debug=\"0\"/>";
}

// The window at the end of the modal chain from the root.
vx::gui::CWindow* EndOfModalChain(vx::gui::CWindow* window)
{
    // A window without a modal is its own end, and null stays null.
    while (window && window->GetModal())
        window = window->GetModal().Get();
    return window;
}

} // namespace

vx::misc::CPtr<vx::gui::CWindow> CModalChainHost::GetTopWindow()
{
    // The root is read at each call, so the answer is null until the menu is made and follows the
    // chain as windows open and close.
    return vx::misc::CPtr<vx::gui::CWindow>(EndOfModalChain(m_Root.Get()));
}

CPlaythroughFixture::CPlaythroughFixture(SPlaythroughSetup setup) : m_Info{Settings(setup.m_Debug)}, m_Guidance(setup.m_Guidance)
{
    PrepareGameScreens(m_Time);
    vx::test::TestCursors();
    const std::filesystem::path config = std::filesystem::path(VX_DATA_SOURCE) / "main" / "config";
    m_Info.Merge(vx::test::ReadXmlBody(config / "config.xml"));
    if (m_Guidance)
    {
        // As the application merges them, before the profile that reads them is made.
        m_Info.Merge(vx::test::ReadXmlBody(config / "tutorial.xml"));
        m_Info.Merge(vx::test::ReadXmlBody(config / "dialogues.xml"));
        // Installed before the menu is built; the destructor replaces the list with an empty one
        // under the same condition.
        CWindowOverlays::Install({&CTutorialWidget::MakeOverlay, &CDialogueWidget::MakeOverlay});
    }
    m_Host.m_ScreenSize = {kDesignWidth, kDesignHeight};
    // The map's and the level's packages stand loaded, so their loading dialogs give way at once.
    m_Packages.SetPackages("main_package main game common map");
    // Loading is finished here, before the levels and tables are read.
    m_Packages.WaitForPackages();
    m_Folder.Factory().LoadLevels();
    LoadGameFolderTables(m_Levels);
    // The particle generator is shared by the process, so it is reset to make the effects
    // independent of earlier tests.
    vx::graphics::CParticleRandom::Instance().Reset();
    m_Profile = m_Profiles.AddProfile(CProfile::Name(u"Player"));
    m_Profiles.SetCurrentProfile(m_Profile);
    // Set before the save, so the stored profile carries the flag too.
    m_Profile->SetComicsShown(setup.m_ComicsShown);
    m_Profiles.SaveProfile(m_Profile);
    s_Levels = &m_Levels;
    // The cast removes a const that the pointer added; the table itself is a non-const member of
    // the fixture. It is looked up when a level opens, not when the opener is installed.
    CScreenOpeners::Install(CScreenOpeners::EScreen::Level,
                            [](vx::gui::CWindow& parent, int level)
                            { CGameWindow::Open(const_cast<CLevelTable*>(s_Levels)->Get(level), parent); });
    CScreenOpeners::Install(CScreenOpeners::EScreen::Map,
                            [](vx::gui::CWindow& parent, int) { CMapWindow::LoadAndOpen(parent); });
    CScreenOpeners::Install(CScreenOpeners::EScreen::Comics,
                            [](vx::gui::CWindow& parent, int) { CComicsWindow::Open(parent); });
    SetUpShopWindowHooks();
    // Read once a run, here from the test's working folder, which has no "link.xml".
    CLinks::Instance();
    // Without a device the renderer stays unprepared, and the fixture still plays on through the
    // input.
    if (m_Graphics.HasDevice())
    {
        m_Renderer.InitGraphics();
        m_Renderer.m_Width = kWidth;
        m_Renderer.m_Height = kHeight;
    }
    // Lines logged while loading are dropped, so ExpectNoErrorLines judges what happens from the
    // menu on.
    m_Log.Clear();
    // The test's working folder has no branch logos; the menu opens at once whatever menus came before.
    CMainMenuWindow::s_FirstMenu = false;
    m_Menu = new CMainMenuWindow();
    m_Player.SetRoot(vx::misc::CPtr<vx::gui::CBaseWidget>(m_Menu.Get()));
    m_Player.Frame();
}

CPlaythroughFixture::~CPlaythroughFixture()
{
    // The player gives up its root and the fixture its menu first, while the hooks and tables that
    // windows may use still stand.
    m_Player.SetRoot(nullptr);
    m_Menu = nullptr;
    ClearShopWindowHooks();
    CScreenOpeners::UninstallAll();
    if (m_Guidance)
        CWindowOverlays::Install({});
    // m_Levels is destroyed after this body, so the pointers to it, here and in CGameTypes, are
    // cleared now.
    s_Levels = nullptr;
    CGameTypes::Instance().SetLevels(nullptr);
    CFarmHarness::ResetTables();
    m_Packages.ReleasePackages();
    g_GameTimeGroup = nullptr;
}

vx::gui::CWindow* CPlaythroughFixture::Top() const
{
    return EndOfModalChain(m_Menu.Get());
}

CGameWindow* CPlaythroughFixture::Level() const
{
    return CGameWindow::Instance();
}

size_t CPlaythroughFixture::HubCount(const std::string& line) const
{
    // Compares whole lines, so the event's name without what it carries does not match.
    return static_cast<size_t>(std::count(m_HubLines.begin(), m_HubLines.end(), line));
}

::testing::AssertionResult CPlaythroughFixture::WaitForHub(const std::string& line, int maxFrames, size_t times)
{
    // Counts from the start of the run, not from this call. To wait for a second occurrence, pass
    // 2 for times.
    if (m_Player.WaitFor([&] { return HubCount(line) >= times; }, maxFrames))
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "\"" << line << "\" " << HubCount(line) << " of " << times << " times; the hub raised:";
    for (const std::string& raised : m_HubLines)
        failure << "\n  " << raised;
    return failure;
}

void CPlaythroughFixture::Settle(int frames)
{
    // The condition is never met, so the player runs through all the frames; the result of the
    // wait means nothing here.
    m_Player.WaitFor([] { return false; }, frames);
}

::testing::AssertionResult CPlaythroughFixture::MatchesGolden(const char* name)
{
    vx::platform::gfx::GlDevice& gl = m_Graphics.Gl();
    // The menu is laid out at 2732 by 1536 and captured at 683 by 384. The renderer and version
    // strings of the device go along to the comparison.
    return vx::test::MatchesGolden(
        std::string("game/") + name,
        vx::test::CaptureStretched(m_Renderer, *m_Menu, m_Graphics, kDesignWidth, kDesignHeight), kWidth, kHeight,
        gl.GetGlRenderer(), gl.GetGlVersion());
}

void CPlaythroughFixture::ExpectNoErrorLines() const
{
    // Each line of level 3 or above fails on its own with its category and text, so one run shows
    // them all.
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 3) << line.category << ": " << line.text;
}

} // namespace game::test
