/*
 * Sets up a scroll container without an id and reads its three settings from the element, after
 * the base class has read its own attributes.
 */
#include "Common/UI/ScrollWidget.h"

#include "vx/core/SettingsGroup.h"

namespace game
{
namespace
{

const vx::IdString s_StepSizeKey("step_size");
const vx::IdString s_ThresholdKey("threshold");
const vx::IdString s_StepCountKey("step_count");

} // namespace

CScrollWidget::CScrollWidget() : vx::gui::CWidget(vx::IdString(), 0, 0, AnchorLeft | AnchorTop) {}

void CScrollWidget::LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates)
{
    vx::gui::CWidget::LoadFromXml(group, templates);
    // The members hold 0 until these reads.
    group.ReadFloat(s_StepSizeKey, m_StepSize);
    group.ReadFloat(s_ThresholdKey, m_Threshold);
    group.ReadInt(s_StepCountKey, m_StepCount);
}

} // namespace game
