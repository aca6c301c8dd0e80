// The JPEG decoder over any bytes.
#include "FuzzTarget.h"
#include "ImageDecoderTarget.h"

#include "vx/imagelib/JpegDecoder.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return vx::fuzz::DecodeImage(*std::make_shared<vx::imagelib::CJpegDecoder>(), data, size);
}
