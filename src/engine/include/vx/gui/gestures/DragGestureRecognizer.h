#pragma once

#include "vx/gui/gestures/BaseGestureRecognizer.h"

namespace vx::gui::gestures
{

// A one-point press that moves more than 10 pixels from its start: the press is reported as began, every
// move beyond that circle as moved with the speed, the release as ended. Another point count, or a
// second press, fails the drag.
class CDragGestureRecognizer : public CBaseGestureRecognizer
{
public:
    static constexpr int32_t GestureCode = 4;

    CDragGestureRecognizer();

    void TouchesBegan(const Points& points, int32_t time) override;
    void TouchesMoved(const Points& points, int32_t time) override;
    void TouchesEnded(const Points& points, int32_t time) override;
    void Reset() override;

    core::CPoint m_StartPoint;
    core::CPoint m_LastPoint;
    int32_t m_LastTime = 0;
    float m_Speed = 0.0f;        // pixels per millisecond
    int32_t m_ThresholdSq = 100; // squared pixels the contact must exceed from its start

private:
    // Speed from the last point when the time moved on, then the point and time become the last.
    void Follow(const core::CPoint& point, int32_t time);
    void Report();
};

} // namespace vx::gui::gestures
