/*
 * Parses a leading signed decimal number, stopping at the first other character; no digits give 0.
 */
#include "vx/res/DecimalText.h"

namespace vx::res
{

int32_t ParseDecimalInt32(std::string_view text)
{
    size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        at = 1;
    uint32_t value = 0;
    for (; at < text.size() && IsDecimalDigit(text[at]); ++at)
        value = AppendDecimalDigit(value, text[at]);
    // Unsigned negation avoids signed overflow for -2147483648.
    return static_cast<int32_t>(negative ? 0u - value : value);
}

} // namespace vx::res
