/*
 * Logs each effect hook with the effect's name and the widget's id, so that a test can check the
 * order of calls.
 */
#include "support/gui/ProbeEffect.h"

#include "vx/gui/BaseWidget.h"

namespace vx::test
{

void CProbeEffect::Note(const char* hook, const gui::CBaseWidget& widget)
{
    m_Log.push_back(m_Name + " " + hook + " on " + std::string(widget.GetId().Text()));
}

void CProbeEffect::Start(gui::CBaseWidget& widget)
{
    Note("Start", widget);
}

void CProbeEffect::Update(gui::CBaseWidget& widget)
{
    Note("Update", widget);
    // The callback runs after the log entry and before the finish flag is read, so a flag it
    // changes counts in this same update.
    if (m_OnUpdate)
        m_OnUpdate(widget);
    if (m_FinishInUpdate)
        Finish();
}

void CProbeEffect::BeforeRender(gui::CBaseWidget& widget, graphics::CRenderer& /*renderer*/)
{
    Note("Before", widget);
}

void CProbeEffect::AfterRender(gui::CBaseWidget& widget, graphics::CRenderer& /*renderer*/)
{
    Note("After", widget);
}

} // namespace vx::test
