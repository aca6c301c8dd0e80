#pragma once

#include "vx/app/AppGraphics.h"
#include "vx/app/AppResources.h"
#include "vx/gui/BaseWidget.h"
#include "vx/gui/GuiHost.h"
#include "vx/gui/Window.h"
#include "vx/misc/PathString.h"
#include "vx/misc/Ptr.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vx::graphics
{
class CRenderer;
}
namespace vx::mt
{
class CThreadPool;
}

namespace vx::app
{

class CInputManager;
class CSystemIntegration;

// The engine's application object: owns the renderer and the input manager, creates the process-wide
// services in a fixed order and runs one update step and one render step per pass of the message loop.
// Exactly one exists; g_Application points at it.
class CApplication
{
public:
    using WidgetPtr = vx::misc::CPtr<gui::CBaseWidget>;
    using WindowPtr = vx::misc::CPtr<gui::CWindow>;
    using Sleeper = std::function<void(uint32_t ms)>;

    // Null graphics or resources run without a device or without assets.
    explicit CApplication(const vx::IdString& resourceProfile,
                          std::unique_ptr<IAppGraphics> graphics = nullptr,
                          std::unique_ptr<IAppResources> resources = nullptr);
    virtual ~CApplication();

    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // Needs m_SystemIntegration. False on a second instance (silently) or when the shell cannot start.
    virtual bool Init();
    // Releases everything; runs once.
    virtual void Shutdown();
    virtual void OnQuitRequest() {}
    // The quit hook, then the platform's quit request; the frame loop then shuts the program down.
    void RequestQuit();
    // True when the renderer's mode really changed. Width or height 0 asks for the desktop's size.
    virtual bool ChangeVideoMode(bool fullscreen, bool is32BitColor, int width, int height);
    // Handles the shell's current message (size, close, activation, cursor, system keys, lock) and
    // passes input to the input manager.
    virtual void OnWindowMessage();
    virtual void OnVideoModeChanged(bool /*fullscreen*/, bool /*is32BitColor*/, int /*width*/, int /*height*/)
    {
    }
    virtual void OnBeforeVideoModeChange(bool /*fullscreen*/, bool /*is32BitColor*/, int /*width*/,
                                         int /*height*/)
    {
    }
    virtual void OnActivityChanged(bool /*running*/) {}
    // Draws the root widget.
    virtual void Render(graphics::CRenderer& renderer);
    virtual void OnFrame() {}

    void UpdateFrame();
    void RenderFrame();
    // Black bars over what lies outside the virtual screen.
    void DrawLetterbox(graphics::CRenderer& renderer) { DrawLetterbox(*m_Graphics, renderer); }
    // The same through any graphics: the bars follow from the renderer's mapping alone.
    static void DrawLetterbox(IAppGraphics& graphics, graphics::CRenderer& renderer);

    // The widget becomes the root at the next update step; null only cancels a pending replacement.
    void SetRootWidget(const WidgetPtr& widget);
    WidgetPtr GetRootWidget() const;
    // The root window, or its innermost modal child.
    WindowPtr GetTopWindow() const;

    // The title given to the window when it is created: the text with "$" references expanded, else the
    // product and its version.
    void SetWindowTitle(const std::u16string& text);
    const std::u16string& GetTitle() const { return m_Title; }
    // "<product> <full version>", or "<product> <version / 100>.<version % 100>" without a full version.
    static std::u16string ComposeTitle(const std::u16string& windowTitle, const std::u16string& product,
                                       const std::u16string& fullVersion, int version);

    // Recomputes running (active, not minimised, not locked) and pauses or resumes time and sound.
    void UpdateActivity();
    // The client size that fits the work area for a windowed mode of the size.
    void FitWindowSize(int& width, int& height);

    graphics::CRenderer& GetRenderer() { return *m_Renderer; }
    CInputManager& GetInputManager() { return *m_InputManager; }
    IAppGraphics& GetGraphics() { return *m_Graphics; }
    mt::CThreadPool* GetThreadPool() { return m_ThreadPool.get(); }
    const std::u16string& GetProductName() const { return m_ProductName; }

    bool IsMinimised() const { return m_Minimised; }
    bool IsActive() const { return m_Active; }
    // Active and not minimised: on screen, taking input.
    bool IsShowing() const { return m_Active && !m_Minimised; }
    bool IsLocked() const { return m_Locked; }
    bool IsRunning() const { return m_Running; }
    bool IsForceRender() const { return m_ForceRender; }

    // How the update step waits while the application does not run (50 ms).
    void SetInactiveSleeper(Sleeper sleeper) { m_Sleep = std::move(sleeper); }

    // The platform shell; created and owned by the game.
    CSystemIntegration* m_SystemIntegration = nullptr;

private:
    void MoveLog(const CPathString& path);
    void ToggleInputReplay();
    void PauseSoundAndMovies(bool pause);
    void OnSizeMessage(uint32_t sizeType);

    std::unique_ptr<graphics::CRenderer> m_Renderer;
    std::unique_ptr<CInputManager> m_InputManager;
    std::unique_ptr<IAppGraphics> m_Graphics;
    std::unique_ptr<IAppResources> m_Resources;
    std::unique_ptr<mt::CThreadPool> m_ThreadPool;
    bool m_Minimised = false;
    bool m_Active = true;
    bool m_Locked = false;
    bool m_Running = true;
    bool m_AudioPaused = false; // sound and movies paused by the application
    bool m_ShutDown = false;
    int m_Width = 1024; // last size asked of ChangeVideoMode
    int m_Height = 768;
    std::u16string m_Title;
    std::u16string m_ProductName; // names the single-instance claim
    bool m_ForceRender = false;
    bool m_FirstFrameShown = false; // logged once, so the log tells how long the start-up took
    Sleeper m_Sleep;
    gui::IGuiHost* m_PreviousGuiHost = nullptr; // given back when the application goes
};

extern CApplication* g_Application;

} // namespace vx::app
