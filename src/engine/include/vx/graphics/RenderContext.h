#pragma once

#include "vx/core/Color.h"
#include "vx/core/Matrix3.h"
#include "vx/graphics/BlendMode.h"
#include "vx/graphics/ClipPolygon.h"
#include "vx/graphics/Vertex.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vx::graphics
{

class CShader;
class CSurface;

// The drawing state of a renderer as seven parallel stacks of 32 entries (transform, colour, clip, blend
// mode, alpha-blend mode, shader, mask), the screen matrix from the virtual screen to back-buffer pixels,
// and the transform and clip of every draw's vertices.
class CRenderContext
{
public:
    static constexpr int StackSize = 32;
    // Vertices one clipped input triangle can become: a fan over up to 35 points.
    static constexpr uint32_t MaxClippedVerticesPerTriangle = (CClipPolygon::Capacity + 1) * 3;

    struct CMask
    {
        uint32_t m_Word = 0;
        CSurface* m_Surface = nullptr; // not owned; null = no mask
        int32_t m_Value = -1;
    };

    CRenderContext();

    // One entry per stack: identity, opaque white, no clip, BlendNormal, AlphaBlendAdditive, no shader,
    // no mask. The screen matrix stays.
    void Reset();
    // Every stack gets a copy of its top (the clip stack only when a clip is set). A full stack refuses
    // with an assertion and keeps its index; so does an empty one on pop.
    void PushState();
    void PopState();
    void PushTransform();
    void PopTransform();
    void PushColor();
    void PopColor();
    void PushBlendMode();
    void PopBlendMode();
    void PushShader();
    void PopShader();

    // top := m x top (m acts first).
    void MultiplyTransform(const core::CMatrix3& m);
    void SetTransform(const core::CMatrix3& m) { m_Transforms[m_TransformIndex] = m; }
    const core::CMatrix3& GetTransform() const { return m_Transforms[m_TransformIndex]; }
    void SetColor(const core::CColor& color) { m_Colors[m_ColorIndex] = color; }
    const core::CColor& GetColor() const { return m_Colors[m_ColorIndex]; }
    void SetBlendMode(BlendMode mode) { m_BlendModes[m_BlendIndex] = mode; }
    BlendMode GetBlendMode() const { return m_BlendModes[m_BlendIndex]; }
    void SetAlphaBlendMode(AlphaBlendMode mode) { m_AlphaBlendModes[m_AlphaBlendIndex] = mode; }
    AlphaBlendMode GetAlphaBlendMode() const { return m_AlphaBlendModes[m_AlphaBlendIndex]; }
    void SetShader(std::shared_ptr<CShader> shader) { m_Shaders[m_ShaderIndex] = std::move(shader); }
    // A copy of the top; a shader gets its missing device objects first.
    std::shared_ptr<CShader> GetShader() const;
    CMask& GetMask() { return m_Masks[m_MaskIndex]; }
    CSurface* GetMaskSurface() const { return m_Masks[m_MaskIndex].m_Surface; }
    void SetScreenMatrix(const core::CMatrix3& m) { m_ScreenMatrix = m; }
    const core::CMatrix3& GetScreenMatrix() const { return m_ScreenMatrix; }

    // Narrows the clip to a quad given in the top transform's local coordinates.
    void IntersectClip(const CClipPoint& p0, const CClipPoint& p1, const CClipPoint& p2,
                       const CClipPoint& p3);
    bool HasClip() const { return m_ClipIndex >= 0; }
    const CClipPolygon& GetClip() const { return m_Clips[m_ClipIndex]; }

    // The top transform followed by the screen matrix: local coordinates to back-buffer pixels.
    core::CMatrix3 GetPixelTransform() const { return GetTransform() * m_ScreenMatrix; }
    // Transforms to pixels, clips unless told not to, and moves every vertex by (-0.5, -0.5). count is in
    // and out; capacity is the buffer's size in vertices, never written past.
    void TransformAndClip(CVertex* vertices, uint32_t& count, bool skipClipping, uint32_t capacity)
    {
        TransformAndClip(GetPixelTransform(), vertices, count, skipClipping, capacity);
    }
    // The same with the pixel transform given, for a run of draws under one transform.
    void TransformAndClip(const core::CMatrix3& toPixels, CVertex* vertices, uint32_t& count, bool skipClipping,
                          uint32_t capacity);
    // Clips the triangles (or one line) against the clip polygon, in place.
    void ClipTriangles(CVertex* vertices, uint32_t& count, uint32_t capacity);

    // The intersection of two convex polygons; clip needs at least 3 points.
    static void ConvexClip(const CClipPolygon& clip, const CClipPoint* subject, int subjectCount,
                           CClipWorkPolygon& result);
    static void ClipPolygonByEdges(const CClipEdgeList& edges, const CClipPoint* subject, int subjectCount,
                                   CClipWorkPolygon& result);
    // The part of `in` on the positive side of a·x + b·y + c = 0, into out; in becomes empty.
    static void ClipPolygonByLine(float a, float b, float c, CClipWorkPolygon& in, CClipWorkPolygon& out);

private:
    template <typename T> void Push(T* stack, int32_t& index);
    void Pop(int32_t& index);
    bool ClipRectangleFastPath(const CVertex* vertices, uint32_t count, bool& dropAll) const;
    uint32_t ClipOneTriangle(const CVertex* triangle, const CVertex& templ, CVertex* out);
    uint32_t ClipOneLine(const CVertex* line, CVertex* out);

    core::CMatrix3 m_Transforms[StackSize];
    int32_t m_TransformIndex = -1;
    core::CColor m_Colors[StackSize];
    int32_t m_ColorIndex = -1;
    CClipPolygon m_Clips[StackSize];
    int32_t m_ClipIndex = -1;
    BlendMode m_BlendModes[StackSize];
    int32_t m_BlendIndex = -1;
    AlphaBlendMode m_AlphaBlendModes[StackSize];
    int32_t m_AlphaBlendIndex = -1;
    std::shared_ptr<CShader> m_Shaders[StackSize];
    int32_t m_ShaderIndex = -1;
    CMask m_Masks[StackSize];
    int32_t m_MaskIndex = -1;
    core::CMatrix3 m_ScreenMatrix;

    std::vector<CVertex> m_ClipOutput; // grows to the largest clip seen, then stays
    bool m_ClipOverflowLogged = false;
    bool m_OutputOverflowLogged = false;
};

} // namespace vx::graphics
