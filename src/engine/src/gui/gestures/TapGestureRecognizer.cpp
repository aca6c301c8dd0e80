/*
 * Acts as the delegate of m_Tap, passing a detected tap to the sink and then marking both objects
 * as ended.
 */
#include "vx/gui/gestures/TapGestureRecognizer.h"

#include "vx/gui/gestures/GestureSink.h"

namespace vx::gui::gestures
{

CTapGestureRecognizer::CTapGestureRecognizer() : CBaseGestureRecognizer("CTapGestureRecognizer", GestureCode), m_Tap(this)
{
}

void CTapGestureRecognizer::Reset()
{
    m_State = StatePossible;
    m_Tap.Reset();
    // Resetting m_Tap clears its start data but not its state, so the state is set here.
    m_Tap.m_TapState = StatePossible;
}

void CTapGestureRecognizer::OnTapped(_private::CTapRecognizer& recognizer, const core::CPoint& point,
                                     int32_t /*time*/)
{
    if (&recognizer != &m_Tap)
        return;
    if (m_Sink)
        m_Sink->OnTap(point);
    m_State = StateRecognized;
    m_State = StateEnded;
    m_Tap.m_TapState = StateEnded;
}

} // namespace vx::gui::gestures
