#pragma once

namespace vx::graphics
{

// The whitespace of line breaking and justification, independent of the C locale: U+0009-000D, U+0020,
// U+1680, U+2000-2006, U+2008-200A, U+2028, U+2029, U+205F and U+3000. No-break spaces are not whitespace.
constexpr bool IsTextWhitespace(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x1680 || (c >= 0x2000 && c <= 0x2006) ||
           (c >= 0x2008 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x205F || c == 0x3000;
}

} // namespace vx::graphics
