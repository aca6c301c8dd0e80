#include "vx/app/Application.h"

#include "ApplicationLog.h"

#include "vx/app/ApplicationGuiHost.h"
#include "vx/app/ApplicationInputHost.h"
#include "vx/app/EmptyAppResources.h"
#include "vx/app/HeadlessAppGraphics.h"
#include "vx/app/InputManager.h"
#include "vx/app/InputReplay.h"
#include "vx/app/SystemIntegration.h"
#include "vx/core/FrameLimiter.h"
#include "vx/core/TimeSystem.h"
#include "vx/fs/ApplicationInfo.h"
#include "vx/fs/GamePackManager.h"
#include "vx/graphics/AppRenderer.h"
#include "vx/graphics/ParticleSystem.h"
#include "vx/graphics/Renderer.h"
#include "vx/gui/CursorManager.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/gui/GuiHost.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/misc/Random.h"
#include "vx/misc/ThreadPool.h"
#include "vx/sound/AudioManager.h"

#include "platform/shell/SingleInstance.h"
#include "platform/shell/Utf16.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace vx::app
{

// Set by the constructor to the newest application and cleared by the destructor only if it still
// points to the object being destroyed.
CApplication* g_Application = nullptr;

namespace
{

// Limits a hidden application to about 20 passes a second.
constexpr uint32_t kInactiveSleepMs = 50;
constexpr const char16_t* kLogFile = u"log.vxlog";
const vx::IdString kGamePack("game.pack");

const core::CColor kLetterboxColor(0, 0, 0, 255);
const core::CColor kReplayMarkColor(0, 255, 0, 255);

void FillRect(IAppGraphics& graphics, graphics::CRenderer& renderer, float left, float top, float right,
              float bottom, const core::CColor& color)
{
    const core::CVector2 points[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    graphics.FillQuad(renderer, points, color);
}

} // namespace

// Null graphics or resources are replaced by the headless and empty versions, so the other methods
// can use both without a check. The globals are set before the resource steps, so code called from
// those steps can already reach the application, renderer and GUI host.
CApplication::CApplication(const vx::IdString& resourceProfile, std::unique_ptr<IAppGraphics> graphics,
                           std::unique_ptr<IAppResources> resources)
    : m_Renderer(std::make_unique<graphics::CRenderer>()), m_InputManager(std::make_unique<CInputManager>()),
      m_Graphics(graphics ? std::move(graphics) : std::make_unique<CHeadlessAppGraphics>()),
      m_Resources(resources ? std::move(resources) : std::make_unique<CEmptyAppResources>()),
      m_Sleep([](uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); })
{
    const fs::CApplicationInfo& info = fs::CApplicationInfo::Instance();
    m_ProductName = info.GetProduct();
    graphics::CParticleSystem::SetRenderStatistics(info.GetDebug() > 1);
    // Needs m_ProductName, which MoveLog uses to look for a running instance.
    MoveLog(info.GetUserDataFolder().Join(kLogFile));
    vx::misc::Srand(static_cast<uint32_t>(std::time(nullptr)));
    g_Application = this;
    graphics::SetAppRenderer(m_Renderer.get());
    gui::CCursorManager::SetInstanceHost(CApplicationInputHost::Instance());
    m_PreviousGuiHost = gui::SetGuiHost(&CApplicationGuiHost::Instance());

    m_ThreadPool = std::make_unique<mt::CThreadPool>();
    // An audio manager that already exists is kept, but Shutdown deletes it all the same, so
    // ownership passes to the application.
    if (g_AudioManager == nullptr)
        g_AudioManager = new sound::CAudioManager();
    m_Resources->CreateResourceManager();

    fs::CGamePackManager& packs = fs::CGamePackManager::Instance();
    packs.Init();

    m_Resources->InitResourceManager(resourceProfile);
    m_Resources->CreateFactories();
    if (packs.GetPack(kGamePack))
    {
        // The registrar comes from the resource manager's side and must be in place before the
        // packages are registered; the main package is fetched only after that.
        packs.SetPackageRegistrar(m_Resources->GetPackageRegistrar());
        packs.RegisterPackages(kGamePack);
    }
    m_Resources->PrefetchMainPackage();

    SetWindowTitle(info.GetWindowTitle());
    VX_LOG(kApplicationLogCategory, misc::LogInfo, "app created");
}

// The qualified call runs this class's own Shutdown, as derived parts are already gone. It returns
// at once if Shutdown ran earlier.
CApplication::~CApplication()
{
    CApplication::Shutdown();
    VX_LOG(kApplicationLogCategory, misc::LogInfo, "app destroyed");
    misc::CLog::Instance().Flush();
    std::fflush(stderr);
    if (g_Application == this)
    {
        g_Application = nullptr;
        graphics::SetAppRenderer(nullptr);
        gui::SetGuiHost(m_PreviousGuiHost);
    }
}

void CApplication::MoveLog(const CPathString& path)
{
    // A second instance is about to hand over and end; it must not truncate the running one's log.
    if (!m_ProductName.empty() && platform::CSingleInstance::IsClaimed(platform::Utf16ToUtf8(m_ProductName)))
    {
        VX_LOG(kApplicationLogCategory, misc::LogInfo,
               "another instance runs: the log stays where it started");
        return;
    }
    if (!misc::CLog::Instance().Reopen(path.CStr()))
        misc::CLog::Instance().MessageW(kApplicationLogCategory, misc::LogWarning, u"log not moved to %ls",
                                        path.CStr());
}

// The first that applies wins: the window title, the product with its full version, or the product
// with the number. 123 gives 1.23; the part after the point is not padded, so 105 gives 1.5.
std::u16string CApplication::ComposeTitle(const std::u16string& windowTitle, const std::u16string& product,
                                          const std::u16string& fullVersion, int version)
{
    if (!windowTitle.empty())
        return windowTitle;
    std::u16string title = product + u" ";
    if (!fullVersion.empty())
        return title + fullVersion;
    const std::string number = std::to_string(version / 100) + "." + std::to_string(version % 100);
    return title + std::u16string(number.begin(), number.end());
}

// Only m_Title is set here. Text that expands to nothing falls back to product and version.
void CApplication::SetWindowTitle(const std::u16string& text)
{
    const fs::CApplicationInfo& info = fs::CApplicationInfo::Instance();
    m_Title = ComposeTitle(m_Resources->ExpandText(text), info.GetProduct(), info.GetFullVersion(),
                           info.GetVersion());
}

// Returns false when the instance check says not to go on or the system side fails to start;
// widgets are registered by then in both cases.
bool CApplication::Init()
{
    VX_LOG(kApplicationLogCategory, misc::LogInfo, "app init...");
    m_Graphics->EnumerateDisplayModes(*m_Renderer);
    gui::RegisterEngineWidgets();
    if (!m_SystemIntegration->CheckSingleInstance())
        return false;
    if (!m_SystemIntegration->Init())
    {
        VX_LOG(kApplicationLogCategory, misc::LogError, "error in m_SystemIntegration->Init");
        return false;
    }
    VX_LOG(kApplicationLogCategory, misc::LogInfo, "app init complete...");
    return true;
}

// Replayed input goes in before the input manager updates, and time advances before audio,
// resources and OnFrame, so these work with the current frame's input and time. While hidden none
// of this runs and time is not advanced here.
void CApplication::UpdateFrame()
{
    if (!IsShowing())
    {
        m_Sleep(kInactiveSleepMs);
        return;
    }
    core::WaitFrameEvent();
    CInputReplay::Instance().Play(*m_InputManager);
    m_InputManager->Update();
    core::CTimeSystem::Instance().Advance();
    VX_ASSERT(g_AudioManager != 0);
    if (g_AudioManager)
        g_AudioManager->Update();
    m_Resources->Update();
    OnFrame();

    core::CPoint cursor;
    m_SystemIntegration->GetCursorPos(cursor);
    m_SystemIntegration->ScreenToClient(cursor);
    core::CRect client;
    m_SystemIntegration->GetClientRect(client);
    // Right and bottom are exclusive: a client area from 0 to 800 takes x up to 799. Outside it
    // the cursor is left alone.
    if (cursor.m_X >= client.m_Left && cursor.m_X < client.m_Right && cursor.m_Y >= client.m_Top &&
        cursor.m_Y < client.m_Bottom)
        gui::CCursorManager::Instance().ApplyCursor();
}

void CApplication::RenderFrame()
{
    graphics::CRenderer& renderer = *m_Renderer;
    if (!m_Minimised && renderer.m_DisplayChangePending && !renderer.m_IsFullscreen)
    {
        // Cleared before the mode change, so a frame drawn during the change does not start it
        // again.
        renderer.m_DisplayChangePending = false;
        renderer.m_DisplayChangeTaken = true;
        ChangeVideoMode(false, renderer.m_PendingIs32BitColor, m_Width, m_Height);
    }

    // m_ForceRender lets a single frame through while the application is hidden or shut down.
    const bool showing = !m_ShutDown && IsShowing();
    if (!showing && !m_ForceRender)
        return;
    // Until the update step opens the first root there is nothing to show: presenting an empty frame
    // would only delay the root's first one.
    if (!m_InputManager->GetRootWidget() && m_InputManager->GetNextRootWidget())
        return;
    // Cleared only past the root check, so a forced frame is still due after the return above.
    m_ForceRender = false;

    if (!m_Graphics->BeginFrame(renderer))
        return;
    Render(renderer);
    if (CInputReplay::Instance().IsPlaying())
    {
        // The second and third points are the same, which makes the quad a triangle.
        const core::CVector2 mark[4] = {{0, 0}, {40, 25}, {40, 25}, {0, 50}};
        m_Graphics->FillQuad(renderer, mark, kReplayMarkColor);
    }
    if (IsShowing())
        gui::CCursorManager::Instance().Draw(renderer);
    DrawLetterbox(renderer);
    m_Graphics->EndFrame(renderer);
    if (!m_FirstFrameShown)
    {
        m_FirstFrameShown = true;
        VX_LOG(kApplicationLogCategory, misc::LogInfo, "first frame shown");
    }
}

// The bars lie outside the source area, so the offset is divided by the scale to get source units:
// an offset of 160 at scale 2 gives bars 80 wide, the left one from -80 to 0. RenderFrame draws
// them after scene and cursor, covering whatever reaches past the edge.
void CApplication::DrawLetterbox(IAppGraphics& appGraphics, graphics::CRenderer& renderer)
{
    const float sourceWidth = static_cast<float>(renderer.m_SourceWidth);
    const float sourceHeight = static_cast<float>(renderer.m_SourceHeight);
    if (renderer.m_AspectOffset.X > 0)
    {
        const float w = renderer.m_AspectOffset.X / renderer.m_AspectK.X;
        FillRect(appGraphics, renderer, -w, 0, 0, sourceHeight, kLetterboxColor);
        FillRect(appGraphics, renderer, sourceWidth, 0, sourceWidth + w, sourceHeight, kLetterboxColor);
    }
    else if (renderer.m_AspectOffset.Y > 0)
    {
        const float h = renderer.m_AspectOffset.Y / renderer.m_AspectK.Y;
        FillRect(appGraphics, renderer, 0, -h, sourceWidth, 0, kLetterboxColor);
        FillRect(appGraphics, renderer, 0, sourceHeight, sourceWidth, sourceHeight + h, kLetterboxColor);
    }
}

void CApplication::Render(graphics::CRenderer& renderer)
{
    const WidgetPtr& root = m_InputManager->GetRootWidget();
    if (root && root->IsEnabledAndAttached())
        root->Draw(renderer);
}

void CApplication::SetRootWidget(const WidgetPtr& widget)
{
    m_InputManager->SetRootWidget(widget);
}

CApplication::WidgetPtr CApplication::GetRootWidget() const
{
    return m_InputManager->GetRootWidget();
}

// Follows the chain of modal windows from the root to the last one. A root that is not a window,
// or no root, gives null.
CApplication::WindowPtr CApplication::GetTopWindow() const
{
    WindowPtr window = dynamic_cast<gui::CWindow*>(m_InputManager->GetRootWidget().Get());
    while (window && window->GetModal())
        window = window->GetModal();
    return window;
}

// Runs once; later calls return at the flag. Widgets are dropped and graphics released while the
// window still exists.
void CApplication::Shutdown()
{
    if (m_ShutDown)
        return;
    VX_LOG(kApplicationLogCategory, misc::LogDetail, "shutdown...");
    m_InputManager->Reset();
    m_Graphics->ReleaseGraphics(*m_Renderer, false);
    if (m_SystemIntegration)
    {
        m_SystemIntegration->DestroyWindow();
        m_SystemIntegration->ReleaseCursorClip();
    }
    core::SetFrameLimit(0);
    delete g_AudioManager;
    g_AudioManager = nullptr;
    // Set before the resources go, so from here on RenderFrame draws nothing unless a frame is
    // forced.
    m_ShutDown = true;

    m_Resources->ReleaseMainPackage();
    m_Resources->UnloadAll();
    fs::CGamePackManager& packs = fs::CGamePackManager::Instance();
    // The packages are unregistered while the registrar is still set and the resource manager
    // still exists.
    if (packs.GetPack(kGamePack))
        packs.UnregisterPackages(kGamePack);
    packs.SetPackageRegistrar(nullptr);
    m_Resources->DeleteFactories();
    m_Resources->DeleteResourceManager();
    // The pool is stopped only after all resources are unloaded, so its threads are available
    // until then.
    if (m_ThreadPool)
        m_ThreadPool->Stop();
    m_ThreadPool.reset();
    VX_LOG(kApplicationLogCategory, misc::LogInfo, "shutdown complete...");
}

} // namespace vx::app
