/*
 * Turns the selected glyphs of a text walk into filled rectangles. OnGlyph opens a run or
 * stretches the open one; a glyph outside the selection, a new line or the end of the walk closes
 * it, and CloseRun then draws it as a single quad. OnBegin drops a run left open by an earlier
 * walk.
 */
#include "WalkModuleSelectionRender.h"

#include "vx/graphics/Font.h"
#include "vx/graphics/Renderer.h"

namespace vx::graphics
{

bool CTextRender::WalkModuleSelectionRender::OnBegin(const TextLayoutState&)
{
    m_Open = false;
    return true;
}

bool CTextRender::WalkModuleSelectionRender::OnLine(const TextLayoutState& state, int32_t line, int32_t,
                                                    int32_t, int32_t)
{
    CloseRun(state);
    m_Line = line;
    return true;
}

bool CTextRender::WalkModuleSelectionRender::OnGlyph(const TextLayoutState& state, const GlyphItem& item)
{
    if (item.index < state.selectionFirst || item.index > state.selectionLast)
    {
        CloseRun(state);
        return true;
    }
    const int32_t x = state.rectangle.x + item.penX;
    if (m_Open)
    {
        // The width is measured from the run's left edge, not summed, so gaps between glyphs are
        // covered too: a run at 10 and a glyph at 30 with advance 8 give 28.
        m_Run.width = x + item.glyph->advance - m_Run.x;
        return true;
    }
    int32_t y = state.rectangle.y + item.lineY;
    if (state.IsTrimmed(m_Line))
        y += state.font->m_Padding[2] - state.font->m_BaselineOffset;
    m_Run = {x, y, item.glyph->advance, state.lineHeight};
    m_Open = true;
    return true;
}

bool CTextRender::WalkModuleSelectionRender::OnEnd(const TextLayoutState& state)
{
    CloseRun(state);
    return true;
}

void CTextRender::WalkModuleSelectionRender::CloseRun(const TextLayoutState& state)
{
    if (!m_Open)
        return;
    m_Open = false;
    const float left = float(m_Run.x), top = float(m_Run.y);
    const float right = float(m_Run.x + m_Run.width), bottom = float(m_Run.y + m_Run.height);
    state.renderer->FillQuad({core::CVector2{left, top}, {right, top}, {right, bottom}, {left, bottom}},
                             state.selectionColor);
}

} // namespace vx::graphics
