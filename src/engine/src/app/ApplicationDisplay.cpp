// The application's display modes, window messages and activity.
#include "vx/app/Application.h"

#include "ApplicationLog.h"

#include "vx/app/InputManager.h"
#include "vx/app/InputReplay.h"
#include "vx/app/SystemIntegration.h"
#include "vx/app/WindowMessages.h"
#include "vx/core/TimeSystem.h"
#include "vx/graphics/Renderer.h"
#include "vx/gui/CursorManager.h"
#include "vx/misc/Log.h"
#include "vx/sound/BaseAudioManager.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace vx::app
{
namespace
{

constexpr int kLogicalDpi = 96;
constexpr int kWorkAreaMargin = 15; // logical pixels kept free around a window that had to shrink
// A relative name, so the file is looked up in the process's current directory.
constexpr const char* kReplayFile = "replay";

// Lets a unique_ptr own a FILE. unique_ptr does not call its deleter for a null pointer, so a
// failed fopen never reaches fclose.
struct CFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The full-screen mode for a request: a listed mode of that size (either orientation) with the colour
// depth asked for, else of the other depth, else the last listed mode. An empty list keeps the request.
void ChooseDisplayMode(const std::vector<graphics::CDisplayMode>& modes, bool& fullscreen, bool& is32BitColor,
                       int& width, int& height)
{
    if (modes.empty())
        return;
    bool matched = false;
    for (const graphics::CDisplayMode& mode : modes)
    {
        // A request of 1080x1920 matches a listed 1920x1080 too. The caller's width and height are
        // left as requested and are not swapped to the listed order.
        const bool sameSize = (mode.m_Width == width && mode.m_Height == height) ||
                              (mode.m_Width == height && mode.m_Height == width);
        if (!sameSize)
            continue;
        // Size and depth both match, so the request stands unchanged and a match of the other
        // depth seen earlier no longer matters.
        if (mode.m_Is32BitColor == is32BitColor)
            return;
        matched = true;
    }
    if (matched)
    {
        // Reaching this point with a match means each mode of this size has the other depth, so
        // flipping the flag names a mode that is in the list.
        is32BitColor = !is32BitColor;
        return;
    }
    // No mode has this size. With 800x600 and 1024x768 listed in that order, a request for
    // 1000x700 becomes 1024x768, and the depth comes from that mode as well.
    const graphics::CDisplayMode& last = modes.back();
    width = last.m_Width;
    height = last.m_Height;
    is32BitColor = last.m_Is32BitColor;
    fullscreen = true;
}

} // namespace

// The result tells whether the renderer's size, depth or full-screen flag differs from before the
// call. It is false when the window or the graphics could not be set up, but also when the request
// equals the current mode, so false alone does not mean failure.
bool CApplication::ChangeVideoMode(bool fullscreen, bool is32BitColor, int width, int height)
{
    // These keep the size as requested. The local width and height may still be replaced by the
    // desktop size, a listed mode or the fitted window size.
    m_Width = width;
    m_Height = height;
    OnBeforeVideoModeChange(fullscreen, is32BitColor, width, height);

    graphics::CRenderer& renderer = *m_Renderer;
    // The old state must be copied now, because the renderer's fields are overwritten below and
    // the final comparison needs both sides.
    const int oldWidth = renderer.m_Width;
    const int oldHeight = renderer.m_Height;
    const bool oldColor = renderer.m_Is32BitColor;
    const bool oldFullscreen = renderer.m_IsFullscreen;

    // A zero in either dimension asks for the desktop size and forces 32-bit full screen, even if
    // a window was requested. The desktop size still goes through the mode list below.
    if (width == 0 || height == 0)
    {
        m_SystemIntegration->GetDesktopSize(width, height);
        fullscreen = true;
        is32BitColor = true;
    }
    if (fullscreen)
        ChooseDisplayMode(renderer.m_DisplayModes, fullscreen, is32BitColor, width, height);

    // Time stands still for the whole change. No path returns before the matching
    // SetPaused(false), so keep it that way when adding exits here.
    core::CTimeSystem::Instance().SetPaused(true);
    if (!fullscreen)
    {
        // The renderer's flag still describes the old mode, so this runs only when leaving full
        // screen. It must come before the window is restyled and before the flag is overwritten,
        // and it gets the size before fitting.
        if (renderer.m_IsFullscreen)
            m_Graphics->PrepareWindowedReset(renderer, *m_SystemIntegration, width, height);
        FitWindowSize(width, height);
    }

    VX_LOG(kApplicationLogCategory, misc::LogInfo, "change screen mode...");
    bool changed = false;
    // If this fails, the renderer's fields have not been written, so they still describe the old
    // mode and the function returns false.
    if (m_SystemIntegration->CreateOrRestyleWindow(fullscreen, is32BitColor, width, height))
    {
        bool ready = true;
        const bool same = fullscreen == renderer.m_IsFullscreen && is32BitColor == renderer.m_Is32BitColor &&
                          width == renderer.m_Width && height == renderer.m_Height;
        if (!same)
        {
            // Switching between window and full screen first releases the graphics without keeping
            // the device. The flag is cleared beforehand, so the release is not repeated until
            // something sets it again.
            if (fullscreen != renderer.m_IsFullscreen && renderer.m_DisplayChangeTaken)
            {
                renderer.m_DisplayChangeTaken = false;
                m_Graphics->ReleaseGraphics(renderer, false);
            }
            // The new mode is stored before InitGraphics because that call takes its settings from
            // the renderer. The headless version, for example, tests m_IsFullscreen to decide
            // whether to read the window's size.
            renderer.m_Is32BitColor = is32BitColor;
            renderer.m_IsFullscreen = fullscreen;
            renderer.m_Width = width;
            renderer.m_Height = height;
            ready = m_Graphics->InitGraphics(renderer, *m_SystemIntegration);
        }
        if (ready)
        {
            // Compared after InitGraphics, which may itself correct the size. The headless version
            // puts the window's real client size into the renderer, and that size is what counts
            // here.
            changed = renderer.m_Width != oldWidth || renderer.m_Height != oldHeight ||
                      renderer.m_Is32BitColor != oldColor || renderer.m_IsFullscreen != oldFullscreen;
            VX_LOG(kApplicationLogCategory, misc::LogInfo, "screen mode changed");
            if (changed)
                OnVideoModeChanged(fullscreen, is32BitColor, width, height);
        }
    }

    core::CTimeSystem::Instance().SetPaused(false);
    m_Minimised = false;
    UpdateActivity();
    VX_LOG(kApplicationLogCategory, misc::LogInfo, "change screen mode complete");
    return changed;
}

// Takes a client size in logical pixels and returns one in physical pixels through the same
// variables. A size whose framed window fits the work area is just scaled: 800x600 at a DPI scale
// of 1.5 becomes 1200x900. Otherwise the client area is cut down to the work area and then to the
// source's aspect ratio.
void CApplication::FitWindowSize(int& width, int& height)
{
    // The rectangle starts as the client area and is widened to the whole window, so the
    // difference between the two is the space the frame takes.
    core::CRect window = {0, 0, width, height};
    m_SystemIntegration->AdjustToWindowSize(window);
    const float scale = m_SystemIntegration->GetDpiScale();

    const int windowWidth = static_cast<int>(window.Width() * scale);
    const int windowHeight = static_cast<int>(window.Height() * scale);
    int clientWidth = static_cast<int>(width * scale);
    int clientHeight = static_cast<int>(height * scale);

    core::CRect work;
    m_SystemIntegration->GetWorkArea(work);
    if (windowWidth > work.Width() || windowHeight > work.Height())
    {
        // Signed, and at least one pixel: a work area smaller than the frame must not wrap around.
        const float margin = kWorkAreaMargin * scale;
        // Client minus window is the negative frame size, which leaves the work area less frame
        // and margin. At scale 1, a 1920 client in a 1936 window on a 1920 work area gives 1920 -
        // 1936 + 1920 - 15 = 1889. Both axes are recomputed even if just one was too large.
        clientWidth = std::max(1, static_cast<int>(clientWidth - windowWidth + work.Width() - margin));
        clientHeight = std::max(1, static_cast<int>(clientHeight - windowHeight + work.Height() - margin));

        const graphics::CRenderer& renderer = *m_Renderer;
        // Without a source size there is no ratio to keep, and the divisions below would have a
        // zero operand.
        if (renderer.m_SourceWidth > 0 && renderer.m_SourceHeight > 0)
        {
            const float aspect = static_cast<float>(renderer.m_SourceWidth) / renderer.m_SourceHeight;
            // One side is reduced to match the other, so the result still fits. A client of
            // 1889x1001 with a 4:3 source is too wide at about 1.89, so the height stays and the
            // width becomes 1334.
            if (static_cast<float>(clientWidth) / clientHeight > aspect)
                clientWidth = std::max(1, static_cast<int>(clientHeight * aspect));
            else
                clientHeight = std::max(1, static_cast<int>(clientWidth / aspect));
        }
    }
    width = clientWidth;
    height = clientHeight;
}

void CApplication::RequestQuit()
{
    // The hook runs even when there is no system integration to pass the request on to.
    OnQuitRequest();
    if (m_SystemIntegration)
        m_SystemIntegration->RequestQuit();
}

// Answers are written into the current message record. A case that returns ends the handling here,
// while a case that breaks also offers the message to the input manager and then to the default
// processing. Choose between the two with care when adding a message.
void CApplication::OnWindowMessage()
{
    CWindowMessage& record = m_SystemIntegration->GetCurrentMessage();
    // After shutdown the message goes straight to the default processing, so the input manager,
    // cursor and sound are not touched.
    if (m_ShutDown)
    {
        m_SystemIntegration->DefaultProcessing();
        return;
    }

    switch (record.m_Message)
    {
    case WM_SIZE:
        // Maximising is undone by posting a restore command. The maximised size itself never
        // reaches OnSizeMessage.
        if (record.m_WParam == SIZE_MAXIMIZED)
        {
            m_SystemIntegration->PostMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
            return;
        }
        OnSizeMessage(record.m_WParam);
        break;
    case WM_CLOSE:
    case WM_QUIT:
    case WM_ENDSESSION:
        RequestQuit();
        break;
    case WM_ACTIVATEAPP:
        m_Active = record.m_WParam != 0;
        UpdateActivity();
        record.m_Result = 0;
        return;
    case WM_SETCURSOR:
        gui::CCursorManager::Instance().ApplyCursor();
        record.m_Result = 1;
        break;
    case WM_KEYDOWN:
        // Ctrl+Alt+P or Ctrl+Alt+F1 toggles the replay. Returning here keeps the key press from
        // reaching the widgets.
        if (m_SystemIntegration->IsKeyDown(VK_CONTROL) && m_SystemIntegration->IsKeyDown(VK_MENU) &&
            (record.m_WParam == 'P' || record.m_WParam == VK_F1))
        {
            ToggleInputReplay();
            record.m_Result = 1;
            return;
        }
        break;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of this parameter itself, so they are masked off
        // before the comparison.
        if ((record.m_WParam & SC_COMMAND_MASK) == SC_KEYMENU)
            return; // Alt alone opens no menu
        break;
    case WM_WTSSESSION_CHANGE:
        // A session notice other than the lock clears the flag, not just the unlock notice.
        m_Locked = record.m_WParam == WTS_SESSION_LOCK;
        UpdateActivity();
        record.m_Result = 0;
        return;
    default:
        break;
    }

    if (IsShowing())
        m_InputManager->OnWindowMessage(record.m_Message, record.m_WParam, record.m_LParam);
    m_SystemIntegration->DefaultProcessing();
}

void CApplication::OnSizeMessage(uint32_t sizeType)
{
    const bool minimised = sizeType == SIZE_MINIMIZED;
    // Sound and redraw are handled only when the minimised state flips. Resizing a visible window
    // repeatedly goes straight to UpdateActivity.
    if (minimised != m_Minimised)
    {
        m_Minimised = minimised;
        if (minimised && !m_AudioPaused)
        {
            PauseSoundAndMovies(true);
        }
        else if (!minimised)
        {
            // Coming back from the minimised state asks for a redraw even if nothing else has
            // changed.
            m_ForceRender = true;
            if (m_AudioPaused)
                PauseSoundAndMovies(false);
        }
    }
    UpdateActivity();
}

// Records the state it sets in m_AudioPaused. Callers test that flag first, so OnSizeMessage and
// UpdateActivity do not both pause or resume for the same event.
void CApplication::PauseSoundAndMovies(bool pause)
{
    VX_ASSERT(g_AudioManager != 0);
    if (g_AudioManager)
        g_AudioManager->PauseAll(pause);
    m_Graphics->PauseMovies(pause);
    m_AudioPaused = pause;
}

// Acts only when the running state flips, so it can be called after any change to the flags behind
// it. A repeated call with the same state returns before touching the clock, sound or cursor.
void CApplication::UpdateActivity()
{
    const bool running = IsShowing() && !m_Locked;
    if (running == m_Running)
        return;
    m_Running = running;
    core::CTimeSystem::Instance().SetPaused(!running);

    if (running)
    {
        if (m_AudioPaused)
            PauseSoundAndMovies(false);
        OnActivityChanged(true);
        return;
    }
    // The press count must be dropped together with the capture. If a button held at this moment
    // left the count at 1, the next press would make it 2, and CountPress takes the capture only
    // on reaching 1.
    m_InputManager->ResetCaptureCount();
    m_SystemIntegration->SetMouseCapture(false);
    m_SystemIntegration->ReleaseCursorClip();
    m_SystemIntegration->ShowCursor(true);
    if (!m_AudioPaused)
        PauseSoundAndMovies(true);
    OnActivityChanged(false);
}

void CApplication::ToggleInputReplay()
{
    CInputReplay& replay = CInputReplay::Instance();
    if (replay.IsPlaying())
    {
        replay.Stop();
        return;
    }
    // A file that cannot be opened leaves the events of an earlier load in place, and they are
    // played again. With no events at all, the replay ends on its first Play call.
    if (const std::unique_ptr<std::FILE, CFileCloser> file(std::fopen(kReplayFile, "rb")); file)
        replay.Load(file.get());
    // The start time must come from the root time group, because Play subtracts it from that same
    // clock.
    replay.Start(core::CTimeSystem::Instance().GetRootGroup().GetTotal());
}

} // namespace vx::app
