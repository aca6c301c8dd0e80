#pragma once

#include <cstdint>
#include <string_view>

namespace vx::res
{

// The number of attribute and reference texts: an optional sign and the leading decimal digits, 0 when
// there are none; the value wraps at 32 bits (value * 10 + digit).
int32_t ParseDecimalInt32(std::string_view text);

// Adds one decimal digit to a running value with the same 32-bit wrap-around.
constexpr uint32_t AppendDecimalDigit(uint32_t value, char digit)
{
    return value * 10u + static_cast<uint32_t>(digit - '0');
}

constexpr bool IsDecimalDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}

} // namespace vx::res
