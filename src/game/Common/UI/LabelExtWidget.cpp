/*
 * Draws a label twice, first shifted and in the shadow's colour, then in its own, both inside one
 * optional turn and scale. Loading runs the engine's part first and then reads the extra
 * attributes from the template and from the element, so the element has the last word. Rendering
 * pairs its pushes with pops, so the context's transform and colour are the caller's again
 * afterwards.
 */
#include "Common/UI/LabelExtWidget.h"

#include "Common/UI/Rotation.h"

#include "vx/core/SettingsGroup.h"
#include "vx/graphics/Renderer.h"
#include "vx/gui/GuiTemplates.h"

#include <cmath>

namespace game
{
namespace
{

const vx::IdString s_LabelTemplate("label_template");
const vx::IdString s_ShadowColorKey("shadow_color");
const vx::IdString s_ShadowXKey("shadow_x");
const vx::IdString s_ShadowYKey("shadow_y");
const vx::IdString s_AngleKey("angle");
const vx::IdString s_ScaleKey("scale");
const vx::IdString s_ColorKey("color");

// Below this an angle in degrees draws unturned.
constexpr float kNoAngle = 0.001f;

} // namespace

void CLabelExtWidget::LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates)
{
    const vx::core::CSettingsGroup& look = vx::gui::FindTemplate(templates, s_LabelTemplate, group);
    vx::gui::CLabelWidget::LoadFromXml(group, templates);
    LoadLook(look);
    LoadLook(group);
}

void CLabelExtWidget::LoadLook(const vx::core::CSettingsGroup& group)
{
    group.ReadColor(s_ShadowColorKey, m_ShadowColor);
    group.ReadFloat(s_ShadowXKey, m_ShadowX);
    group.ReadFloat(s_ShadowYKey, m_ShadowY);
    group.ReadFloat(s_AngleKey, m_Angle);
    group.ReadFloat(s_ScaleKey, m_Scale);
    // SetColor runs only when the key was read, so a group without a colour does not overwrite the
    // one set before.
    vx::core::CColor color;
    if (group.ReadColor(s_ColorKey, color))
        SetColor(color);
}

void CLabelExtWidget::Render(vx::graphics::CRenderer& renderer)
{
    if (m_Color.a == 0)
        return;
    vx::graphics::CRenderContext& context = renderer.GetContext();
    const bool turned = std::fabs(m_Angle) > kNoAngle;
    const bool transformed = turned || m_Scale != 1.0f;
    if (transformed)
    {
        // The pivot comes from the text rectangle at m_FontScale, not from the widget's size: a
        // text of 100 by 20 turns about (50, 10).
        const vx::graphics::CTextRect rect = GetTextRect(m_FontScale);
        context.PushTransform();
        context.MultiplyTransform(ScaleTurnAbout(static_cast<float>(rect.width) / 2.0f,
                                                 static_cast<float>(rect.height) / 2.0f, m_Scale, m_Scale,
                                                 turned ? DegreesToRadians(m_Angle) : 0.0f, true));
    }

    // The shadow's colour replaces the label's; only the alpha it is drawn in (a fade) still counts.
    context.PushTransform();
    context.MultiplyTransform(vx::core::CMatrix3::Translation(m_ShadowX, m_ShadowY));
    context.PushColor();
    vx::core::CColor shadow = m_ShadowColor;
    // Alphas multiply as fractions of 255: a shadow of 200 in a context at 128 draws at 200 * 128
    // / 255 = 100.
    shadow.a = static_cast<int16_t>(shadow.a * context.GetColor().a / 255);
    context.SetColor(shadow);
    vx::gui::CLabelWidget::Render(renderer);
    // Both pops must come before the second draw, or the text would be shifted and coloured like
    // its shadow.
    context.PopColor();
    context.PopTransform();

    vx::gui::CLabelWidget::Render(renderer);
    if (transformed)
        context.PopTransform();
}

} // namespace game
