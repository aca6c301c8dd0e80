#pragma once

#include "vx/core/Point.h"

namespace vx::gui::gestures
{

// Where recognised gestures go: the input manager, which delivers them to the root widget. Points are
// window client pixels.
class IGestureSink
{
public:
    virtual ~IGestureSink() = default;

    virtual void OnTap(const core::CPoint& client) = 0;
    // state: 1 began, 2 moved, 3 ended, 0 cancelled; speed in pixels per millisecond.
    virtual void OnDrag(const core::CPoint& client, float speed, int state) = 0;
};

} // namespace vx::gui::gestures
