#pragma once

#include "vx/core/Vector2.h"
#include "vx/misc/String.h"

namespace vx::graphics
{
class CImage;
class CTexture;
} // namespace vx::graphics

namespace vx::gui
{

// The graphics factory's texture of an image asset; none for the empty id or without a factory.
graphics::CTexture* TextureOfImage(const IdString& imageId);
// The size with each side that is exactly 0 taken from the image's rectangle.
core::CVector2 SizeOrImageSize(core::CVector2 size, const graphics::CImage& image);
// Makes the texture resident on the device; nothing for none.
void MakeResident(const graphics::CTexture* texture);

} // namespace vx::gui
