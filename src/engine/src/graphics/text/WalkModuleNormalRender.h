#pragma once

#include "WalkModule.h"
#include "vx/graphics/Vertex.h"

#include <vector>

namespace vx::graphics
{

class CSurface;
struct FontGlyph;

// Fills line backgrounds while walking, collects the glyph quads and submits them at the end.
class CTextRender::WalkModuleNormalRender final : public CTextRender::WalkModule
{
public:
    bool OnBegin(const TextLayoutState& state) override;
    bool OnLine(const TextLayoutState& state, int32_t line, int32_t lineY, int32_t xOffset,
                int32_t lineWidth) override;
    bool OnGlyph(const TextLayoutState& state, const GlyphItem& item) override;
    bool OnEnd(const TextLayoutState& state) override;

private:
    // A glyph's image at its place in the rectangle's pixels; the vertices are built when it is submitted.
    struct SQuad
    {
        int32_t left;
        int32_t top;
        uint32_t color;
        const FontGlyph* glyph;
        CSurface* surface;
    };

    // The two triangles of a queued glyph, in the rectangle's pixels.
    static void BuildVertices(const SQuad& quad, CVertex* out);

    std::vector<SQuad> m_Queue;          // keeps its capacity from call to call
    CSurface* m_UsableSurface = nullptr; // the surface last found with a device texture in this walk
    uint32_t m_NormalColor = 0;
    uint32_t m_SelectedColor = 0;
    int32_t m_Line = 0;
};

} // namespace vx::graphics
