#pragma once

#include "vx/misc/String.h"

#include <cstdint>
#include <vector>

namespace vx::res
{

// One image's mask as the packager sees it: one byte per pixel in row order, non-zero where the pixel is
// opaque (alpha not 0).
struct SAlphaMask
{
    IdString m_Id;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    std::vector<uint8_t> m_Opaque;
};

// Writes the bindump of CAlphaBindump: entries sorted by id bytes, runs in row order of at most 0x7FFF
// pixels, uniform masks without runs. False when a side exceeds 65535 or a mask's pixel count is wrong.
bool WriteAlphaBindump(std::vector<SAlphaMask> masks, std::vector<uint8_t>& out);

} // namespace vx::res
