/*
 * Runs the game window, message loop and desktop queries on SDL while keeping the Win32 message
 * vocabulary. Pump turns SDL events, a hang-up signal, instance notifications and desktop mode
 * changes into queued messages. Run takes at most one message per turn, hands it to WindowProc,
 * then updates and renders a frame. WindowProc answers a few messages itself and leaves the rest
 * to the application, which can reach the record through GetCurrentMessage. Display changes are
 * only marked as pending on the renderer. Video starts in the constructor, so Init merely reports
 * how that went.
 */
#include "vx/app/StandaloneApplicationWindows.h"

#include "vx/app/Application.h"
#include "vx/app/WindowMessages.h"
#include "vx/graphics/Renderer.h"
#include "vx/misc/Log.h"

#include "platform/shell/SdlDisplay.h"
#include "platform/shell/Utf16.h"

#include <SDL2/SDL.h>

#include <csignal>

namespace vx::app
{
namespace
{

constexpr const char* kLogCategory = "core";
// Shortest time between two reads of the desktop mode in PollDisplayChange.
constexpr uint32_t kDisplayPollMs = 1000;

// SIGHUP (the terminal or session went away) ends the session like a log-off; the handler only records it.
volatile std::sig_atomic_t s_HangUp = 0;

void OnHangUp(int)
{
    // Very little may be called inside a signal handler, so Pump turns this flag into
    // WM_ENDSESSION later. Several signals before that Pump merge into one message.
    s_HangUp = 1;
}

// WM_DISPLAYCHANGE carries the colour depth in bits as its wParam; WindowProc compares it with 32.
uint32_t DisplayChangeWParam(const platform::CDisplayMode& mode)
{
    return mode.m_Is32BitColor ? 32 : 16;
}

} // namespace

CStandaloneApplicationWindows::CStandaloneApplicationWindows()
{
    m_VideoReady = platform::CSdlDisplay::InitVideo();
    if (m_VideoReady)
        ReadDesktop();
    else
        m_VideoError = platform::CSdlDisplay::LastError();
    // Starting the polled copy from the same reading keeps the first poll from reporting a mode
    // that has not changed.
    m_PolledDesktop = m_Desktop;
    struct sigaction action = {};
    action.sa_handler = OnHangUp;
    sigemptyset(&action.sa_mask);
    sigaction(SIGHUP, &action, nullptr);
}

CStandaloneApplicationWindows::~CStandaloneApplicationWindows()
{
    m_Instance.Release();
    // The window belongs to the video subsystem, so it goes before QuitVideo, which runs only to
    // match a successful InitVideo.
    m_Window.Destroy();
    if (m_VideoReady)
        platform::CSdlDisplay::QuitVideo();
}

bool CStandaloneApplicationWindows::Init()
{
    if (!m_VideoReady)
        VX_LOG(kLogCategory, misc::LogError, "video subsystem unavailable: %s", m_VideoError.c_str());
    return m_VideoReady;
}

// Returns false only when the claim on the product name comes out second, and m_HandedOver marks
// that case. An empty product name, or a claim that cannot be made, lets the start go on.
bool CStandaloneApplicationWindows::CheckSingleInstance()
{
    m_HandedOver = false;
    const std::u16string& product = g_Application->GetProductName();
    if (product.empty())
        return true;

    switch (m_Instance.ClaimFor(platform::Utf16ToUtf8(product)))
    {
    case platform::CSingleInstance::Claim::First:
        return true;
    case platform::CSingleInstance::Claim::Second:
        m_HandedOver = true;
        return false;
    case platform::CSingleInstance::Claim::Unavailable:
        VX_LOG(kLogCategory, misc::LogWarning, "single-instance check skipped: %s",
               m_Instance.GetReason().c_str());
        return true;
    }
    return true;
}

void CStandaloneApplicationWindows::DestroyWindow()
{
    m_Window.Destroy();
    m_Instance.Release();
}

core::CPoint CStandaloneApplicationWindows::CenteredFramePosition(const core::CRect& workArea, int frameWidth,
                                                                  int frameHeight)
{
    // Each half is truncated by itself. A work area of 1920x1040 at (0, 40) and a frame of 816x639
    // give x = 960 + 0 - 408 = 552 and y = 520 + 40 - 319 = 241.
    return {workArea.Width() / 2 + workArea.m_Left - frameWidth / 2,
            workArea.Height() / 2 + workArea.m_Top - frameHeight / 2};
}

// Width and height are those of the client area. For a windowed mode they are first grown by the
// borders, so that the whole frame is centred and not just its content; full screen keeps the
// position (0, 0).
bool CStandaloneApplicationWindows::CreateOrRestyleWindow(bool fullscreen, bool /*is32BitColor*/, int width,
                                                          int height)
{
    core::CPoint client = {0, 0};
    if (!fullscreen)
    {
        core::CRect frame = {0, 0, width, height};
        AdjustToWindowSize(frame);
        const platform::CRect usable = platform::CSdlDisplay::GetWorkArea();
        const core::CRect work = {usable.m_X, usable.m_Y, usable.m_X + usable.m_Width,
                                  usable.m_Y + usable.m_Height};
        const core::CPoint framePosition = CenteredFramePosition(work, frame.Width(), frame.Height());
        // SDL places the client area; the frame's left and top borders lie outside it.
        int left = 0, top = 0, right = 0, bottom = 0;
        m_Window.GetBorders(left, top, right, bottom);
        client = {framePosition.m_X + left, framePosition.m_Y + top};
    }

    bool done = false;
    if (m_Window.Exists())
    {
        // The renderer's flag is read as the mode in force so far, so this is true only for a
        // switch from full screen to windowed.
        const bool leavingFullscreen = g_Application->GetRenderer().m_IsFullscreen && !fullscreen;
        done = m_Window.Restyle(fullscreen, client.m_X, client.m_Y, width, height, leavingFullscreen);
    }
    else
    {
        done = m_Window.Create(platform::Utf16ToUtf8(g_Application->GetTitle()), fullscreen, client.m_X,
                               client.m_Y, width, height);
    }
    // A failure returns before the screen saver setting is touched, leaving it as it was.
    if (!done)
    {
        VX_LOG(kLogCategory, misc::LogError, "window %ix%i%s failed: %s", width, height,
               fullscreen ? " full screen" : "", platform::CSdlDisplay::LastError());
        return false;
    }
    // Full screen keeps the display awake.
    platform::CSdlDisplay::SetScreenSaverAllowed(!fullscreen);
    return true;
}

// Hands out the reading stored by ReadDesktop instead of asking SDL; WindowProc renews it when it
// acts on a WM_DISPLAYCHANGE.
bool CStandaloneApplicationWindows::GetDesktopSize(int& width, int& height)
{
    width = m_Desktop.m_Width;
    height = m_Desktop.m_Height;
    return true;
}

CWindowMessage& CStandaloneApplicationWindows::GetCurrentMessage()
{
    // Outside WindowProc no record is current, and m_NoMessage gives callers a valid reference all
    // the same.
    return m_Current ? *m_Current : m_NoMessage;
}

// Plays the part of the Win32 default handler for the current record: the result is 0, and only
// system commands have an effect.
void CStandaloneApplicationWindows::DefaultProcessing()
{
    CWindowMessage& record = GetCurrentMessage();
    record.m_Result = 0;
    if (record.m_Message != WM_SYSCOMMAND)
        return;
    // Win32 reserves the low bits of a system command's wParam, so they are masked off before the
    // comparison.
    switch (record.m_WParam & SC_COMMAND_MASK)
    {
    case SC_RESTORE:
        m_Window.Restore();
        break;
    case SC_MINIMIZE:
        m_Window.Minimize();
        break;
    case SC_CLOSE:
        // Queued instead of acted on here, so the close request passes through WindowProc and
        // reaches the application like any other message.
        PostMessage(WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

void CStandaloneApplicationWindows::GetClientRect(core::CRect& rect)
{
    int width = 0, height = 0;
    m_Window.GetClientSize(width, height);
    rect = {0, 0, width, height};
}

// Adds both borders to the right and bottom edges and leaves the origin alone, so only the size is
// meaningful: 0,0,800,600 with side borders of 8, a top of 31 and a bottom of 8 becomes
// 0,0,816,639.
void CStandaloneApplicationWindows::AdjustToWindowSize(core::CRect& rect)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    m_Window.GetBorders(left, top, right, bottom);
    rect.m_Right += left + right;
    rect.m_Bottom += top + bottom;
}

// Reports the size only, with the origin set to zero. CreateOrRestyleWindow needs the offset too
// and therefore asks SDL itself.
void CStandaloneApplicationWindows::GetWorkArea(core::CRect& rect)
{
    const platform::CRect usable = platform::CSdlDisplay::GetWorkArea();
    rect = {0, 0, usable.m_Width, usable.m_Height};
}

void CStandaloneApplicationWindows::ScreenToClient(core::CPoint& point)
{
    int x = 0, y = 0;
    m_Window.GetClientOrigin(x, y);
    // With the client origin at (560, 272), screen point (600, 300) becomes (40, 28);
    // ClientToScreen is the inverse.
    point = {point.m_X - x, point.m_Y - y};
}

void CStandaloneApplicationWindows::ClientToScreen(core::CPoint& point)
{
    int x = 0, y = 0;
    m_Window.GetClientOrigin(x, y);
    point = {point.m_X + x, point.m_Y + y};
}

void CStandaloneApplicationWindows::SetCursorPos(const core::CPoint& screenPoint)
{
    platform::CSdlCursors::WarpGlobal(screenPoint.m_X, screenPoint.m_Y);
}

void CStandaloneApplicationWindows::GetCursorPos(core::CPoint& screenPoint)
{
    platform::CSdlCursors::GetGlobalPosition(screenPoint.m_X, screenPoint.m_Y);
}

void CStandaloneApplicationWindows::SetCursorDescription(const gui::CCursorDescription& description,
                                                         bool show)
{
    // Stored even when show is false, to be used by the next ShowCursor; a false show does not
    // hide the cursor.
    m_CursorDescription = description;
    if (show)
        ShowCursor(true);
}

void CStandaloneApplicationWindows::ShowCursor(bool show)
{
    // Named cursors are window-system resources; SDL offers the system shapes only.
    m_Cursors.Show(m_CursorDescription.m_SystemCursor, show);
    m_CursorShown = show;
}

void CStandaloneApplicationWindows::SetMouseCapture(bool capture)
{
    platform::CSdlCursors::SetCapture(capture);
}

void CStandaloneApplicationWindows::PostMessage(uint32_t message, uint32_t wParam, uint32_t lParam)
{
    // The window id is taken now, not at delivery. If the window's id has changed by then,
    // WindowProc gives the message default processing only.
    m_Queue.push_back({m_Window.GetId(), message, wParam, lParam, SDL_GetTicks()});
}

void CStandaloneApplicationWindows::Run()
{
    while (!m_Quit && !m_Break)
    {
        // SDL is asked for more only once the queue is empty, so messages already waiting keep
        // their order and each gets its own frame.
        if (m_Queue.empty())
            Pump();
        if (!m_Queue.empty())
        {
            // Copied before the pop, which destroys the front element; handling the message may
            // also add to the queue.
            const platform::CQueuedMessage message = m_Queue.front();
            m_Queue.pop_front();
            m_LastMessageTime = message.m_Time;
            // Key state is brought up to date first, so that handlers called from WindowProc see
            // it with this message included.
            m_Keys.OnMessage(message.m_Message, message.m_WParam);
            WindowProc(message.m_Window, message.m_Message, message.m_WParam, message.m_LParam);
        }
        // The handler may have asked to quit, in which case no further frame is updated or drawn.
        if (m_Quit)
            break;
        g_Application->UpdateFrame();
        g_Application->RenderFrame();
    }
    // Cleared so that Run can be entered again after a break; m_Quit is left as it is.
    m_Break = false;
}

void CStandaloneApplicationWindows::Pump()
{
    // SDL_PeepEvents only reads SDL's queue and does not gather input, so the pump has to come
    // first.
    SDL_PumpEvents();
    int originX = 0, originY = 0;
    m_Window.GetClientOrigin(originX, originY);
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        m_Translator.Translate(event, m_Window.GetId(), originX, originY, m_Queue);

    if (s_HangUp)
    {
        // Cleared before posting, so a signal that arrives afterwards is kept for the next Pump. A
        // wParam of 1 says that the session really is ending.
        s_HangUp = 0;
        PostMessage(WM_ENDSESSION, 1, 0);
    }
    if (m_Instance.PollNotify())
        PostMessage(WM_VX_NOTIFY, 0, 0);
    PollDisplayChange(SDL_GetTicks());
}

void CStandaloneApplicationWindows::PollDisplayChange(uint32_t now)
{
    // The unsigned difference survives the wrap of the tick counter: with now = 200 and a last
    // poll at 0xFFFFFF38 it is 400, still under the period.
    if (!m_VideoReady || now - m_LastDisplayPoll < kDisplayPollMs)
        return;
    m_LastDisplayPoll = now;
    platform::CDisplayMode desktop;
    if (!platform::CSdlDisplay::GetDesktopMode(desktop) || desktop == m_PolledDesktop)
        return;
    // Tracks what has been reported, apart from m_Desktop, which changes when the message is
    // handled. Without it the same change would be posted at every poll until then.
    m_PolledDesktop = desktop;
    PostMessage(WM_DISPLAYCHANGE, DisplayChangeWParam(desktop), MakeLong(desktop.m_Width, desktop.m_Height));
}

void CStandaloneApplicationWindows::ReadDesktop()
{
    if (!platform::CSdlDisplay::GetDesktopMode(m_Desktop))
        VX_LOG(kLogCategory, misc::LogWarning, "desktop mode unknown: %s",
               platform::CSdlDisplay::LastError());
}

void CStandaloneApplicationWindows::BringForward()
{
    if (m_Window.IsMinimized())
        m_Window.Restore();
    m_Window.Raise();
}

int32_t CStandaloneApplicationWindows::WindowProc(uint32_t window, uint32_t message, uint32_t wParam,
                                                  uint32_t lParam)
{
    CWindowMessage record = {window, message, wParam, lParam, 0, true};
    // WindowProc can be entered again from a handler, so the enclosing record is remembered. Every
    // return has to go through answer, or m_Current would be left pointing at a dead stack record.
    CWindowMessage* const outer = m_Current;
    m_Current = &record;

    const auto answer = [&](int32_t result)
    {
        record.m_Result = result;
        record.m_InProgress = false;
        m_Current = outer;
        return result;
    };

    // Messages without a window, or for another one, get default processing and do not reach the
    // application.
    if (window == 0 || window != m_Window.GetId())
    {
        DefaultProcessing();
        return answer(record.m_Result);
    }

    graphics::CRenderer& renderer = g_Application->GetRenderer();
    switch (message)
    {
    case WM_PAINT:
        g_Application->RenderFrame();
        return answer(0);
    case WM_ERASEBKGND:
    case WM_GETMINMAXINFO: // maximising neither moves nor resizes the window
        return answer(1);
    case WM_SETTINGCHANGE:
    case WM_DWMNCRENDERINGCHANGED:
        // In full screen the message goes on to the application; in a window the colour depth is
        // kept and a display change is marked pending.
        if (renderer.m_IsFullscreen)
            break;
        renderer.m_PendingIs32BitColor = renderer.m_Is32BitColor;
        renderer.m_DisplayChangePending = true;
        return answer(1);
    case WM_DISPLAYCHANGE:
    {
        const bool is32Bit = wParam == 32;
        // Width is in the low word and height in the high word: 0x04380780 means 1920x1080. A mode
        // equal to the renderer's size and depth needs no rework.
        if (static_cast<int>(LoWord(lParam)) == renderer.m_Width &&
            static_cast<int>(HiWord(lParam)) == renderer.m_Height && is32Bit == renderer.m_Is32BitColor)
            return answer(1);
        ReadDesktop();
        renderer.m_DisplayChangePending = true;
        renderer.m_PendingIs32BitColor = is32Bit;
        return answer(1);
    }
    default:
        break;
    }

    DispatchDefault(record);
    return answer(record.m_Result);
}

void CStandaloneApplicationWindows::DispatchDefault(CWindowMessage& record)
{
    if (record.m_Message == WM_VX_NOTIFY)
        BringForward();
    // Takes no arguments: the record is available through GetCurrentMessage, and the m_Result left
    // in it becomes WindowProc's answer.
    g_Application->OnWindowMessage();
}

} // namespace vx::app
