/*
 * Draws text during a layout walk. OnBegin fixes the two text colours, OnLine fills each line's
 * background at once, and OnGlyph queues a quad for each visible glyph. OnEnd then turns the queue
 * into clipped triangles for the batcher, so the backgrounds of all walked lines are issued before
 * any glyph. The queue stores plain pointers to glyphs and surfaces, which must stay alive until
 * OnEnd.
 */
#include "WalkModuleNormalRender.h"

#include "../DrawBuffer.h"
#include "vx/graphics/D3D9Batcher.h"
#include "vx/graphics/Font.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"

#include <algorithm>

namespace vx::graphics
{
namespace
{

uint32_t Product(const core::CColor& color, const core::CColor& context, const core::CColor& font)
{
    core::CColor product = color;
    product *= context;
    product *= font;
    return product.ToArgb();
}

} // namespace

// Writes two triangles as six vertices, the second reusing two corners of the first. A glyph of 8
// by 12 at (100, 50) spans x 100 to 108 and y 50 to 62.
void CTextRender::WalkModuleNormalRender::BuildVertices(const SQuad& quad, CVertex* out)
{
    const FontGlyph& glyph = *quad.glyph;
    const auto corner = [&quad](int32_t x, int32_t y, float u, float v)
    {
        CVertex vertex;
        vertex.x = float(x);
        vertex.y = float(y);
        vertex.diffuse = quad.color;
        vertex.u = u;
        vertex.v = v;
        return vertex;
    };
    const int32_t right = quad.left + glyph.width;
    const int32_t bottom = quad.top + glyph.height;
    out[0] = corner(quad.left, quad.top, glyph.left, glyph.top);
    out[1] = corner(right, quad.top, glyph.right, glyph.top);
    out[2] = corner(quad.left, bottom, glyph.left, glyph.bottom);
    out[3] = out[2];
    out[4] = out[1];
    out[5] = corner(right, bottom, glyph.right, glyph.bottom);
}

bool CTextRender::WalkModuleNormalRender::OnBegin(const TextLayoutState& state)
{
    // Clears what an earlier walk left behind, since the module keeps its queue after OnEnd.
    m_Queue.clear();
    m_UsableSurface = nullptr;
    const core::CColor& context = state.context->GetColor();
    m_NormalColor = Product(state.textColor, context, state.font->m_Color);
    m_SelectedColor = Product(state.selectedTextColor, context, state.font->m_Color);
    return true;
}

bool CTextRender::WalkModuleNormalRender::OnLine(const TextLayoutState& state, int32_t line, int32_t lineY,
                                                 int32_t xOffset, int32_t lineWidth)
{
    m_Line = line;
    // Only the all-zero colour skips the fill; a colour with zero alpha but other channels set is
    // still passed on.
    if (state.backgroundColor == core::CColor(0, 0, 0, 0))
        return true;
    const float left = float(state.rectangle.x + xOffset);
    const float top = float(state.rectangle.y + lineY);
    const float right = left + float(lineWidth);
    const float bottom = top + float(state.LineBand(line));
    state.renderer->FillQuad({core::CVector2{left, top}, {right, top}, {right, bottom}, {left, bottom}},
                             state.backgroundColor);
    return true;
}

bool CTextRender::WalkModuleNormalRender::OnGlyph(const TextLayoutState& state, const GlyphItem& item)
{
    const FontGlyph& glyph = *item.glyph;
    CSurface* surface = item.texture ? item.texture->m_Surface : nullptr;
    // A glyph without an image draws nothing; a surface that can not be loaded draws no glyphs.
    if (glyph.width == 0 || glyph.height == 0 || !surface)
        return true;
    if (surface != m_UsableSurface)
    {
        // Asking for the texture also shows whether the surface can be used. The last good surface
        // is remembered, so a run of glyphs from it asks once, while a failing one is asked again
        // for each glyph.
        if (!surface->GetD3DTexture())
            return true;
        m_UsableSurface = surface;
    }
    const CFont& font = *state.font;
    int32_t top = state.rectangle.y + item.lineY + glyph.topOffset;
    // A trimmed line moves its glyphs by the difference of the two font values: a padding of 3 and
    // a baseline offset of 5 raise them by 2.
    if (state.IsTrimmed(m_Line))
        top += font.m_Padding[2] - font.m_BaselineOffset;
    // The glyph image includes the font's padding, so it starts that far to the left of the pen
    // position.
    const int32_t left = state.rectangle.x + item.penX - font.m_Padding[0];
    // Both ends of the selection are included: first and last both 3 select one character, and a
    // first beyond the last selects none.
    const bool selected = state.selectionFirst <= item.index && item.index <= state.selectionLast;
    m_Queue.push_back({left, top, selected ? m_SelectedColor : m_NormalColor, &glyph, surface});
    return true;
}

bool CTextRender::WalkModuleNormalRender::OnEnd(const TextLayoutState& state)
{
    CRenderer& renderer = *state.renderer;
    const core::CMatrix3 toPixels = state.context->GetPixelTransform();
    CSurface* applied = nullptr;
    CDrawBuffer<2> buffer;
    for (const SQuad& quad : m_Queue)
    {
        BuildVertices(quad, buffer.Data());
        // The count goes in as 6 and comes back as the number of vertices left after clipping,
        // which may not exceed the buffer's capacity. Fewer than 3 form no triangle, so that quad
        // is dropped.
        uint32_t count = 6;
        state.context->TransformAndClip(toPixels, buffer.Data(), count, renderer.m_ClippingDisabled,
                                        buffer.Capacity);
        if (count < 3)
            continue;
        // One state transfer and one use of the surface per run of quads from the same surface.
        if (quad.surface != applied)
        {
            quad.surface->GetD3DTexture();
            renderer.ApplyTextureState(quad.surface);
            applied = quad.surface;
        }
        renderer.GetBatcher().PushVertices(TriangleList, buffer.Data(), count);
    }
    return true;
}

} // namespace vx::graphics
