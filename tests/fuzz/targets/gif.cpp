// The GIF decoder over any bytes: every image of the file.
#include "FuzzTarget.h"
#include "ImageDecoderTarget.h"

#include "vx/imagelib/GifDecoder.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return vx::fuzz::DecodeImage(*std::make_shared<vx::imagelib::CGifDecoder>(), data, size);
}
