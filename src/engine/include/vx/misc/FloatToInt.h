#pragma once

#include <cstdint>

namespace vx::misc
{

// The value truncated toward zero and held to the int32 range; NaN gives `nanValue`. Every float that
// becomes a coordinate, size or count goes through here: a plain cast of an out-of-range float is undefined.
int32_t SaturateToInt32(float value, int32_t nanValue);

} // namespace vx::misc
