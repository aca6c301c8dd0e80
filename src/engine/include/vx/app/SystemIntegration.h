#pragma once

#include "vx/app/WindowMessage.h"
#include "vx/core/Point.h"
#include "vx/core/Rect.h"
#include "vx/graphics/RenderWindow.h"
#include "vx/gui/KeyState.h"
#include "vx/gui/SystemCursor.h"
#include "vx/gui/gestures/GestureShell.h"

#include <cstdint>

namespace vx::app
{

// The engine's view of the operating system's windowing: the main window, the message loop, the system
// cursor, coordinate conversions and the single-instance check. What the layers below the application ask
// of it comes through their narrow interfaces: the client area and window id (the renderer), the held keys
// (key modifiers), the system cursor (the cursor manager) and touch gestures (the recognizers).
class CSystemIntegration : public graphics::IRenderWindow,
                           public gui::IKeyState,
                           public gui::ISystemCursor,
                           public gui::gestures::IGestureShell
{
public:
    virtual ~CSystemIntegration() = default;

    // Prepares the windowing system; false when it cannot be used (no display).
    virtual bool Init() = 0;
    // The main loop, until a quit request.
    virtual void Execute() = 0;
    virtual void RequestQuit() = 0;
    // Destroys the window and gives up the single-instance claim.
    virtual void DestroyWindow() = 0;
    // False when another instance runs; it has been asked to come forward.
    virtual bool CheckSingleInstance() = 0;
    virtual void ExecuteLoop() = 0;
    // Ends the running loop once.
    virtual void BreakLoop() = 0;
    // Creates the main window or changes its style and size. The size is the client size.
    virtual bool CreateOrRestyleWindow(bool fullscreen, bool is32BitColor, int width, int height) = 0;
    // The desktop size as of the last display change.
    virtual bool GetDesktopSize(int& width, int& height) = 0;
    // The record of the message being handled; handlers write its result.
    virtual CWindowMessage& GetCurrentMessage() = 0;
    // The system's own handling of the current message.
    virtual void DefaultProcessing() = 0;
    // Grows a client rectangle's size to the size of the window around it.
    virtual void AdjustToWindowSize(core::CRect& rect) = 0;
    virtual void GetWorkArea(core::CRect& rect) = 0;

    // Keeps mouse messages coming while a button is held outside the window.
    virtual void SetMouseCapture(bool capture) = 0;
    // Lets the pointer leave the window again.
    virtual void ReleaseCursorClip() = 0;
    // Time stamp of the last message taken from the queue, in milliseconds.
    virtual uint32_t GetLastMessageTime() const = 0;
    // Logical pixels per 96 DPI; window sizes are scaled by it.
    virtual float GetDpiScale() const = 0;
    // Queues a message for the main window.
    virtual void PostMessage(uint32_t message, uint32_t wParam, uint32_t lParam) = 0;
    // Set when the last CheckSingleInstance handed over to a running instance.
    virtual bool HandedOverToRunningInstance() const = 0;
};

} // namespace vx::app
