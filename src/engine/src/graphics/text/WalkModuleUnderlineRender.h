#pragma once

#include "WalkModule.h"

namespace vx::graphics
{

// One line in the text colour 4 px below the glyph cell of each text line.
class CTextRender::WalkModuleUnderlineRender final : public CTextRender::WalkModule
{
public:
    bool OnLine(const TextLayoutState& state, int32_t line, int32_t lineY, int32_t xOffset,
                int32_t lineWidth) override;
};

// Draws a horizontal line in the text colour across a text line at height h (rectangle space).
void DrawTextLine(const TextLayoutState& state, int32_t xOffset, int32_t lineWidth, float h);

} // namespace vx::graphics
