#include "vx/misc/FloatToInt.h"

#include <cmath>
#include <limits>

namespace vx::misc
{
namespace
{

// Every bound here is a power of two or zero, so `hi` is exact as a float; every float strictly between
// the two limits truncates into the range.
template <typename T>
T Saturate(float value, T nanValue)
{
    constexpr float Lo = static_cast<float>(std::numeric_limits<T>::min());
    constexpr float Hi = static_cast<float>(std::numeric_limits<T>::max()) + 1.0f;
    if (std::isnan(value))
        return nanValue;
    if (value >= Hi)
        return std::numeric_limits<T>::max();
    if (value <= Lo)
        return std::numeric_limits<T>::min();
    return static_cast<T>(value);
}

} // namespace

int32_t SaturateToInt32(float value, int32_t nanValue)
{
    return Saturate<int32_t>(value, nanValue);
}

uint32_t SaturateToUInt32(float value, uint32_t nanValue)
{
    return Saturate<uint32_t>(value, nanValue);
}

int16_t SaturateToInt16(float value, int16_t nanValue)
{
    return Saturate<int16_t>(value, nanValue);
}

uint16_t SaturateToUInt16(float value, uint16_t nanValue)
{
    return Saturate<uint16_t>(value, nanValue);
}

int32_t SaturateToInt32(int64_t value)
{
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace vx::misc
