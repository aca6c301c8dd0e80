/*
 * Keeps the stacks of drawing state (transform, colour, blending, shader, mask and clip) and turns
 * vertices into clipped pixel positions. Each stack has its own index, so one kind of state can be
 * pushed alone or all of them together through PushState and PopState. IntersectClip narrows the
 * current clip in pixel space, and TransformAndClip later brings vertices into that same space and
 * cuts them against it. Simple rectangles are settled by a quick test, and the rest goes through
 * ConvexClip triangle by triangle. Pushes and pops must pair up, since an index is all that marks
 * the current entry.
 */
#include "vx/graphics/RenderContext.h"

#include "vx/graphics/shaders/Shader.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include <algorithm>
#include <cmath>

namespace vx::graphics
{
namespace
{

constexpr float s_Near = 0.5f; // pixels

CClipPoint Transformed(const core::CMatrix3& m, const CClipPoint& p)
{
    CClipPoint out;
    m.TransformPoint(p.x, p.y, out.x, out.y);
    return out;
}

// The texture coordinates of a point of a triangle's plane, from the triangle's corners.
class CTexturePlane
{
public:
    // Keeps only the pointer, so the three corners must outlive this object and stay unchanged
    // while At is used.
    explicit CTexturePlane(const CVertex* corners) : m_C(corners)
    {
        // Twice the signed area of the triangle: corners (0,0), (10,0), (0,10) give 100.
        m_Det = (m_C[1].x - m_C[0].x) * (m_C[2].y - m_C[0].y) - (m_C[2].x - m_C[0].x) * (m_C[1].y - m_C[0].y);
    }

