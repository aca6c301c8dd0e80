#pragma once

#include <cstdint>
#include <string_view>

namespace qe::scripts
{

// Numbers of command parameters, read locale-free from the longest numeric prefix (leading spaces and a '+'
// skipped); a text that starts with no number reads as 0.

// A decimal number; NaN reads as 0, infinities and overflows keep their sign.
double ReadNumber(std::string_view text);
// A time in whole milliseconds: the number truncated and held to 0 ... 2,147,483,647.
int32_t ReadTimeMs(std::string_view text);
// A decimal integer held to the int32 range.
int32_t ReadInteger(std::string_view text);

// Whether the whole text, up to blanks that end it, is what the reader above reads: IsNumber refuses
// "inf" and "nan", IsInteger a fraction or an exponent. Out-of-range values count.
bool IsNumber(std::string_view text);
bool IsInteger(std::string_view text);

} // namespace qe::scripts
