/*
 * Turns the settings of a text in a box into a measured, justified label and draws it. Loading,
 * resetting the text and switching to the number font end in the same measuring step, which caches
 * the text size and the drawing point; drawing just reads that cache. So whoever changes the text,
 * box, scale, font or justification directly has to measure again before the next draw, or the
 * label appears at its old place.
 */
#include "Common/UI/TextLabel.h"

#include "vx/core/Matrix3.h"
#include "vx/core/SettingsGroup.h"
#include "vx/graphics/AppRenderer.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/TextRect.h"
#include "vx/graphics/TextRender.h"
#include "vx/graphics/TextSize.h"
#include "vx/graphics/factories/FontsFactory.h"
#include "vx/misc/TextConversion.h"

namespace game
{
namespace
{

const vx::IdString s_TextKey("text");
const vx::IdString s_XKey("x");
const vx::IdString s_YKey("y");
const vx::IdString s_WidthKey("width");
const vx::IdString s_HeightKey("height");
const vx::IdString s_ScaleKey("scale");
const vx::IdString s_FontKey("font");
const vx::IdString s_JustificationKey("justification");
const vx::IdString s_NumberFont("number_font");

vx::graphics::CFont* FindFont(const vx::IdString& id)
{
    vx::graphics::CFontsFactory* fonts = vx::graphics::GetFontsFactory();
    return fonts ? fonts->GetFont(id) : nullptr;
}

} // namespace

// Searches for substrings, so the words may come in any order and with any separator: "center_x
// bottom" gives 0x2 | 0x20 = 0x22. Other words are ignored, and an axis that is not named falls
// back to left or top.
uint32_t CTextLabel::ParseJustification(const std::string& text)
{
    const auto has = [&](const char* word) { return text.find(word) != std::string::npos; };
    const uint32_t horizontal = has("center_x") ? JustifyCenterX : has("right") ? JustifyRight : JustifyLeft;
    const uint32_t vertical = has("center_y") ? JustifyCenterY : has("bottom") ? JustifyBottom : JustifyTop;
    return horizontal | vertical;
}

void CTextLabel::Load(const vx::core::CSettingsGroup& group)
{
    std::string text;
    if (group.ReadString(s_TextKey, text))
        m_Text = vx::misc::AnsiToWide(text);
    group.ReadFloat(s_XKey, m_X);
    group.ReadFloat(s_YKey, m_Y);
    group.ReadFloat(s_WidthKey, m_Width);
    group.ReadFloat(s_HeightKey, m_Height);
    group.ReadFloat(s_ScaleKey, m_Scale);
    if (const vx::core::SettingsAttribute* font = group.FindAttribute(s_FontKey))
        m_Font = FindFont(vx::IdString(font->value.Text()));
    std::string justification;
    m_Justification = group.ReadString(s_JustificationKey, justification) ? ParseJustification(justification)
                                                                          : JustifyLeft | JustifyTop;
    Measure();
}

void CTextLabel::Measure()
{
    vx::graphics::CRenderer* renderer = vx::graphics::GetAppRenderer();
    // When nothing can be measured, the earlier size and drawing point stay as they were.
    if (!m_Font || !renderer)
        return;
    const vx::graphics::CTextRect box{0, 0, static_cast<int32_t>(m_Width), static_cast<int32_t>(m_Height)};
    vx::graphics::CTextSize size;
    renderer->GetTextRender().GetTextSize(*m_Font, m_Text.c_str(), static_cast<uint32_t>(m_Text.size()), box, 0,
                                          size);
    m_TextWidth = static_cast<float>(size.width) * m_Scale;
    m_TextHeight = static_cast<float>(size.height) * m_Scale;
    m_DrawX = m_X;
    m_DrawY = m_Y;
    // A box at x 10, 100 wide, with a text 40 wide starts at 40 when centred and at 70 when
    // right-justified. A text wider than its box starts left of the box in both cases.
    if (m_Justification & JustifyCenterX)
        m_DrawX = m_X + (m_Width - m_TextWidth) / 2.0f;
    else if (m_Justification & JustifyRight)
        m_DrawX = m_X + m_Width - m_TextWidth;
    if (m_Justification & JustifyCenterY)
        m_DrawY = m_Y + (m_Height - m_TextHeight) / 2.0f;
    else if (m_Justification & JustifyBottom)
        m_DrawY = m_Y + m_Height - m_TextHeight;
}

void CTextLabel::Draw(vx::graphics::CRenderer& renderer, float offsetX, float offsetY) const
{
    if (!m_Font)
        return;
    const float s = m_Scale;
    vx::graphics::CRenderContext& context = renderer.GetContext();
    context.PushTransform();
    // The translation d * (1 - s) keeps the drawing point fixed under the scale: with s = 2 and d
    // = 10, 10 maps to 20 - 10 = 10. The offset is then added unscaled.
    context.MultiplyTransform({s, 0, 0, 0, s, 0, m_DrawX * (1.0f - s) + offsetX, m_DrawY * (1.0f - s) + offsetY, 1});
    renderer.DrawString(*m_Font, m_Text, m_DrawX, m_DrawY, m_Color, vx::core::CColor(0, 0, 0, 0));
    context.PopTransform();
}

void CTextLabel::ResetToZero()
{
    m_Text.assign(1, u'0');
    Measure();
}

void CTextLabel::LoadNumberFont()
{
    m_Font = FindFont(s_NumberFont);
    Measure();
}

} // namespace game
