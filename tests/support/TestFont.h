#pragma once

#include "vx/graphics/Font.h"

#include <cstdint>
#include <string>

namespace vx::test
{

// A synthetic fixed-metric font over a 256 x 256 glyph image: every printable ASCII character advances
// 10 px and has an 8 x 12 image with top offset 2; padding 1 on every side, PixHeight 16 (stored 14),
// Baseline 4 (stored 10, offset 4), space 6, line gap 2. Pairs: "AV" -2, "To" -3.
inline constexpr uint32_t TestFontSurfaceSize = 256;
inline constexpr int32_t TestFontAdvance = 10;

std::string TestFontGeometry();
// A font with the table built from TestFontGeometry and no texture.
graphics::CFont MakeTestFont();

} // namespace vx::test
