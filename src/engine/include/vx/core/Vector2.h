/*
 * A float pair that starts at zero.
 */
#pragma once

namespace vx::core
{

struct CVector2
{
    float X = 0.0f;
    float Y = 0.0f;

    // Compares exactly, without tolerance; a NaN member makes even a self-comparison false.
    bool operator==(const CVector2&) const = default;
};

} // namespace vx::core