    void At(const CClipPoint& p, CVertex& out) const
    {
        // A triangle without area has no plane to solve for, and dividing by m_Det would blow up,
        // so the first corner's coordinates stand for every point.
        if (std::fabs(m_Det) < 1e-12f)
        {
            out.u = m_C[0].u;
            out.v = m_C[0].v;
            return;
        }
        const float dx = p.x - m_C[0].x;
        const float dy = p.y - m_C[0].y;
        // l1 and l2 are the weights of corners 1 and 2. With corners (0,0), (10,0), (0,10), the
        // point (5,0) gives l1 = 50 / 100 = 0.5 and l2 = 0, halfway from corner 0 to corner 1.
        const float l1 = (dx * (m_C[2].y - m_C[0].y) - dy * (m_C[2].x - m_C[0].x)) / m_Det;
        const float l2 = (dy * (m_C[1].x - m_C[0].x) - dx * (m_C[1].y - m_C[0].y)) / m_Det;
        // The clamp also cuts coordinates that lay outside 0..1 on purpose, so a repeating texture
        // does not survive clipping.
        out.u = std::clamp(m_C[0].u + l1 * (m_C[1].u - m_C[0].u) + l2 * (m_C[2].u - m_C[0].u), 0.0f, 1.0f);
        out.v = std::clamp(m_C[0].v + l1 * (m_C[1].v - m_C[0].v) + l2 * (m_C[2].v - m_C[0].v), 0.0f, 1.0f);
    }

private:
    const CVertex* m_C;
    float m_Det;
};

CVertex FromTemplate(const CVertex& templ, const CClipPoint& p)
{
    CVertex out = templ;
    out.x = p.x;
    out.y = p.y;
    return out;
}

} // namespace

CRenderContext::CRenderContext()
{
    Reset();
}

// Only entry 0 of most stacks needs a value, because Push overwrites a higher entry before it
// becomes current.
void CRenderContext::Reset()
{
    m_TransformIndex = m_ColorIndex = m_BlendIndex = m_AlphaBlendIndex = m_ShaderIndex = m_MaskIndex = 0;
    // -1 means no clip at all, and everything is drawn. A clip that exists but has no points means
    // the opposite: nothing is drawn.
    m_ClipIndex = -1;
    m_Transforms[0].SetIdentity();
    m_Colors[0] = core::CColor(255, 255, 255, 255);
    m_BlendModes[0] = BlendNormal;
    m_AlphaBlendModes[0] = AlphaBlendAdditive;
    // Shaders are shared pointers, so stale entries at any level would keep their shaders alive.
    for (std::shared_ptr<CShader>& shader : m_Shaders)
    {
        shader.reset();
    }
    m_Masks[0] = CMask{};
}

// The new top starts as a copy of the old one, so changes build on the outer state and vanish with
// the pop. On a full stack the index stays put, which keeps it inside the array.
template <typename T> void CRenderContext::Push(T* stack, int32_t& index)
{
    VX_ASSERT_MSG(index + 1 < StackSize, u"render state stack full (%i entries)", StackSize);
    if (index + 1 < StackSize)
    {
        stack[index + 1] = stack[index];
        ++index;
    }
}

void CRenderContext::Pop(int32_t& index)
{
    VX_ASSERT_MSG(index > 0, u"render state stack popped below its first entry");
    if (index > 0)
    {
        --index;
    }
}

void CRenderContext::PushState()
{
    Push(m_Transforms, m_TransformIndex);
    Push(m_Colors, m_ColorIndex);
    // With no clip there is nothing to copy. If a clip is then set inside this level it lands at
    // index 0, and PopState steps back to -1.
    if (m_ClipIndex != -1)
    {
        Push(m_Clips, m_ClipIndex);
    }
    Push(m_BlendModes, m_BlendIndex);
    Push(m_AlphaBlendModes, m_AlphaBlendIndex);
    Push(m_Shaders, m_ShaderIndex);
    Push(m_Masks, m_MaskIndex);
}

void CRenderContext::PopState()
{
    Pop(m_TransformIndex);
    Pop(m_ColorIndex);
    if (m_ClipIndex != -1)
    {
        --m_ClipIndex; // from the first clip back to no clip
    }
    Pop(m_BlendIndex);
    Pop(m_AlphaBlendIndex);
    Pop(m_ShaderIndex);
    Pop(m_MaskIndex);
}

void CRenderContext::PushShader()
{
    Push(m_Shaders, m_ShaderIndex);
}

void CRenderContext::PopShader()
{
    Pop(m_ShaderIndex);
}

void CRenderContext::PushTransform()
{
    Push(m_Transforms, m_TransformIndex);
}
void CRenderContext::PopTransform()
{
    Pop(m_TransformIndex);
}
void CRenderContext::PushColor()
{
    Push(m_Colors, m_ColorIndex);
}
void CRenderContext::PopColor()
{
    Pop(m_ColorIndex);
}
void CRenderContext::PushBlendMode()
{
    Push(m_BlendModes, m_BlendIndex);
}
void CRenderContext::PopBlendMode()
{
    Pop(m_BlendIndex);
}

// The new matrix goes on the left, so it acts on points before the transform already in place.
// Swapping the operands would apply a child's offset after its parent's scale.
void CRenderContext::MultiplyTransform(const core::CMatrix3& m)
{
    m_Transforms[m_TransformIndex] = m * m_Transforms[m_TransformIndex];
}

// May return null. Device objects are requested on every fetch, so a shader is asked to create
// them before the caller uses it.
std::shared_ptr<CShader> CRenderContext::GetShader() const
{
    std::shared_ptr<CShader> shader = m_Shaders[m_ShaderIndex];
    if (shader)
    {
        shader->CreateDeviceObjects();
    }
    return shader;
}

void CRenderContext::IntersectClip(const CClipPoint& p0, const CClipPoint& p1, const CClipPoint& p2,
                                   const CClipPoint& p3)
{
    // Corners are stored in pixels, so later changes to the transform stack do not move a clip
    // already set.
    const core::CMatrix3 m = GetTransform() * m_ScreenMatrix;
    CClipPolygon quad;
    for (const CClipPoint& p : {p0, p1, p2, p3})
    {
        quad.Append(Transformed(m, p));
    }
    if (m_ClipIndex == -1)
    {
        m_ClipIndex = 0;
        m_Clips[0] = quad;
        return;
    }
    CClipPolygon& clip = m_Clips[m_ClipIndex];
    // An empty clip can only stay empty, and ConvexClip needs at least three clip points.
    if (clip.m_Last == -1)
    {
        return;
    }
    // A quad that matches the current one corner by corner to within half a pixel replaces it.
    // This spares cutting along nearly coincident edges, which could add sliver points. Corners
    // are compared by index, so the same quad listed from another corner takes the full path.
    if (clip.Count() == 4)
    {
        bool same = true;
        for (int i = 0; i < 4; ++i)
        {
            same = same && std::fabs(clip.m_Points[i].x - quad.m_Points[i].x) < s_Near &&
                   std::fabs(clip.m_Points[i].y - quad.m_Points[i].y) < s_Near;
        }
        if (same)
        {
            clip = quad;
            return;
        }
    }
    CClipWorkPolygon result;
    ConvexClip(clip, quad.m_Points, quad.Count(), result);
    // Checked before the clip is touched: an oversized result leaves the old, larger clip in force
    // rather than a truncated one. The warning is logged once per context.
    if (result.Count() > CClipPolygon::Capacity)
    {
        if (!m_ClipOverflowLogged)
        {
            VX_LOG("graphics", misc::LogWarning, "Clip polygon of %d points exceeds %d points, clip kept",
                   result.Count(), CClipPolygon::Capacity);
            m_ClipOverflowLogged = true;
        }
        return;
    }
    // The clip could not be cleared earlier, since ConvexClip reads it. Fewer than three points
    // enclose no area, so the clip then stays empty and hides everything.
    clip.Clear();
    if (result.Count() >= 3)
    {
        for (int i = 0; i < result.Count(); ++i)
        {
            clip.Append(result.m_Points[i]);
        }
    }
}

void CRenderContext::TransformAndClip(const core::CMatrix3& toPixels, CVertex* vertices, uint32_t& count,
                                      bool skipClipping, uint32_t capacity)
{
    const core::CMatrix3 m = toPixels; // a copy, which writing the vertices cannot change
    for (uint32_t i = 0; i < count; ++i)
    {
        CVertex& v = vertices[i];
        // Both inputs are saved first, because v.x is overwritten before v.y is worked out from
        // it.
        const float x = v.x;
        const float y = v.y;
        v.x = x * m.m[0] + y * m.m[3] + m.m[6];
        v.y = x * m.m[1] + y * m.m[4] + m.m[7];
    }
    if (!skipClipping)
    {
        ClipTriangles(vertices, count, capacity);
    }
    // Direct3D 9 puts pixel centres on whole coordinates, hence the half-pixel shift. It comes
    // after clipping because the clip polygon is not shifted.
    for (uint32_t i = 0; i < count; ++i)
    {
        vertices[i].x -= 0.5f;
        vertices[i].y -= 0.5f;
    }
}

// True when the clip is an axis-aligned rectangle that decides alone: everything stays (dropAll false) or
// everything goes (dropAll true). False sends the vertices through the polygon clipper.
bool CRenderContext::ClipRectangleFastPath(const CVertex* vertices, uint32_t count, bool& dropAll) const
{
    const CClipPolygon& clip = GetClip();
    const CClipPoint* p = clip.m_Points;
    // Expects the first edge to be horizontal: p0-p1 and p2-p3 level, p1-p2 and p3-p0 upright. A
    // rotated rectangle, or one listed from a vertical edge, goes to the polygon clipper.
    if (clip.Count() != 4 || std::fabs(p[0].y - p[1].y) >= s_Near || std::fabs(p[2].y - p[3].y) >= s_Near ||
        std::fabs(p[0].x - p[3].x) >= s_Near || std::fabs(p[1].x - p[2].x) >= s_Near)
    {
        return false;
    }
    const float minX = std::min(p[0].x, p[1].x);
    const float maxX = std::max(p[0].x, p[1].x);
    const float minY = std::min(p[0].y, p[2].y);
    const float maxY = std::max(p[0].y, p[2].y);
    dropAll = true;
    if (maxX - minX < s_Near || maxY - minY < s_Near)
    {
        return true;
    }
    // Each flag must hold for all vertices together. With a clip spanning x 0..100, vertices at x
    // = -5, -2 and 0 keep left true and are dropped, while -5, -2 and 3 need real clipping.
    bool inside = true;
    bool left = true;
    bool right = true;
    bool above = true;
    bool below = true;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float x = vertices[i].x;
        const float y = vertices[i].y;
        inside = inside && minX <= x && x <= maxX && minY <= y && y <= maxY;
        left = left && x <= minX;
        right = right && x >= maxX;
        above = above && y <= minY;
        below = below && y >= maxY;
    }
    // Tested before the outside flags, so a flat shape lying exactly on the border is kept.
    if (inside)
    {
        dropAll = false;
        return true;
    }
    return left || right || above || below;
}

