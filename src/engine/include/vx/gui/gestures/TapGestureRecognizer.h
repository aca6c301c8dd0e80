#pragma once

#include "vx/gui/gestures/BaseGestureRecognizer.h"
#include "vx/gui/gestures/_private/TapRecognizer.h"

namespace vx::gui::gestures
{

// A short press and release without movement: delivered to the sink at the release, at the press point.
class CTapGestureRecognizer : public CBaseGestureRecognizer, public _private::CTapRecognizer::Delegate
{
public:
    static constexpr int32_t GestureCode = 2;

    CTapGestureRecognizer();

    void TouchesBegan(const Points& points, int32_t time) override { m_Tap.TouchesBegan(points, time); }
    void TouchesMoved(const Points& points, int32_t time) override { m_Tap.TouchesMoved(points, time); }
    void TouchesEnded(const Points& points, int32_t time) override { m_Tap.TouchesEnded(points, time); }
    void Reset() override;

    void OnTapped(_private::CTapRecognizer& recognizer, const core::CPoint& point, int32_t time) override;
    // The recognizer's own state does not follow the inner one.
    void OnStateChanged(_private::CTapRecognizer& /*recognizer*/) override {}

    const _private::CTapRecognizer& GetTap() const { return m_Tap; }

private:
    _private::CTapRecognizer m_Tap;
};

} // namespace vx::gui::gestures
