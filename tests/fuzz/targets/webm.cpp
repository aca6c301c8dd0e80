// A WebM stream from any bytes: opened, then decoded the ways playback does (in order, ahead of the
// cursor, and by seeking), each picture read whole.
#include "FuzzTarget.h"
#include "Touch.h"

#include "vx/graphics/WebMStream.h"

namespace
{

void TouchPicture(vx::graphics::CWebMStream& stream)
{
    const vpx_image_t* image = stream.GetImage();
    if (!image)
        return;
    for (unsigned y = 0; y < image->d_h; ++y)
        vx::fuzz::Touch(image->planes[VPX_PLANE_Y] + static_cast<ptrdiff_t>(y) * image->stride[VPX_PLANE_Y],
                        image->d_w);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vx::graphics::CWebMStream stream;
    if (!stream.Open(data, size))
        return 0;
    stream.DecodeCurrent();
    TouchPicture(stream);
    for (int frame = 0; frame < 16; ++frame)
    {
        stream.DecodeNext();
        TouchPicture(stream);
    }
    stream.Skip(stream.DecodeAhead());
    TouchPicture(stream);
    stream.Seek(static_cast<uint32_t>(stream.GetDuration() / 2));
    TouchPicture(stream);
    stream.Seek(0);
    TouchPicture(stream);
    return 0;
}
