/*
 * Draws the engine image through a further transform that flips, scales and turns it, inside an
 * optional clip rectangle. LoadFromXml fills the fields, and Render works out the transform from
 * them at each draw, so a changed field shows at the next one. The clip is set before the
 * transform and so does not turn or scale with the image.
 */
#include "Common/UI/ImageExtWidget.h"

#include "Common/UI/Rotation.h"

#include "vx/core/SettingsGroup.h"
#include "vx/graphics/Renderer.h"
#include "vx/misc/Assert.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

namespace game
{
namespace
{

const vx::IdString s_FlipHKey("flip_h");
const vx::IdString s_FlipVKey("flip_v");
const vx::IdString s_CenterKey("center");
const vx::IdString s_ScaleKey("scale");
const vx::IdString s_AngleKey("angle");
const vx::IdString s_MaxWidthKey("max_width");
const vx::IdString s_MaxHeightKey("max_height");
const vx::IdString s_ClipRectKey("clip_rect");

// The number a piece begins with (after blanks); 0 when it begins with none.
float LeadingNumber(std::string_view piece)
{
    // from_chars skips no blanks itself, and when it finds no number it leaves value at 0.
    const size_t start = piece.find_first_not_of(" \t");
    float value = 0.0f;
    if (start != std::string_view::npos)
        std::from_chars(piece.data() + start, piece.data() + piece.size(), value);
    return value;
}

// "10;20; 30" gives 10, 20 and 30, and "10;;5" gives 10, 0 and 5. Even an empty text yields one 0,
// and a closing semicolon adds another.
std::vector<float> SplitNumbers(std::string_view text)
{
    std::vector<float> values;
    for (size_t start = 0;;)
    {
        const size_t end = text.find(';', start);
        // For the last piece end is npos; the count is then far too large and substr cuts it at
        // the end of the text.
        values.push_back(LeadingNumber(text.substr(start, end - start)));
        if (end == std::string_view::npos)
            return values;
        start = end + 1;
    }
}

} // namespace

void CImageExtWidget::LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates)
{
    vx::gui::CImageWidget::LoadFromXml(group, templates);
    group.ReadBool(s_FlipHKey, m_FlipH);
    group.ReadBool(s_FlipVKey, m_FlipV);
    group.ReadBool(s_CenterKey, m_Center);
    group.ReadFloat(s_ScaleKey, m_Scale);
    group.ReadFloat(s_AngleKey, m_Angle);
    group.ReadFloat(s_MaxWidthKey, m_MaxWidth);
    group.ReadFloat(s_MaxHeightKey, m_MaxHeight);
    if (const std::string& clip = group.GetString(s_ClipRectKey); !clip.empty())
        LoadClipRect(clip);
}

void CImageExtWidget::LoadClipRect(const std::string& text)
{
    const std::vector<float> values = SplitNumbers(text);
    VX_ASSERT_MSG(values.size() == 4, u"values.size() == 4");
    // A wrong count leaves the clip fields as they were.
    if (values.size() != 4)
        return;
    const float x = values[0];
    const float y = values[1];
    // The text holds x, y, width and height: "10;20;100;50" spans from 10, 20 to 110, 70.
    const float right = x + values[2];
    const float bottom = y + values[3];
    m_ClipQuad = {{{x, y}, {right, y}, {right, bottom}, {x, bottom}}};
    m_HasClip = true;
}

vx::core::CVector2 CImageExtWidget::GetAbsolutePosition(bool acrossWindows) const
{
    vx::core::CVector2 position = vx::gui::CImageWidget::GetAbsolutePosition(acrossWindows);
    if (m_Center)
    {
        const vx::core::CVector2& size = GetSize();
        // An image of 80 x 40 placed at 100, 100 reports 60, 80, so its middle lies on the given
        // point.
        position = {position.X - size.X / 2.0f, position.Y - size.Y / 2.0f};
    }
    return position;
}

vx::core::CMatrix3 CImageExtWidget::GetDrawTransform() const
{
    const vx::graphics::CFloatRect& fitted = GetImage().m_Rect;
    // The limits can only reduce the scale, and 0 means no limit. At scale 1, an image of 200 x
    // 100 with limits 100 and 80 gets min(1, 0.5, 0.8) = 0.5 on both axes, which keeps its
    // proportions.
    float scale = m_Scale;
    // An image without extent has nothing to limit.
    if (m_MaxWidth != 0.0f && fitted.m_Width != 0.0f)
        scale = std::min(scale, m_MaxWidth / fitted.m_Width);
    if (m_MaxHeight != 0.0f && fitted.m_Height != 0.0f)
        scale = std::min(scale, m_MaxHeight / fitted.m_Height);
    // The flip's minus sign is added after the limits, because std::min would prefer a negative
    // scale to them.
    return ScaleTurnAbout(fitted.m_Width / 2.0f, fitted.m_Height / 2.0f, m_FlipH ? -scale : scale,
                          m_FlipV ? -scale : scale, DegreesToRadians(m_Angle), !m_Center);
}

void CImageExtWidget::Render(vx::graphics::CRenderer& renderer)
{
    vx::graphics::CRenderContext& context = renderer.GetContext();
    if (m_HasClip)
    {
        context.PushState();
        context.IntersectClip(m_ClipQuad[0], m_ClipQuad[1], m_ClipQuad[2], m_ClipQuad[3]);
    }
    context.PushTransform();
    context.MultiplyTransform(GetDrawTransform());
    vx::gui::CImageWidget::Render(renderer);
    // Undone in the reverse order of the pushes: first the transform, then the state with the
    // clip.
    context.PopTransform();
    if (m_HasClip)
        context.PopState();
}

} // namespace game
