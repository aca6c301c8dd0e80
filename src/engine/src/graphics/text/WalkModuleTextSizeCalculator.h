/*
 * Measures a text by keeping the maximum over the lines of a walk.
 */
#pragma once

#include "WalkModule.h"

#include <algorithm>

namespace vx::graphics
{

// The widest line and the lowest line bottom.
class CTextRender::WalkModuleTextSizeCalculator final : public CTextRender::WalkModule
{
public:
    // OnLine only grows the size, so without a reset a larger text measured earlier would still
    // show in GetResult.
    void Start() { m_Size = {}; }
    const CTextSize& GetResult() const { return m_Size; }

    bool OnLine(const TextLayoutState& state, int32_t line, int32_t lineY, int32_t,
                int32_t lineWidth) override
    {
        m_Size.width = std::max(m_Size.width, lineWidth);
        m_Size.height = std::max(m_Size.height, lineY + state.LineBand(line));
        return true;
    }

private:
    CTextSize m_Size;
};

} // namespace vx::graphics
