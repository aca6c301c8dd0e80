/*
 * Turns line, quad, texture and text requests into coloured vertices and hands them to the
 * batcher. The textured calls narrow down to DrawTextureUvPart for rectangles, DrawTextureQuadPart
 * for free quads or DrawTexturePartTiled for tilings, and these finish in PushTextured. Vertices
 * are transformed and clipped before any batcher state is set, so a draw that is clipped away
 * neither changes state nor loads its texture. The context supplies the transform, tint, blend
 * modes, shader and mask that the draws share. Text goes to the text renderer instead, with this
 * renderer and its context passed along.
 */
#include "vx/graphics/Renderer.h"

#include "DrawBuffer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/TextRender.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/ShadersFactory.h"
#include "vx/graphics/shaders/PixelConstants.h"
#include "vx/graphics/shaders/Shader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace vx::graphics
{

namespace
{

CVertex UntexturedVertex(const core::CVector2& point, uint32_t color)
{
    CVertex vertex;
    vertex.x = point.X;
    vertex.y = point.Y;
    vertex.diffuse = color;
    return vertex;
}

// Shrinks and shifts the destination of a frame whose empty border was trimmed, so the remaining
// pixels land where they would in the full frame. With destination {10, 20, 100, 50}, scale 0.5 on
// both axes and offset (4, 6), the result is {14, 26, 50, 25}. The offset is added unscaled,
// because the placement was asked for at the destination's own size.
CFloatRect Placed(const CTexture& texture, const CFloatRect& destination, int32_t frame)
{
    if (!texture.HasTrimmedFrames())
    {
        return destination;
    }
    const CTexture::CPlacement placement =
        texture.GetFramePlacement(destination.m_Width, destination.m_Height, frame);
    return {destination.m_X + placement.m_OffsetX, destination.m_Y + placement.m_OffsetY,
            destination.m_Width * placement.m_ScaleX, destination.m_Height * placement.m_ScaleY};
}

// Surface pixels as texture coordinates, through the reciprocals of the surface's size.
CUvRect PixelsToUv(const CSurface& surface, const CPixelRect& source)
{
    const float inverseWidth = 1.0f / static_cast<float>(surface.GetWidth());
    const float inverseHeight = 1.0f / static_cast<float>(surface.GetHeight());
    // The result holds edges, not sizes: on a surface 256 wide, a source at x 64 with width 64
    // gives u from 0.25 to 0.5.
    return {source.m_X * inverseWidth, source.m_Y * inverseHeight,
            (source.m_X + source.m_Width) * inverseWidth, (source.m_Y + source.m_Height) * inverseHeight};
}

// Must pass before a texture is dereferenced: the helpers here take references and read m_Surface
// without testing it.
bool IsDrawable(const CTexture* texture)
{
    return texture && texture->m_Surface;
}

} // namespace

// The drawn colour is the product of both colours, so a zero alpha on either side makes the
// product's alpha zero and the draw can be skipped.
bool CRenderer::IsVisible(const core::CColor& color) const
{
    return color.a != 0 && m_Context.GetColor().a != 0;
}

uint32_t CRenderer::ModulateColor(const core::CColor& color) const
{
    const core::CColor& top = m_Context.GetColor();
    // Full white leaves the context's colour unchanged, so the multiplication is skipped for the
    // common untinted draw.
    if (color.r >= 255 && color.g >= 255 && color.b >= 255 && color.a >= 255)
    {
        return top.ToArgb();
    }
    core::CColor modulated = color;
    modulated *= top;
    return modulated.ToArgb();
}

// Works in place, so the caller's vertices are overwritten. Clipping can add vertices as well as
// remove them, so the buffer needs room beyond the count passed in, and callers must go on with
// the returned count.
uint32_t CRenderer::TransformAndClip(CVertex* vertices, uint32_t count, uint32_t capacity)
{
    m_Context.TransformAndClip(vertices, count, m_ClippingDisabled, capacity);
    return count;
}

void CRenderer::ApplyMaskState()
{
    CSurface* mask = m_Context.GetMaskSurface();
    // Stage 1 is set to null when there is no mask; otherwise the mask of an earlier draw would
    // stay bound.
    m_Batcher->SetStageTexture(1, mask ? mask->GetD3DTexture() : nullptr);
}

void CRenderer::ApplyTexScale(CShader& shader, const CSurface& surface)
{
    // A size of 0 is raised to 1 so the reciprocal stays finite. A 256 x 128 surface gives
    // (0.00390625, 0.0078125).
    const std::array<float, 2> scale = {1.0f / static_cast<float>(std::max<uint16_t>(surface.GetWidth(), 1)),
                                        1.0f /
                                            static_cast<float>(std::max<uint16_t>(surface.GetHeight(), 1))};
    // The waiting quads of the previous texture read the constant when they are sent.
    if (scale != shader.m_TexScale)
    {
        m_Batcher->Flush();
        shader.m_TexScale = scale;
    }
    SetPixelConstant(&shader, "tex_scale", std::span<const float>(scale));
}

void CRenderer::ApplyTextureState(CSurface* surface)
{
    std::shared_ptr<CShader> shader = m_Context.GetShader();
    if (shader && shader->m_UsesTexScale)
    {
        // The scale is settled before the shader and texture are switched, because it may have to
        // flush quads that still wait under the old state.
        ApplyTexScale(*shader, *surface);
    }
    m_Batcher->SetShader(std::move(shader));
    m_Batcher->SetBlendMode(m_Context.GetBlendMode());
    m_Batcher->SetAlphaBlendMode(m_Context.GetAlphaBlendMode());
    // Outside a scene no texture is bound, which also avoids GetD3DTexture, a call that may load
    // the surface's data.
    if (!m_Batcher->IsInScene())
    {
        return;
    }
    m_Batcher->SetStageTexture(0, surface->GetD3DTexture());
    ApplyMaskState();
}

// Unbinds the texture but keeps the mask, so masks apply to plain coloured shapes too.
void CRenderer::ApplyColorState()
{
    m_Batcher->SetStageTexture(0, nullptr);
    ApplyMaskState();
}

void CRenderer::ApplyUntexturedState()
{
    // The context's own shader is not consulted here; without a shader factory the batcher is
    // given a null shader.
    m_Batcher->SetShader(g_ShadersFactory ? g_ShadersFactory->GetDefaultSimpleShader() : nullptr);
    m_Batcher->SetBlendMode(m_Context.GetBlendMode());
    m_Batcher->SetAlphaBlendMode(m_Context.GetAlphaBlendMode());
    ApplyColorState();
}

void CRenderer::PushTextured(const CTexture& texture, CVertex* vertices, uint32_t count, uint32_t capacity)
{
    count = TransformAndClip(vertices, count, capacity);
    // Fewer than three vertices cannot form a triangle, so nothing is left to draw.
    if (count <= 2)
    {
        return;
    }
    ApplyTextureState(texture.m_Surface);
    m_Batcher->PushVertices(TriangleList, vertices, count);
}

void CRenderer::DrawLine(const core::CVector2& from, const core::CVector2& to, const core::CColor& color)
{
    if (!IsVisible(color))
    {
        return;
    }
    core::CColor modulated = color;
    modulated *= m_Context.GetColor();
    const uint32_t argb = modulated.ToArgb();
    CDrawBuffer<1> buffer;
    CVertex* vertices = buffer.Data();
    vertices[0] = UntexturedVertex(from, argb);
    vertices[1] = UntexturedVertex(to, argb);
    const uint32_t count = TransformAndClip(vertices, 2, buffer.Capacity);
    // A line needs both ends; anything less was clipped away.
    if (count < 2)
    {
        return;
    }
    ApplyUntexturedState();
    m_Batcher->PushVertices(LineList, vertices, count);
}

void CRenderer::FillQuad(const CQuad& quad, const core::CColor& color)
{
    if (!IsVisible(color))
    {
        return;
    }
    core::CColor modulated = color;
    modulated *= m_Context.GetColor();
    const uint32_t argb = modulated.ToArgb();
    CDrawBuffer<2> buffer;
    CVertex* vertices = buffer.Data();
    // The quad is cut along the diagonal from p0 to p2, so its corners must be given in order
    // around the outline.
    constexpr int corners[6] = {0, 1, 2, 0, 2, 3}; // (p0, p1, p2) and (p0, p2, p3)
    for (int i = 0; i < 6; ++i)
    {
        vertices[i] = UntexturedVertex(quad[corners[i]], argb);
    }
    const uint32_t count = TransformAndClip(vertices, 6, buffer.Capacity);
    if (count <= 2)
    {
        return;
    }
    // Squeezed onto the border rather than cut: the letterbox bars rely on it.
    const float width = static_cast<float>(m_Width);
    const float height = static_cast<float>(m_Height);
    for (uint32_t i = 0; i < count; ++i)
    {
        // With a width of 800, an x of -10 becomes 0 and an x of 810 becomes 800.
        vertices[i].x = std::clamp(vertices[i].x, 0.0f, width);
        vertices[i].y = std::clamp(vertices[i].y, 0.0f, height);
    }
    ApplyUntexturedState();
    m_Batcher->PushVertices(TriangleList, vertices, count);
}

// The shared end of the rectangle draws. The destination is taken as final, so any trimming must
// already have been applied through Placed.
void CRenderer::DrawTextureUvPart(const CTexture* texture, const CFloatRect& destination, const CUvRect& uv,
                                  const core::CColor& color)
{
    if (!IsDrawable(texture) || !IsVisible(color))
    {
        return;
    }
    CDrawBuffer<2> buffer;
    BuildRectVertices(buffer.Data(), destination, uv, ModulateColor(color));
    PushTextured(*texture, buffer.Data(), 6, buffer.Capacity);
}

void CRenderer::DrawTexture(const CTexture* texture, const CFloatRect& destination, int32_t frame,
                            const core::CColor& color)
{
    // Tested here as well as in DrawTextureUvPart, because the arguments of that call already
    // dereference the texture.
    if (!IsDrawable(texture))
    {
        return;
    }
    DrawTextureUvPart(texture, Placed(*texture, destination, frame), texture->GetFrameRect(frame), color);
}

void CRenderer::DrawTextureAtOrigin(const CTexture* texture, int32_t frame, const core::CColor& color)
{
    if (!IsDrawable(texture))
    {
        return;
    }
    // The rectangle starts at zero with the texture's own size, so its position on screen comes
    // from the context's transform.
    const CFloatRect whole = {0.0f, 0.0f, static_cast<float>(texture->GetWidth()),
                              static_cast<float>(texture->GetHeight())};
    DrawTextureUvPart(texture, Placed(*texture, whole, frame), texture->GetFrameRect(frame), color);
}

void CRenderer::DrawTexturePart(const CTexture* texture, const CFloatRect& destination,
                                const CPixelRect& source, const core::CColor& color)
{
    if (!IsDrawable(texture))
    {
        return;
    }
    // A source with zero width or height stands for the whole of frame 0. The destination is not
    // adjusted for trimming on either path.
    const bool whole = source.m_Width == 0 || source.m_Height == 0;
    DrawTextureUvPart(texture, destination,
                      whole ? texture->GetFrameRect(0) : PixelsToUv(*texture->m_Surface, source), color);
}

void CRenderer::DrawTextureQuadPart(const CTexture* texture, const CQuad& quad, const CUvRect& uv,
                                    const core::CColor& color)
{
    if (!IsDrawable(texture) || !IsVisible(color))
    {
        return;
    }
    // Four triangles around a centre point, so 12 vertices go in where a rectangle needs 6.
    CDrawBuffer<4> buffer;
    BuildQuadVertices(buffer.Data(), quad, uv, ModulateColor(color));
    PushTextured(*texture, buffer.Data(), 12, buffer.Capacity);
}

void CRenderer::DrawTextureQuad(const CTexture* texture, const CQuad& quad, int32_t frame,
                                const core::CColor& color)
{
    if (!IsDrawable(texture))
    {
        return;
    }
    if (!texture->HasTrimmedFrames())
    {
        DrawTextureQuadPart(texture, quad, texture->GetFrameRect(frame), color);
        return;
    }
    // The first corner is the fixed point of the scaling, and the corner opposite it gives the
    // size passed to the placement.
    const core::CVector2 origin = quad[0];
    const CTexture::CPlacement placement =
        texture->GetFramePlacement(std::fabs(quad[2].X - origin.X), std::fabs(quad[2].Y - origin.Y), frame);
    CQuad placed;
    for (size_t i = 0; i < quad.size(); ++i)
    {
        // With origin (10, 10), opposite corner (110, 60), scale 0.5 and offset (4, 6), the
        // opposite corner moves to (64, 41) and the origin to (14, 16).
        placed[i] = {(quad[i].X - origin.X) * placement.m_ScaleX + origin.X + placement.m_OffsetX,
                     (quad[i].Y - origin.Y) * placement.m_ScaleY + origin.Y + placement.m_OffsetY};
    }
    DrawTextureQuadPart(texture, placed, texture->GetFrameRect(frame), color);
}

void CRenderer::DrawTextureTiled(const CTexture* texture, const CFloatRect& destination, int32_t frame,
                                 const core::CColor& color)
{
    if (!IsDrawable(texture))
    {
        return;
    }
    DrawTexturePartTiled(texture, Placed(*texture, destination, frame), texture->GetFrameRect(frame), color);
}

// Unlike DrawTexturePart, an empty source does not mean the whole frame: it yields a zero span,
// which DrawTexturePartTiled rejects, so nothing is drawn.
void CRenderer::DrawTexturePixelPartTiled(const CTexture* texture, const CFloatRect& destination,
                                          const CPixelRect& source, const core::CColor& color)
{
    if (!IsDrawable(texture))
    {
        return;
    }
    DrawTexturePartTiled(texture, destination, PixelsToUv(*texture->m_Surface, source), color);
}

void CRenderer::DrawText(const CFont& font, const char16_t* text, float x, float y,
                         const core::CColor& textColor, const core::CColor& backgroundColor)
{
    // The pointer must be tested first, since building the string view for DrawString reads up to
    // the terminator.
    if (text && *text)
        DrawString(font, text, x, y, textColor, backgroundColor);
}

void CRenderer::DrawString(const CFont& font, std::u16string_view text, float x, float y,
                           const core::CColor& textColor, const core::CColor& backgroundColor)
{
    if (text.empty())
        return;
    const core::CColor none(0, 0, 0, 0);
    // The position is cut to whole pixels toward zero, so 10.7 becomes 10 and -0.5 becomes 0. The
    // box size is fixed and does not follow the text.
    const CTextRect rectangle{int32_t(x), int32_t(y), 1000, 1000};
    m_TextRender->DrawText(*this, m_Context, font, text.data(), uint32_t(text.size()), rectangle, 0,
                           textColor, backgroundColor, none, none, -1, -1);
}

} // namespace vx::graphics
