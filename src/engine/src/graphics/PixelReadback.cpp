/*
 * Returns the address of one texture pixel; when the surface holds no pixel buffer yet, it
 * allocates one, reads the pixels in and asks again. The result may still be null.
 */
#include "vx/graphics/PixelReadback.h"

#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"

namespace vx::graphics
{

const uint8_t* ReadBackPixel(const CTexture& texture, uint32_t x, uint32_t y, int32_t frame)
{
    const uint8_t* pixel = texture.GetPixelAddress(x, y, frame);
    if (!pixel && texture.m_Surface && !texture.m_Surface->GetPixels())
    {
        texture.m_Surface->GetD3DTexture();
        texture.m_Surface->AllocatePixels();
        texture.m_Surface->ReadPixels();
        pixel = texture.GetPixelAddress(x, y, frame);
    }
    return pixel;
}

} // namespace vx::graphics
