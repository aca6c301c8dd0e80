#pragma once

#include "WalkModule.h"

namespace vx::graphics
{

// Fills the runs of selected characters of each line in the selection colour; a run never spans lines.
class CTextRender::WalkModuleSelectionRender final : public CTextRender::WalkModule
{
public:
    bool OnBegin(const TextLayoutState& state) override;
    bool OnLine(const TextLayoutState& state, int32_t line, int32_t lineY, int32_t xOffset,
                int32_t lineWidth) override;
    bool OnGlyph(const TextLayoutState& state, const GlyphItem& item) override;
    bool OnEnd(const TextLayoutState& state) override;

private:
    void CloseRun(const TextLayoutState& state);

    bool m_Open = false;
    CTextRect m_Run;
    int32_t m_Line = 0;
};

} // namespace vx::graphics
