#pragma once

#include "WalkModule.h"
#include "vx/graphics/Vertex.h"

#include <vector>

namespace vx::graphics
{

class CSurface;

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
    struct SQuad
    {
        CVertex vertices[6];
        CSurface* surface;
    };

    std::vector<SQuad> m_Queue; // keeps its capacity from call to call
    uint32_t m_NormalColor = 0;
    uint32_t m_SelectedColor = 0;
    int32_t m_Line = 0;
};

} // namespace vx::graphics
