#include "vx/graphics/TextLayoutState.h"

#include "vx/graphics/Font.h"
#include "vx/graphics/TextFlags.h"

namespace vx::graphics
{

bool TextLayoutState::IsTrimmed(int32_t line) const
{
    return line == 0 && (flags & TextFlags::FirstLineTrimmed) != 0;
}

int32_t TextLayoutState::LineBand(int32_t line) const
{
    // Height 20 and offset 4 give 16 when trimmed.
    return IsTrimmed(line) ? lineHeight - font->m_BaselineOffset : lineHeight;
}

} // namespace vx::graphics
