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

bool CTextRender::WalkModuleNormalRender::OnBegin(const TextLayoutState& state)
{
    m_Queue.clear();
    const core::CColor& context = state.context->GetColor();
    m_NormalColor = Product(state.textColor, context, state.font->m_Color);
    m_SelectedColor = Product(state.selectedTextColor, context, state.font->m_Color);
    return true;
}

bool CTextRender::WalkModuleNormalRender::OnLine(const TextLayoutState& state, int32_t line, int32_t lineY,
                                                 int32_t xOffset, int32_t lineWidth)
{
    m_Line = line;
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
    if (glyph.width == 0 || glyph.height == 0 || !surface || !surface->GetD3DTexture())
        return true;
    const CFont& font = *state.font;
    int32_t top = state.rectangle.y + item.lineY + glyph.topOffset;
    if (state.IsTrimmed(m_Line))
        top += font.m_Padding[2] - font.m_BaselineOffset;
    const int32_t left = state.rectangle.x + item.penX - font.m_Padding[0];
    const bool selected = state.selectionFirst <= item.index && item.index <= state.selectionLast;
    const uint32_t color = selected ? m_SelectedColor : m_NormalColor;
    const auto corner = [color](int32_t x, int32_t y, float u, float v)
    {
        CVertex vertex;
        vertex.x = float(x);
        vertex.y = float(y);
        vertex.diffuse = color;
        vertex.u = u;
        vertex.v = v;
        return vertex;
    };
    const CVertex lt = corner(left, top, glyph.left, glyph.top);
    const CVertex rt = corner(left + glyph.width, top, glyph.right, glyph.top);
    const CVertex lb = corner(left, top + glyph.height, glyph.left, glyph.bottom);
    const CVertex rb = corner(left + glyph.width, top + glyph.height, glyph.right, glyph.bottom);
    m_Queue.push_back({{lt, rt, lb, lb, rt, rb}, surface});
    return true;
}

bool CTextRender::WalkModuleNormalRender::OnEnd(const TextLayoutState& state)
{
    CRenderer& renderer = *state.renderer;
    CSurface* applied = nullptr;
    CDrawBuffer<2> buffer;
    for (const SQuad& quad : m_Queue)
    {
        std::copy(std::begin(quad.vertices), std::end(quad.vertices), buffer.Data());
        uint32_t count = 6;
        state.context->TransformAndClip(buffer.Data(), count, renderer.m_ClippingDisabled, buffer.Capacity);
        if (count < 3)
            continue;
        quad.surface->GetD3DTexture();
        quad.surface->Touch();
        // One state transfer per run of quads from the same surface.
        if (quad.surface != applied)
        {
            renderer.ApplyTextureState(quad.surface);
            applied = quad.surface;
        }
        renderer.GetBatcher().PushVertices(TriangleList, buffer.Data(), count);
    }
    return true;
}

} // namespace vx::graphics
