#pragma once

#include "vx/core/Vector2.h"

#include <cstdint>

namespace game
{

// A number from [from, to) drawn with the engine's generator: from + (a draw of 0 to 32767) modulo the
// width of the range, so a range wider than 32768 reaches only its first 32768 numbers. from itself when
// the range is empty, and after the assertion when from > to.
int RandomRange(int from, int to);

// The number held to the range of int.
int ClampToInt(int64_t value);

struct SDirection
{
    vx::core::CVector2 m_Delta; // to - from
    float m_Length = 0;
};

// The way from one point to another and its length.
SDirection DirectionTo(const vx::core::CVector2& from, const vx::core::CVector2& to);

} // namespace game
