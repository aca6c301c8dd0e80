// The JPEG 2000 decoder over any bytes, read both as a bare codestream and as a JP2 file.
#include "FuzzTarget.h"
#include "ImageDecoderTarget.h"

#include "vx/imagelib/Jpeg2kDecoder.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using vx::imagelib::CJpeg2kDecoder;
    for (const CJpeg2kDecoder::CodecKind kind : {CJpeg2kDecoder::Codestream, CJpeg2kDecoder::Jp2File})
        vx::fuzz::DecodeImage(*std::make_shared<CJpeg2kDecoder>(kind), data, size);
    return 0;
}
