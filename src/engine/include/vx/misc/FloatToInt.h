#pragma once

#include <cstdint>

namespace vx::misc
{

// The value truncated toward zero and held to the target's range; NaN gives `nanValue`. Every float that
// becomes a coordinate, size or count goes through here: a plain cast of an out-of-range float is undefined.
int32_t SaturateToInt32(float value, int32_t nanValue);
uint32_t SaturateToUInt32(float value, uint32_t nanValue);
int16_t SaturateToInt16(float value, int16_t nanValue);
uint16_t SaturateToUInt16(float value, uint16_t nanValue);

// A sum or difference of data integers, computed in 64 bits, held to the int32 range.
int32_t SaturateToInt32(int64_t value);

} // namespace vx::misc
