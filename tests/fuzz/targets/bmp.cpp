// The BMP decoder over any bytes.
#include "FuzzTarget.h"
#include "ImageDecoderTarget.h"

#include "vx/imagelib/BmpDecoder.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return vx::fuzz::DecodeImage(*std::make_shared<vx::imagelib::CBmpDecoder>(), data, size);
}
