#pragma once

#include "WalkModule.h"

namespace vx::graphics
{

// The character under a point, else the nearest character middle on the point's line (the first of equals).
class CTextRender::WalkModuleHitTester final : public CTextRender::WalkModule
{
public:
    struct SResult
    {
        int32_t index = -1;
        bool before = false;
        bool upper = false;
    };

    void Start(int32_t x, int32_t y);
    const SResult& GetResult() const { return m_Result; }

    bool OnLine(const TextLayoutState&, int32_t line, int32_t, int32_t, int32_t) override
    {
        m_Line = line;
        return true;
    }
    bool OnGlyph(const TextLayoutState& state, const GlyphItem& item) override;

private:
    static constexpr int32_t NoDistance = 1000000;

    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Line = 0;
    int32_t m_Best = NoDistance;
    SResult m_Result;
};

} // namespace vx::graphics
