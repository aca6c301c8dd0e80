/*
 * Drives a tween from a shared clock: Start fixes the start time, Update turns elapsed time into
 * progress and reports the end, and BeforeRender and AfterRender wrap the widget's drawing in a
 * saved transform and colour.
 */
#include "Common/UI/BaseGUIEffect.h"

#include "vx/core/TimeGroup.h"
#include "vx/core/TimeSystem.h"
#include "vx/graphics/Renderer.h"
#include "vx/misc/Log.h"

#include <utility>

namespace game
{
namespace
{

const vx::core::TimeGroupName s_ActionsGroup("qe_actions");

} // namespace

CBaseGUIEffect::CBaseGUIEffect() : m_TimeGroup(vx::core::CTimeSystem::Instance().FindGroup(s_ActionsGroup))
{
    if (!m_TimeGroup)
        VX_LOG("gui", vx::misc::LogWarning, "No time group \"qe_actions\": a GUI effect ends at its first update");
}

void CBaseGUIEffect::Start(vx::gui::CBaseWidget& widget)
{
    m_Target = &widget;
    m_Progress = 0.0f;
    // The delay moves the start ahead: at clock 1000 with delay 200 it is 1200, and until then
    // Update sees no elapsed time.
    m_StartTime = m_Delay + (m_TimeGroup ? m_TimeGroup->GetTotal() : 0);
    VX_LOG("", vx::misc::LogDetail, "------------------------------\n");
}

void CBaseGUIEffect::Update(vx::gui::CBaseWidget& /*widget*/)
{
    float elapsed = 0.0f;
    if (m_TimeGroup && m_TimeGroup->GetTotal() >= m_StartTime)
        elapsed = static_cast<float>(m_TimeGroup->GetTotal() - m_StartTime);
    // Without a clock the tween could never end and would keep its widget waiting.
    if (!m_TimeGroup)
        elapsed = m_Duration;
    // A zero duration counts as done instead of dividing by zero. Past the end t exceeds 1, but
    // that update also sets m_Finished, so the value is not drawn.
    const float t = m_Duration == 0.0f ? 1.0f : elapsed / m_Duration;
    m_Progress = m_Easing ? m_Easing(t, m_Duration) : t;
    if (m_Duration <= elapsed && !m_Finished)
    {
        if (m_OnFinished)
            m_OnFinished();
        m_Finished = true;
    }
}

void CBaseGUIEffect::BeforeRender(vx::gui::CBaseWidget& widget, vx::graphics::CRenderer& renderer)
{
    if (m_Finished)
        return;
    // AfterRender pops these under the same m_Finished test, so the flag must not change between
    // the two calls or the stacks lose their balance.
    renderer.PushTransform();
    renderer.PushColor();
    Apply(widget, renderer);
}

void CBaseGUIEffect::AfterRender(vx::gui::CBaseWidget& /*widget*/, vx::graphics::CRenderer& renderer)
{
    if (m_Finished)
        return;
    AfterApply();
    renderer.PopTransform();
    renderer.PopColor();
    VX_LOG("", vx::misc::LogDetail, "Current progress is %.3f\n", static_cast<double>(m_Progress));
}

CBaseGUIEffect& CBaseGUIEffect::Reverse()
{
    // Only the end values swap and time still runs forward: a fade from 0 to 1 becomes 1 to 0, and
    // a second call restores it.
    std::swap(m_AlphaFrom, m_AlphaTo);
    std::swap(m_ScaleFrom, m_ScaleTo);
    std::swap(m_MoveFrom, m_MoveTo);
    std::swap(m_PivotFrom, m_PivotTo);
    return *this;
}

} // namespace game
