#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vx::misc
{

// Decimal text held to int32: leading blanks, an optional sign and the leading digits; a value beyond the
// range reads as its nearest end (4278190080 is 2147483647). Empty when no digit follows the blanks and
// the sign.
std::optional<int32_t> ParseClampedInt32(std::string_view text);

} // namespace vx::misc
