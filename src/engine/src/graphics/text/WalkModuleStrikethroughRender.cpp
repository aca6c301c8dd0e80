/*
 * Draws a line through each text line, halfway down a height summed from the font's metrics, with
 * the drawing left to DrawTextLine.
 */
#include "WalkModuleStrikethroughRender.h"

#include "WalkModuleUnderlineRender.h"
#include "vx/graphics/Font.h"

namespace vx::graphics
{

bool CTextRender::WalkModuleStrikethroughRender::OnLine(const TextLayoutState& state, int32_t line,
                                                        int32_t lineY, int32_t xOffset, int32_t lineWidth)
{
    const CFont& font = *state.font;
    // Halving as a float keeps the half pixel: a sum of 21 gives 10.5.
    float h = float(state.rectangle.y + lineY) +
              float(font.m_Padding[3] + font.m_Padding[2] + font.m_Baseline) * 0.5f;
    if (!state.IsTrimmed(line))
        h += float(font.m_BaselineOffset);
    DrawTextLine(state, xOffset, lineWidth, h);
    return true;
}

} // namespace vx::graphics
