#pragma once

#include "WalkModule.h"

namespace vx::graphics
{

// The rectangle of the characters up to the wanted one; stops there.
class CTextRender::WalkModuleCharPosCalculator final : public CTextRender::WalkModule
{
public:
    void Start(int32_t index)
    {
        m_Index = index;
        m_Result = {};
    }
    const CTextRect& GetResult() const { return m_Result; }

    bool OnLine(const TextLayoutState&, int32_t line, int32_t, int32_t, int32_t) override
    {
        m_Line = line;
        return true;
    }
    bool OnGlyph(const TextLayoutState& state, const GlyphItem& item) override;

private:
    int32_t m_Index = 0;
    int32_t m_Line = 0;
    CTextRect m_Result;
};

} // namespace vx::graphics
