/*
 * Starts and ends the game on top of the engine's application. Init takes a shell, starts the
 * engine, registers widget kinds and screen openers, loads packages, levels, configuration and
 * game types, then applies the profiles, picks a display mode and shows the main menu. Later steps
 * use what earlier ones leave behind, so the order matters. Much of this is reached through
 * globals and static registries, some of which point into this object, so the destructor empties
 * them again.
 */
#include "GameApplication.h"

#include "AwardReaders.h"
#include "Awards/Awards.h"
#include "Awards/AwardsWindow.h"
#include "Common/UI/ScreenOpeners.h"
#include "Common/UI/WindowOverlays.h"
#include "Core/GameEvents.h"
#include "Dialogues/DialogueWidget.h"
#include "DisplayMode.h"
#include "Game/GameTypes.h"
#include "Game/TypeSettings.h"
#include "Game/houses/House.h"
#include "Game/pets/Pet.h"
#include "Game/objects/Product.h"
#include "Game/UI/ComicsWindow.h"
#include "Game/UI/GameWindow.h"
#include "Game/UI/OptionsDialog.h"
#include "GameWidgetKinds.h"
#include "MainMenu/CreditsWindow.h"
#include "MainMenu/MainMenuWindow.h"
#include "MainMenu/ProfileWindow.h"
#include "Misc/GameResources.h"
#include "map/MapWindow.h"
#include "Misc/GameScreen.h"
#include "Misc/GameSettings.h"
#include "Misc/GameTimeGroup.h"
#include "Misc/StringsProxy.h"
#include "SceneObjectKinds.h"
#include "ShopWindowHooksSetup.h"
#include "Tutorial/TutorialWidget.h"
#include "map/Roulette/RouletteWindow.h"
#include "profiles/ProfileManager.h"

#include "qe/LevelData.h"
#include "qe/QuestDataFactory.h"
#include "vx/app/D3D9AppGraphics.h"
#include "vx/app/InputManager.h"
#include "vx/app/ResAppResources.h"
#include "vx/app/StandaloneApplicationWindows.h"
#include "vx/core/FrameLimiter.h"
#include "vx/core/Settings.h"
#include "vx/core/SettingsGroup.h"
#include "vx/core/TimeSystem.h"
#include "vx/fs/ApplicationInfo.h"
#include "vx/fs/FileAccessProviders.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/gui/GuiHost.h"
#include "vx/gui/WidgetPrefetcher.h"
#include "vx/gui/gestures/DragGestureRecognizer.h"
#include "vx/gui/gestures/TapGestureRecognizer.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"
#include "vx/misc/ThreadPool.h"
#include "vx/res/PackagePrefetchCtx.h"
#include "vx/res/ResourceManager.h"
#include "vx/res/factories/StringsFactory.h"

#include <memory>
#include <string_view>

