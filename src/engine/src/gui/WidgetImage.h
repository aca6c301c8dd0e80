#pragma once

#include "vx/core/Vector2.h"
#include "vx/misc/Ptr.h"
#include "vx/misc/String.h"

namespace vx::graphics
{
class CImage;
class CTexture;
} // namespace vx::graphics

namespace vx::gui
{

class CImageWidget;

// The image without a texture, for parts made before a look is loaded.
graphics::CImage NoImage();
// An image widget that is one of a widget's own parts: its id is the part's, never one read from XML.
misc::CPtr<CImageWidget> MakeImagePart(const graphics::CImage& image, const IdString& id);
// The graphics factory's texture of an image asset; none for the empty id or without a factory.
graphics::CTexture* TextureOfImage(const IdString& imageId);
// The size with each side that is exactly 0 taken from the image's rectangle.
core::CVector2 SizeOrImageSize(core::CVector2 size, const graphics::CImage& image);
// Makes the texture resident on the device; nothing for none.
void MakeResident(const graphics::CTexture* texture);

} // namespace vx::gui
