#pragma once

#include "WalkModule.h"

namespace vx::graphics
{

// One line in the text colour through each text line.
class CTextRender::WalkModuleStrikethroughRender final : public CTextRender::WalkModule
{
public:
    bool OnLine(const TextLayoutState& state, int32_t line, int32_t lineY, int32_t xOffset,
                int32_t lineWidth) override;
};

} // namespace vx::graphics