// Writes without a bounds check, so out needs room for MaxClippedVerticesPerTriangle vertices.
// Fields other than position and texture coordinates come from templ.
uint32_t CRenderContext::ClipOneTriangle(const CVertex* triangle, const CVertex& templ, CVertex* out)
{
    const CClipPoint corners[3] = {
        {triangle[0].x, triangle[0].y}, {triangle[1].x, triangle[1].y}, {triangle[2].x, triangle[2].y}};
    CClipWorkPolygon polygon;
    ConvexClip(GetClip(), corners, 3, polygon);
    if (polygon.Count() < 3)
    {
        return 0;
    }
    const CTexturePlane plane(triangle);
    uint32_t written = 0;
    // The convex remainder is split into a fan around point 0: five points give triangles 0-1-2,
    // 0-2-3 and 0-3-4, nine vertices in all.
    for (int i = 1; i + 1 < polygon.Count(); ++i)
    {
        for (const int k : {0, i, i + 1})
        {
            out[written] = FromTemplate(templ, polygon.m_Points[k]);
            plane.At(polygon.m_Points[k], out[written]);
            ++written;
        }
    }
    return written;
}

// A line is clipped as the degenerate triangle (a, b, b) and comes back as the two ends of what is left,
// so a line list stays aligned.
uint32_t CRenderContext::ClipOneLine(const CVertex* line, CVertex* out)
{
    const CClipPoint corners[3] = {{line[0].x, line[0].y}, {line[1].x, line[1].y}, {line[1].x, line[1].y}};
    CClipWorkPolygon polygon;
    ConvexClip(GetClip(), corners, 3, polygon);
    if (polygon.Count() < 2)
    {
        return 0;
    }
    const float dx = line[1].x - line[0].x;
    const float dy = line[1].y - line[0].y;
    const float length2 = dx * dx + dy * dy;
    const auto along = [&](const CClipPoint& p)
    { return length2 > 0 ? ((p.x - line[0].x) * dx + (p.y - line[0].y) * dy) / length2 : 0.0f; };
    // The clipper may return the ends repeated and in any order, so the points are projected onto
    // the line and the extremes taken. For (0,0)-(10,0) cut at x = 4, t runs from 0.4 to 1. A line
    // of no length gives 0 for both.
    float tMin = along(polygon.m_Points[0]);
    float tMax = tMin;
    for (int i = 1; i < polygon.Count(); ++i)
    {
        tMin = std::min(tMin, along(polygon.m_Points[i]));
        tMax = std::max(tMax, along(polygon.m_Points[i]));
    }
    tMin = std::clamp(tMin, 0.0f, 1.0f);
    tMax = std::clamp(tMax, 0.0f, 1.0f);
    uint32_t written = 0;
    for (const float t : {tMin, tMax})
    {
        CVertex v = line[0];
        v.x = line[0].x + dx * t;
        v.y = line[0].y + dy * t;
        v.u = line[0].u + (line[1].u - line[0].u) * t;
        v.v = line[0].v + (line[1].v - line[0].v) * t;
        out[written++] = v;
    }
    return written;
}

