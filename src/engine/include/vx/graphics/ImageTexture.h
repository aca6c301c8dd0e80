#pragma once

#include "vx/imagelib/DecodedImage.h"
#include "vx/misc/PathString.h"

#include <cstdint>
#include <memory>

namespace vx::res
{
class CAnimImageAssetDescV3;
}

// Image files outside the packages as textures of their own. A file of several frames becomes an
// animation whose frames lie in a grid on one surface, one pixel of transparent black between cells.
// The surfaces remember the file's path, so the graphics factory reads them again after eviction.
namespace vx::graphics
{

class CSurface;
class CTexture;

// Frames after the 64th are not described and never shown.
constexpr uint32_t kMaxGridFrames = 64;
// Delay of every frame of an image that states none, in milliseconds.
constexpr uint16_t kDefaultFrameDelay = 100;

// LoadImageFile, then MakeTexture.
std::shared_ptr<CTexture> LoadTexture(const CPathString& path);
// A still texture for one frame, an animated grid texture for more; empty without pixels or frames.
std::shared_ptr<CTexture> MakeTexture(const imagelib::CDecodedImage& image);
// Fills a surface made by MakeTexture again from its file; false when the file now holds another size.
bool ReloadSurfaceFromFile(CSurface* surface);

// The grid of least area that fits the device, for images of more than one frame; a single row of all
// frames is never tried. Ties go to fewer columns.
bool ChooseFrameGrid(const imagelib::CDecodedImage& image, uint32_t& rows, uint32_t& columns);
// The loop animation over a columns x rows grid of the image's first min(frames, 64) frames.
std::unique_ptr<res::CAnimImageAssetDescV3> MakeGridDescriptor(const imagelib::CDecodedImage& image,
                                                               uint32_t columns, uint32_t rows);
// Copies width x height pixels row by row to (x, y) of a destination whose rows are `stride` pixels long.
void BlitPixels(uint8_t* destination, const uint8_t* source, uint32_t stride, uint32_t x, uint32_t y,
                uint32_t width, uint32_t height);

// Fill `surface` (a reload: null when its descriptor no longer matches the image) or a new surface.
CSurface* MakeStillSurface(CSurface* surface, const imagelib::CDecodedImage& image);
CSurface* MakeAnimatedSurface(CSurface* surface, const imagelib::CDecodedImage& image);

} // namespace vx::graphics
