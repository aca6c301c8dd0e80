#pragma once

#include <array>

namespace vx::graphics
{

// Texture coordinates of a rectangle: left, top, right, bottom as fractions of the surface.
using CUvRect = std::array<float, 4>;

} // namespace vx::graphics