namespace game
{
namespace
{

constexpr const char* kLogCategory = "app";
constexpr uint32_t kFramesPerSecond = 60;
constexpr const char* kDefaultProfile = "Windows";
// The name of the profile a first start creates.
constexpr int32_t kFirstProfileNameString = 1155;
// Device texture memory of the game's levels: trimming starts at the high mark and stops at the low one.
constexpr uint32_t kLowMemoryMark = 0x10000000;  // 256 MiB
constexpr uint32_t kHighMemoryMark = 0x30000000; // 768 MiB
// The packages held for the whole run, in load order.
constexpr const char* kMainPackages[] = {"main_package", "main"};
// Widgets and clip objects asked in turn to make their textures resident, at most: far more than any
// window has.
constexpr size_t kMaxPrefetchSteps = 100000;
// The configuration resources merged into the application settings, in this order.
constexpr const char* kConfigurationFiles[] = {"config", "tutorial", "dialogues"};

// A free function because the constructor calls it for the base class's arguments, before any
// member of the application exists. An empty "profile_id" gives "Windows".
vx::IdString ResourceProfile()
{
    const std::string& profile = GetGameSettings().GetString(vx::IdString("profile_id"));
    return vx::IdString(profile.empty() ? kDefaultProfile : profile.c_str());
}

bool IsSquareMode()
{
    return GetGameSettings().GetString(vx::IdString("mode")) == "square";
}

} // namespace

// The base class is built before m_Shell is filled, so the shell is not handed to it here; Init
// does that. The global is set at once, which lets GetLevel find this object's table from then on.
CGameApplication::CGameApplication(std::unique_ptr<vx::app::CSystemIntegration> shell)
    : CApplication(ResourceProfile(), std::make_unique<vx::app::CD3D9AppGraphics>(),
                   std::make_unique<vx::app::CAppResources>()),
      m_Shell(std::move(shell))
{
    g_GameApplication = this;
}

CGameApplication::~CGameApplication()
{
    // The packages are let go while the resource manager still runs; the shell goes with this object, so
    // everything that uses it is released first.
    m_MainPackagesPrefetch.reset();
    // The qualified call runs only the engine's part, so destroying the application does not save
    // the profile settings a second time after Shutdown has done it.
    CApplication::Shutdown();
    // This pointer does not own the shell. m_Shell is destroyed before the base class's destructor
    // runs, so a pointer left here would dangle by then.
    m_SystemIntegration = nullptr;
    CWindowOverlays::Install({});
    CScreenOpeners::UninstallAll();
    ClearShopWindowHooks();
    RemoveAwardReaders();
    // LoadLevels keeps a factory that was already installed, so the global is cleared only when it
    // is the one this object owns.
    if (g_QuestDataFactory == m_QuestData.get())
        g_QuestDataFactory = nullptr;
    if (g_GameApplication == this)
        g_GameApplication = nullptr;
    // The game types were given the address of m_Levels, which goes away with this object.
    CGameTypes::Instance().SetLevels(nullptr);
    CPet::Settings().Clear();
    CProduct::Settings().Clear();
    CHouse::Settings().Clear();
    CAwards::UseCatalogue(nullptr);
}

// When the engine's part fails, this returns before any widget kind, opener or hook is installed;
// the shell and the source size are set by then.
bool CGameApplication::Init()
{
    if (!m_Shell)
        m_Shell = std::make_unique<vx::app::CStandaloneApplicationWindows>();
    m_SystemIntegration = m_Shell.get();
    GetGraphics().DisableAspectKeeping(GetRenderer());
    // A first width, so that the engine starts with a source size; LoadProfiles replaces it with
    // the width of the display mode it picks.
    const int sourceWidth = IsSquareMode() ? CGameScreen::SquareSourceWidth : CGameScreen::DesignWidth;
    GetGraphics().SetSourceSize(GetRenderer(), sourceWidth, CGameScreen::DesignHeight);
    vx::core::SetFrameLimit(kFramesPerSecond);
    if (!CApplication::Init())
        return false;

    VX_LOG(kLogCategory, vx::misc::LogDetail, "Init custom widgets...");
    // The kinds are registered before LoadGuiResources and before the menu is built, so that their
    // names are known when widgets are made.
    RegisterGameWidgets();
    // The overlays of every window, in the order its set-up adds them.
    CWindowOverlays::Install({&CTutorialWidget::MakeOverlay, &CDialogueWidget::MakeOverlay});
    // How the screens open one another.
    CScreenOpeners::Install(CScreenOpeners::EScreen::Level, [](vx::gui::CWindow& parent, int level)
                            { CGameWindow::Open(GetLevel(level), parent); });
    CScreenOpeners::Install(CScreenOpeners::EScreen::Map,
                            [](vx::gui::CWindow& parent, int) { CMapWindow::LoadAndOpen(parent); });
    // An opener carries just one int, so each screen gives it its own meaning: a level number for
    // Level, a yes or no for Roulette and Options, where 0 is no, and nothing for the screens that
    // leave it unnamed.
    CScreenOpeners::Install(CScreenOpeners::EScreen::Roulette, [](vx::gui::CWindow& parent, int darken)
                            { CRouletteWindow::Open(parent, darken != 0); });
    CScreenOpeners::Install(CScreenOpeners::EScreen::Options, [](vx::gui::CWindow& parent, int inLevel)
                            { COptionsDialog::Show(parent, inLevel != 0); });
    CScreenOpeners::Install(CScreenOpeners::EScreen::Credits,
                            [](vx::gui::CWindow& parent, int) { CCreditsWindow::Open(parent); });
    SetUpShopWindowHooks();
    CScreenOpeners::Install(CScreenOpeners::EScreen::Awards,
                            [](vx::gui::CWindow& parent, int) { CAwardsWindow::Open(parent); });
    CScreenOpeners::Install(CScreenOpeners::EScreen::Profiles,
                            [](vx::gui::CWindow& parent, int) { CProfileWindow::Open(parent); });
    CScreenOpeners::Install(CScreenOpeners::EScreen::Comics,
                            [](vx::gui::CWindow& parent, int) { CComicsWindow::Open(parent); });
    InstallAwardReaders();
    LoadGuiResources();
    LoadPackages();
    // The pool has to run before DecodePicturesAhead hands it the menu's pictures.
    GetThreadPool()->Start();
    vx::core::CRect work;
    m_SystemIntegration->GetWorkArea(work);
    LoadLevels();
    MergeConfiguration();
    CPet::LoadSettings();
    CProduct::LoadSettings();
    CHouse::LoadSettings();
    CAwards::LoadCatalogue();
    // The table's address is set before Load, and LoadLevels has filled the table by now.
    CGameTypes::Instance().SetLevels(&m_Levels);
    CGameTypes::Instance().Load();
    if (std::shared_ptr<CStringsProxy> strings = CStringsProxy::Create(); strings && g_StringsFactory)
        g_StringsFactory->SetExtStringsSource(std::move(strings));
    SetWindowTitle(vx::fs::CApplicationInfo::Instance().GetWindowTitle());
    AddGestureRecognizers();
    if (vx::graphics::CGraphicsFactory* graphics = vx::graphics::GetGraphicsFactory())
    {
        graphics->m_LowMemoryMark = kLowMemoryMark;
        graphics->m_HighMemoryMark = kHighMemoryMark;
    }
    RegisterSceneObjects();
    // This also fixes the virtual screen's width, so it comes before the menu is built; the
    // returned mode is kept for ChangeVideoMode below.
    const SDisplayMode mode = LoadProfiles(work.Width(), work.Height());
    vx::core::CTimeSystem& time = vx::core::CTimeSystem::Instance();
    g_GameTimeGroup = time.CreateGroup("game");
    // Its construction makes the timed actions' group, which windows use before any level exists.
    static const qe::CLevelData s_ActionsGroupMaker(vx::fs::CFileAccessProviders::Instance(), time);
    // The menu is built on the virtual screen of the chosen mode; its pictures decode on the worker pool
    // while the window and its device are made, which takes the main thread a few hundred milliseconds.
    const vx::misc::CPtr<CMainMenuWindow> menu = new CMainMenuWindow();
    DecodePicturesAhead(*menu);
    ChangeVideoMode(mode.m_Fullscreen, false, mode.m_Width, mode.m_Height);
    SetRootWidget(menu);
    return true;
}

// Walks the widget tree between BeginDecodingAhead and EndDecodingAhead, so that the pictures met
// on the way go to the pool. Without a graphics factory or a pool it does nothing, and the
// start-up goes on without the head start.
void CGameApplication::DecodePicturesAhead(vx::gui::CBaseWidget& root)
{
    vx::graphics::CGraphicsFactory* graphics = g_GraphicsFactory;
    if (!graphics || !GetThreadPool())
        return;
    graphics->BeginDecodingAhead(*GetThreadPool());
    vx::gui::CWidgetPrefetcher prefetcher;
    prefetcher.Start(root);
    // Ends when the prefetcher is done or after kMaxPrefetchSteps steps, so a walk that never
    // finishes cannot hang the start-up.
    for (size_t step = 0; !prefetcher.IsDone() && step < kMaxPrefetchSteps; ++step)
        prefetcher.Step();
    graphics->EndDecodingAhead();
}

// The context is made before the check for a resource manager, so the member is set even when
// nothing can be loaded. Both packages share it, and they stay held until Shutdown or the
// destructor resets it.
void CGameApplication::LoadPackages()
{
    m_MainPackagesPrefetch = std::make_shared<vx::res::CPackagePrefetchCtx>();
    if (!g_ResourceManager)
        return;
    for (const char* package : kMainPackages)
        g_ResourceManager->PrefetchPackage(vx::IdString(package), m_MainPackagesPrefetch);
    m_MainPackagesPrefetch->FinishAll();
}

void CGameApplication::LoadLevels()
{
    VX_LOG(kLogCategory, vx::misc::LogDetail, "Load levels...");
    // An existing factory is used as it is and m_QuestData stays null; otherwise this object makes
    // one and owns it, with the global as a plain pointer to it.
    if (!g_QuestDataFactory)
    {
        m_QuestData = std::make_unique<qe::CQuestDataFactory>();
        g_QuestDataFactory = m_QuestData.get();
    }
    g_QuestDataFactory->LoadLevels();
    m_Levels.Load(*LoadSettingsFile(vx::IdString("levels")));
}

void CGameApplication::MergeConfiguration()
{
    vx::fs::CApplicationInfo& info = vx::fs::CApplicationInfo::Instance();
    for (const char* name : kConfigurationFiles)
    {
        const vx::fs::CFileData file = GetFileResource(vx::IdString(name));
        // A missing or empty resource is skipped and the others still merge. The length is passed
        // along because the view is built from pointer and size, with no need for a closing zero.
        if (file.data && file.size != 0)
            info.MergeSettingsText(std::string_view(reinterpret_cast<const char*>(file.data), file.size),
                                   vx::CPathString(vx::misc::Utf8ToWide(name)));
    }
}

void CGameApplication::AddGestureRecognizers()
{
    // The tap first: a short click then reports its tap before the drag's end.
    vx::gui::gestures::CGestureRecognizers& recognizers = GetInputManager().GetGestureRecognizers();
    recognizers.Add(std::make_shared<vx::gui::gestures::CTapGestureRecognizer>(), m_SystemIntegration);
    recognizers.Add(std::make_shared<vx::gui::gestures::CDragGestureRecognizer>(), m_SystemIntegration);
}

void CGameApplication::Shutdown()
{
    // The settings are saved first, while the engine is still running.
    CProfileManager::Instance().SaveSettings();
    m_MainPackagesPrefetch.reset();
    CApplication::Shutdown();
}

void CGameApplication::Render(vx::graphics::CRenderer& renderer)
{
    CApplication::Render(renderer);
    // Drawn after the widgets, so the overlay lies on top of them.
    m_Overlay.Render(renderer);
}

void CGameApplication::OnVideoModeChanged(bool fullscreen, bool, int, int)
{
    SetFullscreen(fullscreen);
}

void CGameApplication::SetFullscreen(bool fullscreen)
{
    CProfileManager& profiles = CProfileManager::Instance();
    // An unchanged flag ends here, so a repeated report of the same mode records nothing and
    // raises no event. On a change, the flag is recorded before the listeners hear of it.
    if (profiles.IsFullscreen() == fullscreen)
        return;
    profiles.RecordFullscreen(fullscreen);
    CGameEvents::Instance().FullscreenChanged.Raise(fullscreen);
}

CLevelInfo& CGameApplication::GetLevel(int n)
{
    // With no application running, the call falls back to this table, which nothing here loads. It
    // is static, so the returned reference stays valid after the call.
    static CLevelTable s_NoApplication;
    return (g_GameApplication ? g_GameApplication->m_Levels : s_NoApplication).Get(n);
}

SDisplayMode CGameApplication::LoadProfiles(int workWidth, int workHeight)
{
    CProfileManager& profiles = CProfileManager::Instance();
    profiles.LoadProfiles();
    const SDisplayMode mode = PickDisplayMode(workWidth, workHeight, IsSquareMode(), profiles.IsFullscreen());
    GetGraphics().SetSourceSize(GetRenderer(), mode.m_SourceWidth, CGameScreen::DesignHeight);
    // Runs on a first start. The name comes from the strings factory, so the string resources must
    // be loaded before the profiles.
    if (profiles.GetProfileCount() == 0)
    {
        const char16_t* name =
            g_StringsFactory ? g_StringsFactory->GetString(kFirstProfileNameString) : nullptr;
        profiles.AddProfile(CProfile::Name(name));
    }
    CProfile* current = profiles.GetCurrentProfile();
    // When no current profile is recorded, the first one is taken; the step above has seen to it
    // that the list was not left empty. Saving comes next, so the choice is kept for the following
    // start.
    profiles.SetCurrentProfile(current ? current : profiles.GetProfile(0));
    profiles.SaveSettings();
    if (CProfile* profile = profiles.GetCurrentProfile())
        profile->ApplySavedSettings();
    return mode;
}

} // namespace game

// Defined outside the namespace, as the header declares it. The constructor sets it, and the
// destructor clears it only if it still points to that same object.
game::CGameApplication* g_GameApplication = nullptr;
