#pragma once

#include "vx/core/Color.h"
#include "vx/graphics/TextRect.h"

#include <cstdint>

namespace vx::graphics
{

class CFont;
class CRenderer;
class CRenderContext;

// The record of one text renderer call, filled by the entry operation and read by the walk modules.
struct TextLayoutState
{
    CRenderer* renderer = nullptr;     // drawing only
    CRenderContext* context = nullptr; // drawing only
    const CFont* font = nullptr;
    const char16_t* text = nullptr;
    uint32_t length = 0; // UTF-16 units
    CTextRect rectangle; // for a scaled font, the layout rectangle at the origin
    uint32_t flags = 0;  // validated
    core::CColor textColor;
    core::CColor backgroundColor; // all 0: no background
    core::CColor selectedTextColor;
    core::CColor selectionColor; // all 0: no selection drawn
    int32_t selectionFirst = -1;
    int32_t selectionLast = -1;
    int32_t lineHeight = 0; // padding top + pixel height + padding bottom

    // Line 0 of a layout with the first line trimmed.
    bool IsTrimmed(int32_t line) const;
    // The line height, less the baseline offset on a trimmed first line.
    int32_t LineBand(int32_t line) const;
};

} // namespace vx::graphics