void CRenderContext::ClipTriangles(CVertex* vertices, uint32_t& count, uint32_t capacity)
{
    if (m_ClipIndex == -1)
    {
        return;
    }
    if (GetClip().Count() < 3)
    {
        count = 0;
        return;
    }
    if (count < 2)
    {
        return;
    }
    bool dropAll = false;
    if (ClipRectangleFastPath(vertices, count, dropAll))
    {
        if (dropAll)
        {
            count = 0;
        }
        return;
    }
    if (count == 2)
    {
        CVertex line[2];
        count = std::min(ClipOneLine(vertices, line), capacity);
        std::copy(line, line + count, vertices);
        return;
    }
    const uint32_t triangles = count / 3;
    // Room for the worst case is made before the loop, as ClipOneTriangle writes straight into
    // this buffer. It is kept between calls and only grows here.
    const size_t needed = static_cast<size_t>(triangles) * MaxClippedVerticesPerTriangle;
    if (m_ClipOutput.size() < needed)
    {
        m_ClipOutput.resize(needed);
    }
    // One template serves the whole list, copied before the results replace the vertices.
    const CVertex templ = vertices[0];
    uint32_t written = 0;
    bool dropped = false;
    for (uint32_t k = 0; k < triangles; ++k)
    {
        CVertex* out = m_ClipOutput.data() + written;
        const uint32_t produced = ClipOneTriangle(vertices + 3 * k, templ, out);
        // A triangle's pieces go in whole or not at all. After a drop, written stays put, so a
        // later triangle with fewer pieces may still fit: at capacity 12 with 6 written, 9 more
        // are dropped but 3 are taken.
        if (written + produced > capacity)
        {
            dropped = true;
            continue;
        }
        written += produced;
    }
    if (dropped && !m_OutputOverflowLogged)
    {
        VX_LOG("graphics", misc::LogWarning, "Clipped triangles exceed the vertex buffer of %u, dropped",
               capacity);
        m_OutputOverflowLogged = true;
    }
    std::copy(m_ClipOutput.begin(), m_ClipOutput.begin() + written, vertices);
    count = written;
}

} // namespace vx::graphics
