/*
 * Gives the engine's bar a starting value and an upright form. Loading reads both after the
 * engine's own attributes, and rendering leaves the drawing to the engine, with a turned transform
 * when the bar is upright.
 */
#include "Common/UI/ProgressWidget.h"

#include "Common/UI/Rotation.h"

#include "vx/core/SettingsGroup.h"
#include "vx/graphics/Renderer.h"

#include <algorithm>

namespace game
{
namespace
{

const vx::IdString s_VerticalKey("vertical");
const vx::IdString s_ValueKey("value");

// Radians: a hair short of a quarter turn counter-clockwise.
constexpr float kUprightAngle = -1.57075f;

} // namespace

void CProgressWidget::LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates)
{
    vx::gui::CProgressBarWidget::LoadFromXml(group, templates);
    group.ReadBool(s_VerticalKey, m_Vertical);
    // The clamp makes 1.4 a full bar and -0.2 an empty one.
    SetValue(std::clamp(group.GetFloat(s_ValueKey), 0.0f, 1.0f));
}

void CProgressWidget::Render(vx::graphics::CRenderer& renderer)
{
    if (!m_Vertical)
    {
        vx::gui::CProgressBarWidget::Render(renderer);
        return;
    }
    vx::graphics::CRenderContext& context = renderer.GetContext();
    // Push and pop keep the turn from reaching whatever is drawn next.
    context.PushTransform();
    context.MultiplyTransform(RotationAbout(kUprightAngle, 0.0f, 0.0f));
    vx::gui::CProgressBarWidget::Render(renderer);
    context.PopTransform();
}

} // namespace game
