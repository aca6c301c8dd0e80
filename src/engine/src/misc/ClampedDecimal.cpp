/*
 * Parses a leading decimal integer, after optional blanks and one sign, and clamps it to the int32
 * range; text after the digits is ignored, and a missing digit gives nullopt.
 */
#include "vx/misc/ClampedDecimal.h"

#include <algorithm>
#include <limits>

namespace vx::misc
{
namespace
{

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<int32_t> ParseClampedInt32(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    if (at == text.size() || !IsDigit(text[at]))
        return std::nullopt;
    // The magnitude saturates one past int32's largest value, which is the magnitude of its smallest.
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    // Clamping at each digit keeps the 64-bit product from overflowing however long the number is:
    // 2147483650 is held at 2147483648, which returns 2147483647, or -2147483648 after a minus.
    for (; at < text.size() && IsDigit(text[at]); ++at)
        magnitude = std::min(limit, magnitude * 10 + (text[at] - '0'));
    return static_cast<int32_t>(negative ? -magnitude : std::min(magnitude, limit - 1));
}

} // namespace vx::misc
