#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vx::res
{

// Answers the text of a string id; never null.
using StringLookup = std::function<const char16_t*(int32_t)>;

// Copies `text` with every "$<digits>" replaced by the looked-up string of that number (32-bit wrap,
// inserted texts are not expanded again); "$$" gives "$", and "$" followed by no digit, or by a number
// that is 0, stays "$". The character that ends a number is copied by the same rules.
std::u16string ExpandStringReferences(std::u16string_view text, const StringLookup& lookup);

} // namespace vx::res
