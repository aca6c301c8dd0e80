#include "vx/misc/FloatToInt.h"

#include <cmath>
#include <limits>

namespace vx::misc
{

int32_t SaturateToInt32(float value, int32_t nanValue)
{
    // -2^31 and 2^31 are exact floats; every float strictly between them truncates into the range.
    constexpr float Limit = 2147483648.0f;
    if (std::isnan(value))
        return nanValue;
    if (value >= Limit)
        return std::numeric_limits<int32_t>::max();
    if (value <= -Limit)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace vx::misc
