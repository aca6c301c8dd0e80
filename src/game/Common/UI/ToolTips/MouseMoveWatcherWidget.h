#pragma once

#include "Common/UI/LayoutWidget.h"

#include <functional>

namespace game
{

// An invisible child of a widget that reports the pointer entering and leaving it and a button released
// over it. While the pointer is inside it listens to every pointer move; it takes no event itself.
class CMouseMoveWatcherWidget : public CLayoutWidget
{
public:
    using PointCallback = std::function<void(const Point& point)>;

    // Joins the target's children at (0, 0), following its size.
    explicit CMouseMoveWatcherWidget(vx::gui::CWidget* target);

    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;
    bool OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener) override;
    // Forgets a detached target.
    void OnUpdate() override;

    // Whether a point of the watcher lies over the target: m_HitTest of the screen point when set.
    bool HitTestPoint(const Point& point) const;

    vx::gui::CWidget* m_Target; // its child list holds the watcher
    PointCallback m_OnEnter;
    PointCallback m_OnLeave;
    PointCallback m_OnMouseUp;
    std::function<bool(const Point& screenPoint)> m_HitTest;

private:
    bool IsInside() const { return (m_EventMask & EventMouseMove) != 0; }
};

} // namespace game
