#pragma once

#include <cstdint>
#include <vector>

namespace vx::tools
{

// An 8-bit RGBA PNG of white pixels whose alpha is `coverage` (width × height bytes, rows top to bottom).
std::vector<uint8_t> EncodeCoveragePng(const std::vector<uint8_t>& coverage, uint32_t width, uint32_t height);

} // namespace vx::tools
