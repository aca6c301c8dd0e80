/*
 * Draws a line under each text line through DrawTextLine, which the strikethrough module calls as
 * well.
 */
#include "WalkModuleUnderlineRender.h"

#include "vx/graphics/Font.h"
#include "vx/graphics/Renderer.h"

namespace vx::graphics
{

void DrawTextLine(const TextLayoutState& state, int32_t xOffset, int32_t lineWidth, float h)
{
    const float left = float(state.rectangle.x + xOffset);
    state.renderer->DrawLine({left, h}, {left + float(lineWidth), h}, state.textColor);
}

bool CTextRender::WalkModuleUnderlineRender::OnLine(const TextLayoutState& state, int32_t line, int32_t lineY,
                                                    int32_t xOffset, int32_t lineWidth)
{
    const CFont& font = *state.font;
    // A trimmed line is measured by m_Baseline instead of m_PixHeight. With rectangle y 100, lineY
    // 20, padding 2 and m_PixHeight 18, the line lies at 144.
    const int32_t below = state.IsTrimmed(line) ? font.m_Baseline : font.m_PixHeight;
    DrawTextLine(state, xOffset, lineWidth, float(state.rectangle.y + lineY + font.m_Padding[2] + below + 4));
    return true;
}

} // namespace vx::graphics
