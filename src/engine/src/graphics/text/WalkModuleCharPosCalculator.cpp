/*
 * Finds a character's rectangle by overwriting the result at each glyph until the index is
 * reached. An index past the end leaves the last glyph's rectangle.
 */
#include "WalkModuleCharPosCalculator.h"

#include "vx/graphics/Font.h"

namespace vx::graphics
{

bool CTextRender::WalkModuleCharPosCalculator::OnGlyph(const TextLayoutState& state, const GlyphItem& item)
{
    const CFont& font = *state.font;
    m_Result = {state.rectangle.x + item.penX, state.rectangle.y + item.lineY, item.glyph->advance,
                state.IsTrimmed(m_Line) ? font.m_Baseline : font.m_PixHeight};
    return item.index < m_Index;
}

} // namespace vx::graphics
