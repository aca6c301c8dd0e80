/*
 * Tests each glyph of a layout walk against a point and stops at a direct hit.
 */
#include "WalkModuleHitTester.h"

#include "vx/graphics/FontGlyph.h"

#include <cstdlib>

namespace vx::graphics
{

void CTextRender::WalkModuleHitTester::Start(int32_t x, int32_t y)
{
    m_X = x;
    m_Y = y;
    m_Best = NoDistance;
    m_Result = {};
}

bool CTextRender::WalkModuleHitTester::OnGlyph(const TextLayoutState& state, const GlyphItem& item)
{
    const int32_t band = state.LineBand(m_Line);
    // Both edges count as inside, so a point on a shared edge can match two lines.
    if (m_Y < item.lineY || m_Y > item.lineY + band)
        return true;
    const int32_t advance = item.glyph->advance;
    const int32_t middle = item.penX + advance / 2;
    // With penX 10 and advance 7 the middle is 13, so x = 12 counts as before.
    const SResult candidate{item.index, m_X<middle, float(item.lineY) + float(band) * 0.5f> float(m_Y)};
    if (m_X >= item.penX && m_X <= item.penX + advance)
    {
        m_Result = candidate;
        return false;
    }
    const int32_t distance = std::abs(m_X - middle);
    if (distance < m_Best)
    {
        m_Best = distance;
        m_Result = candidate;
    }
    return true;
}

} // namespace vx::graphics
