/*
 * Feeds a label with texts from a callback, timed by the root time group. Start notes the time and
 * the duration, and Update chooses between an intermediate text, the final one and no change.
 */
#include "Common/UI/RunningLabel.h"

#include "vx/core/TimeGroup.h"
#include "vx/core/TimeSystem.h"
#include "vx/gui/LabelWidget.h"
#include "vx/misc/Assert.h"

#include <utility>

namespace game
{
namespace
{

int32_t Now()
{
    return vx::core::CTimeSystem::Instance().GetRootGroup().GetTotal();
}

} // namespace

void CRunningLabel::Start(vx::gui::CLabelWidget* label, std::unique_ptr<Callback> callback)
{
    VX_ASSERT_MSG(callback, u"_callback");
    if (!callback)
        return;
    m_Label = label;
    m_Callback = std::move(callback);
    m_Duration = m_Callback->GetDuration();
    // Update compares strictly, so the first text appears once the clock has moved past this time.
    m_StartTime = m_NextUpdate = Now();
}

void CRunningLabel::Update()
{
    if (!m_Label || !m_Callback)
        return;
    const int32_t now = Now();
    std::u16string text;
    if (m_StartTime + m_Duration < now)
        m_Callback->GetFinalText(text);
    else if (m_NextUpdate < now)
    {
        m_Callback->GetText(text, now - m_StartTime);
        // Counted from now rather than from the missed time, so a long frame brings one text and
        // no burst.
        m_NextUpdate = now + s_Step;
    }
    else
        return;
    m_Label->SetText(text);
}

} // namespace game
