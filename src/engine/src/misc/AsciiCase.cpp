/*
 * Compares strings with only the letters A to Z folded, whatever the locale; strings of different
 * lengths are never equal.
 */
#include "vx/misc/AsciiCase.h"

#include <algorithm>

namespace vx::misc
{
namespace
{

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

} // namespace vx::misc
