/*
 * Builds the triangles for rectangles and free quads, and splits a tiled draw into a grid of
 * cells. A tiling cuts its source into thirds on both axes: the outer thirds are drawn once at the
 * edges and the middle third repeats between them. One CTileAxis plans the columns and another the
 * rows, and each pair of spans becomes a rectangle sent through PushTextured. Sizes that cannot or
 * should not be tiled are either dropped or drawn as one stretched rectangle, and those checks
 * must come before the axes convert their cell counts to int.
 */
#include "vx/graphics/Renderer.h"

#include "DrawBuffer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"

#include <cmath>

namespace vx::graphics
{

namespace
{

// The single-precision value closest to one third.
constexpr float s_Third = 0.33333334f;
// A tiling of more cells than this (a size from data beyond any screen: a 4K screen holds 32,400 cells of
// 16 pixels) is drawn stretched instead: its cells would take minutes to draw, and their count may not even
// fit an int.
constexpr double kMaxTiledCells = 1 << 16;
// Bimedians closer to parallel than this have no usable crossing.
constexpr float s_ParallelTolerance = 0.001f;

CVertex MakeVertex(float x, float y, float u, float v, uint32_t color)
{
    CVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.diffuse = color;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

core::CVector2 Midpoint(const core::CVector2& a, const core::CVector2& b)
{
    return {a.X + (b.X - a.X) * 0.5f, a.Y + (b.Y - a.Y) * 0.5f};
}

// One axis of a tiled draw: the first cell, the whole middle cells, an optional partial middle cell and the
// last cell, laid end to end.
class CTileAxis
{
public:
    struct CSpan
    {
        float m_Size;
        float m_SourceStart;
        float m_SourceEnd;
    };

    // Needs a positive cell and a destination of about three cells or more, which the caller
    // ensures, so the middle count is not negative. For destination 100 and cell 16, floor(68 /
    // 16) gives 4 middle cells, and 100 - 6 * 16 leaves a rest of 4.
    CTileAxis(float destination, float cell, float sourceStart, float sourceEnd)
        : m_Cell(cell), m_Source{sourceStart, sourceStart + (sourceEnd - sourceStart) * s_Third,
                                 sourceStart + (sourceEnd - sourceStart) * 2.0f * s_Third, sourceEnd}
    {
        m_Middle = static_cast<int>(std::floor((destination - 2.0f * cell) / cell));
        m_Rest = destination - static_cast<float>(m_Middle + 2) * cell;
        // A rest under one unit gets no cell of its own, so the row then ends that fraction short
        // of the destination.
        m_HasPartial = m_Rest >= 1.0f;
    }

    int Count() const { return m_Middle + (m_HasPartial ? 3 : 2); }

    // For destination 100 and cell 16 there are 7 spans: index 0 is the first cell, 1 to 4 are
    // whole middle cells, 5 is the partial one and 6 is the last.
    CSpan Span(int index) const
    {
        if (index == 0)
        {
            return {m_Cell, m_Source[0], m_Source[1]};
        }
        if (index == Count() - 1)
        {
            return {m_Cell, m_Source[2], m_Source[3]};
        }
        if (index <= m_Middle)
        {
            return {m_Cell, m_Source[1], m_Source[2]};
        }
        // The source is shortened in the same ratio as the cell, so the partial cell is cut rather
        // than squeezed: a rest of 4 in a cell of 16 shows a quarter of the middle third.
        return {m_Rest, m_Source[1], m_Source[1] + (m_Source[2] - m_Source[1]) * m_Rest / m_Cell};
    }

private:
    float m_Cell;
    float m_Source[4];
    int m_Middle = 0;
    float m_Rest = 0.0f;
    bool m_HasPartial = false;
};

bool IsPositiveFinite(float value)
{
    return std::isfinite(value) && value > 0.0f;
}

} // namespace

// Writes six vertices, so out must have room for them. The uv values are left, top, right and
// bottom.
void CRenderer::BuildRectVertices(CVertex* out, const CFloatRect& destination, const CUvRect& uv,
                                  uint32_t color)
{
    const float left = destination.m_X;
    const float top = destination.m_Y;
    const float right = destination.m_X + destination.m_Width;
    const float bottom = destination.m_Y + destination.m_Height;
    out[0] = MakeVertex(left, top, uv[0], uv[1], color);
    out[1] = MakeVertex(right, top, uv[2], uv[1], color);
    out[2] = MakeVertex(left, bottom, uv[0], uv[3], color);
    // The two triangles share the diagonal from top right to bottom left, and copying its ends
    // keeps both sides identical.
    out[3] = out[2];
    out[4] = out[1];
    out[5] = MakeVertex(right, bottom, uv[2], uv[3], color);
}

// Writes twelve vertices: four triangles that meet where the lines joining the midpoints of
// opposite sides cross. This spreads the texture around a centre instead of folding it along one
// diagonal.
void CRenderer::BuildQuadVertices(CVertex* out, const CQuad& quad, const CUvRect& uv, uint32_t color)
{
    const core::CVector2 m01 = Midpoint(quad[0], quad[1]);
    const core::CVector2 m32 = Midpoint(quad[3], quad[2]);
    const core::CVector2 m03 = Midpoint(quad[0], quad[3]);
    const core::CVector2 m12 = Midpoint(quad[1], quad[2]);
    const core::CVector2 d1 = {m32.X - m01.X, m32.Y - m01.Y};
    const core::CVector2 d2 = {m12.X - m03.X, m12.Y - m03.Y};
    const float cross = d1.X * d2.Y - d1.Y * d2.X;
    // Kept as the centre when the quad is too flat, where dividing by a tiny cross product would
    // throw the point far away.
    core::CVector2 centre = m01;
    if (std::fabs(cross) >= s_ParallelTolerance)
    {
        // Solves m01 + s * d1 = m03 + t * d2 for s. For the square from (0, 0) to (2, 2), cross is
        // -4 and s is 0.5, so the centre is (1, 1).
        const float s = ((m01.Y - m03.Y) * d2.X - (m01.X - m03.X) * d2.Y) / cross;
        centre = {m01.X + s * d1.X, m01.Y + s * d1.Y};
    }

    const CVertex corners[4] = {MakeVertex(quad[0].X, quad[0].Y, uv[0], uv[1], color),
                                MakeVertex(quad[1].X, quad[1].Y, uv[2], uv[1], color),
                                MakeVertex(quad[2].X, quad[2].Y, uv[2], uv[3], color),
                                MakeVertex(quad[3].X, quad[3].Y, uv[0], uv[3], color)};
    const CVertex middle =
        MakeVertex(centre.X, centre.Y, (uv[0] + uv[2]) * 0.5f, (uv[1] + uv[3]) * 0.5f, color);
    // (centre, p0, p3), (centre, p1, p0), (centre, p2, p1), (centre, p3, p2)
    for (int i = 0; i < 4; ++i)
    {
        out[i * 3] = middle;
        out[i * 3 + 1] = corners[i];
        out[i * 3 + 2] = corners[(i + 3) % 4];
    }
}

void CRenderer::DrawTexturePartTiled(const CTexture* texture, const CFloatRect& destination,
                                     const CUvRect& uv, const core::CColor& color)
{
    if (!texture || !texture->m_Surface || !IsVisible(color))
    {
        return;
    }
    const CUvRect base = texture->GetFrameRect(0);
    // Converts the uv span to the texture's units, using frame 0 as the scale: a span of 0.125,
    // with a width of 64 over a frame span of 0.25, gives 32. An empty frame span divides by zero,
    // and the check below catches the result.
    const float sourceWidth = (uv[2] - uv[0]) * texture->GetWidth() / (base[2] - base[0]);
    const float sourceHeight = (uv[3] - uv[1]) * texture->GetHeight() / (base[3] - base[1]);
    // Zero spans, NaN and infinities never reach the cell counts.
    if (!IsPositiveFinite(sourceWidth) || !IsPositiveFinite(sourceHeight) ||
        !std::isfinite(destination.m_Width) || !std::isfinite(destination.m_Height))
    {
        return;
    }
    // Tiling needs a destination at least as large as the source on both axes. Negative
    // destination sizes also end here, as the source size is positive by now. A match on one axis
    // only still tiles.
    if (sourceWidth > destination.m_Width || sourceHeight > destination.m_Height ||
        (sourceWidth == destination.m_Width && sourceHeight == destination.m_Height))
    {
        DrawTextureUvPart(texture, destination, uv, color);
        return;
    }
    const float cellWidth = sourceWidth * s_Third;
    const float cellHeight = sourceHeight * s_Third;
    // A source size near the smallest float can round to zero when cut to a third, and the cell
    // size is a divisor below.
    if (!IsPositiveFinite(cellWidth) || !IsPositiveFinite(cellHeight))
    {
        return;
    }

    // Counted in double so that a huge size cannot overflow. 1920 x 1080 with 16 unit cells gives
    // 120 * 68 = 8160.
    const double cells = std::ceil(std::fabs(static_cast<double>(destination.m_Width)) / cellWidth) *
                         std::ceil(std::fabs(static_cast<double>(destination.m_Height)) / cellHeight);
    if (cells > kMaxTiledCells)
    {
        DrawTextureUvPart(texture, destination, uv, color);
        return;
    }

    const CTileAxis columns(destination.m_Width, cellWidth, uv[0], uv[2]);
    const CTileAxis rows(destination.m_Height, cellHeight, uv[1], uv[3]);
    const uint32_t argb = ModulateColor(color);
    float y = destination.m_Y;
    for (int row = 0; row < rows.Count(); ++row)
    {
        const CTileAxis::CSpan rowSpan = rows.Span(row);
        float x = destination.m_X;
        for (int column = 0; column < columns.Count(); ++column)
        {
            const CTileAxis::CSpan columnSpan = columns.Span(column);
            // Filled afresh for each cell, because PushTextured transforms and clips the vertices
            // in place.
            CDrawBuffer<2> buffer;
            BuildRectVertices(buffer.Data(), {x, y, columnSpan.m_Size, rowSpan.m_Size},
                              {columnSpan.m_SourceStart, rowSpan.m_SourceStart, columnSpan.m_SourceEnd,
                               rowSpan.m_SourceEnd},
                              argb);
            PushTextured(*texture, buffer.Data(), 6, buffer.Capacity);
            // Advancing by the span's own size keeps the cells touching, including the one after a
            // partial cell.
            x += columnSpan.m_Size;
        }
        y += rowSpan.m_Size;
    }
}

} // namespace vx::graphics
