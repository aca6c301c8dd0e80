#pragma once

#include "vx/imagelib/DecodedImage.h"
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

class CImageAssetDesc;

// The mask of a validated image asset over its decoded picture, sized as the asset's texture: the initial
// frame size of an animation, else the initial size.
// - Still and atlas images: mask pixel (x, y) is picture pixel (logical_x + x * logical_w / initial_w,
//   logical_y + y * logical_h / initial_h).
// - Animations: frame 0 placed at (draw_x, draw_y), transparent outside it.
// Picture pixels outside the picture count as transparent. False for an empty mask or picture.
bool BuildAlphaMask(const CImageAssetDesc& image, const imagelib::CDecodedImage& picture, SAlphaMask& mask);

// Writes the bindump of CAlphaBindump: entries sorted by id bytes, runs in row order of at most 0x7FFF
// pixels, uniform masks without runs. False when a side exceeds 65535 or a mask's pixel count is wrong.
bool WriteAlphaBindump(std::vector<SAlphaMask> masks, std::vector<uint8_t>& out);

} // namespace vx::res
