#pragma once

#include "vx/core/Point.h"
#include "vx/gui/BaseWidget.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/gestures/GestureRecognizers.h"
#include "vx/gui/gestures/GestureSink.h"
#include "vx/misc/Ptr.h"

#include <cstdint>

namespace vx::app
{

class CSystemIntegration;
class IInputHost;

// Holds the root widget and turns the window's keyboard and mouse messages into widget events: pointer
// events twice (hit-tested, then to listeners), key events once. Counts the buttons held to capture the
// mouse, keeps the pointer out of the letterbox in full screen and feeds the gesture recognizers.
class CInputManager final : public gui::gestures::IGestureSink
{
public:
    using WidgetPtr = vx::misc::CPtr<gui::CBaseWidget>;
    using Point = core::CPoint;

    // Reads the shell, renderer and cursor of the running application.
    CInputManager();
    explicit CInputManager(IInputHost& host);

    // The next root, taken over at the next update; null cancels a pending replacement.
    void SetRootWidget(const WidgetPtr& widget) { m_NextRoot = widget; }
    const WidgetPtr& GetRootWidget() const { return m_Root; }
    const WidgetPtr& GetNextRootWidget() const { return m_NextRoot; }

    // Once per update step: the recognizers, a pending root (closing the old window, opening the new one),
    // a detached root dropped, the widget tree updated.
    void Update();
    // Releases the current and then the next root.
    void Reset();

    // Nothing while an input replay plays.
    void OnWindowMessage(uint32_t message, uint32_t wParam, uint32_t lParam);
    // Forgets the buttons held; the caller gives the mouse capture back.
    void ResetCaptureCount() { m_CaptureCount = 0; }
    int32_t GetCaptureCount() const { return m_CaptureCount; }

    // A client point in the root's coordinates; unchanged without a root.
    Point ClientToRoot(const Point& client) const;

    // From the recognizers; client points.
    void OnTap(const Point& client) override;
    void OnDrag(const Point& client, float speed, int state) override;

    // Deliveries to the root, points in the root's coordinates.
    void OnChar(uint16_t character, uint32_t modifiers, uint32_t keyData);
    void OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData);
    void OnKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData);
    void OnMouseMove(const Point& point, uint32_t modifiers);
    void OnMouseDown(const Point& point, int button, uint32_t modifiers);
    void OnMouseUp(const Point& point, int button, uint32_t modifiers);
    void OnDoubleClick(const Point& point, uint32_t modifiers);
    void OnMouseWheel(const Point& point, int steps, uint32_t modifiers);

    gui::gestures::CGestureRecognizers& GetGestureRecognizers() { return m_Recognizers; }
    IInputHost& GetHost() { return m_Host; }

private:
    // A client point on the virtual screen: the letterbox offset removed, the aspect scale undone.
    Point ClientToVirtual(const Point& client) const;
    // The root when it may receive events, else null.
    WidgetPtr ReceivingRoot() const;
    template <typename Slot> void DeliverOnce(Slot slot);
    template <typename Slot> void DeliverTwice(Slot slot);

    void OnButtonMessage(uint32_t message, const Point& client, uint32_t flags);
    void OnMouseMoveMessage(const Point& client, uint32_t flags);
    void OnWheelMessage(uint32_t wParam, uint32_t lParam);
    void CountPress();
    void CountRelease();
    int32_t MessageTime() const;

    IInputHost& m_Host;
    WidgetPtr m_NextRoot;
    WidgetPtr m_Root;
    int32_t m_CaptureCount = 0; // buttons held, never below 0
    gui::gestures::CGestureRecognizers m_Recognizers{this};
};

} // namespace vx::app
