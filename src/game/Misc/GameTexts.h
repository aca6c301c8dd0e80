#pragma once

#include <string>
#include <string_view>

namespace game
{

// "mm:ss" of a duration in seconds (zero or more): the minutes in at least two digits, so 6000 gives
// "100:00".
std::u16string FormatTime(int seconds);

// n in decimal.
std::u16string ToWString(int n);

// A text of the string tables with one number in it. The texts come from files, so they are never used as
// printf formats: the first "%d" or "%i", with its flags and width, takes n; "%%" gives "%"; every other
// '%' is copied as it is.
std::u16string FormatNumberText(std::u16string_view text, int n);

} // namespace game
