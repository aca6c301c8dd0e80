#pragma once

#include "vx/gui/gestures/BaseGestureRecognizer.h"

#include <cstdint>
#include <vector>

namespace vx::gui::gestures::_private
{

// The tap logic: a press and a release at most m_MaxDuration ms apart, every release point near a press
// point. Reports to its delegate.
class CTapRecognizer
{
public:
    using Points = CBaseGestureRecognizer::Points;
    using State = CBaseGestureRecognizer::State;

    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // point: the first press point.
        virtual void OnTapped(CTapRecognizer& recognizer, const core::CPoint& point, int32_t time) = 0;
        virtual void OnStateChanged(CTapRecognizer& recognizer) = 0;
    };

    explicit CTapRecognizer(Delegate* delegate) : m_Delegate(delegate) {}
    virtual ~CTapRecognizer() = default;

    virtual void TouchesBegan(const Points& points, int32_t time);
    // A move after the time limit or too far from the press fails the tap until the release.
    virtual void TouchesMoved(const Points& points, int32_t time);
    // Taps when the release is in time and near the press, whatever the moves in between did.
    virtual void TouchesEnded(const Points& points, int32_t time);
    // Forgets the press; the state is left to the owner.
    virtual void Reset();

    Delegate* m_Delegate; // not a holder
    int32_t m_TapState = CBaseGestureRecognizer::StatePossible;
    std::vector<core::CPoint> m_StartPoints;
    int32_t m_StartTime = -1; // -1: no press
    int32_t m_MaxDuration = 100;
    int32_t m_MaxDistanceSq = 100; // squared pixels

private:
    // Some point lies farther than allowed from its nearest press point.
    bool MovedTooFar(const Points& points) const;
    bool TooLate(int32_t time) const;
    void ChangeState(int32_t state);
};

} // namespace vx::gui::gestures::_private
