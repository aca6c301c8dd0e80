#pragma once

namespace vx::imagelib
{

// The log category of image reading and decoding.
inline constexpr const char* kImageLibLogCategory = "imagelib";

} // namespace vx::imagelib
