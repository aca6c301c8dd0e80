/*
 * Decodes JPEG 2000 data from memory into BGRA pixels through OpenJPEG. SJpeg2kRun owns the
 * library handles of one call: Open connects the source callbacks, creates the codec and reads the
 * header, and DecodeAll, which needs the image that Open produced, fills the component planes.
 * Decode then converts luma and chroma to RGB where the image is marked so, scales the samples to
 * 8 bits and spreads them over the pixels. The caller's image is replaced only on success.
 */
#include "vx/imagelib/Jpeg2kDecoder.h"

#include "vx/imagelib/Jpeg2kColor.h"
#include "vx/misc/Log.h"

#include <openjpeg.h>

#include <algorithm>

namespace vx::imagelib
{
namespace
{

constexpr const char* kCategory = "jpeg2k";

OPJ_SIZE_T OnRead(void* out, OPJ_SIZE_T size, void* user)
{
    auto* source = static_cast<CMemorySource*>(user);
    // OpenJPEG expects -1 at the end of the data, not a count of 0.
    if (source->GetRemaining() == 0)
        return OPJ_SIZE_T(-1);
    return source->Read(out, size);
}

OPJ_OFF_T OnSkip(OPJ_OFF_T count, void* user)
{
    auto* source = static_cast<CMemorySource*>(user);
    // A negative count would become a huge size_t in the cast below. A skip beyond the end is
    // shortened, and the distance really moved is returned.
    if (count < 0 || source->GetRemaining() == 0)
        return -1;
    return OPJ_OFF_T(source->Skip(size_t(count)));
}

OPJ_BOOL OnSeek(OPJ_OFF_T position, void* user)
{
    return position >= 0 && static_cast<CMemorySource*>(user)->Seek(size_t(position));
}

// The severity is a template parameter because the library's callback has no argument for it; each
// level becomes a separate function. The text goes through "%s" so that percent signs in it are
// not taken as formats.
template <int Level> void OnMessage(const char* message, void*)
{
    VX_LOG(kCategory, Level, "%s", message);
}

// Every handle of one decode, released together.
struct SJpeg2kRun
{
    opj_stream_t* m_Stream = nullptr;
    opj_codec_t* m_Codec = nullptr;
    opj_image_t* m_Image = nullptr;

    // Runs after a failure at any step; handles not yet created are null, which the library's
    // destroy functions ignore.
    ~SJpeg2kRun()
    {
        opj_image_destroy(m_Image);
        opj_destroy_codec(m_Codec);
        opj_stream_destroy(m_Stream);
    }

    bool Fail(const char* message)
    {
        VX_LOG(kCategory, misc::LogError, "%s", message);
        return false;
    }

    bool Open(CMemorySource& source, CJpeg2kDecoder::CodecKind kind)
    {
        // Indexed by kind, so the order must follow the values of CodecKind.
        static constexpr OPJ_CODEC_FORMAT s_Formats[] = {OPJ_CODEC_J2K, OPJ_CODEC_JP2, OPJ_CODEC_JPT};
        if (kind < 0 || size_t(kind) >= std::size(s_Formats))
            return false;

        m_Stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
        if (!m_Stream)
            return Fail("Failed to create the stream.");
        opj_stream_set_read_function(m_Stream, OnRead);
        opj_stream_set_skip_function(m_Stream, OnSkip);
        opj_stream_set_seek_function(m_Stream, OnSeek);
        // The null argument means the stream does not free the source, which stays with the caller
        // and must outlive this run.
        opj_stream_set_user_data(m_Stream, &source, nullptr);
        // OpenJPEG cannot learn the length through the callbacks, so it is told here.
        opj_stream_set_user_data_length(m_Stream, source.GetSize());

        m_Codec = opj_create_decompress(s_Formats[kind]);
        if (!m_Codec)
            return Fail("Failed to setup the decoder.");
        // Installed before setup and header reading so that messages from those steps reach the
        // log.
        opj_set_error_handler(m_Codec, OnMessage<misc::LogError>, nullptr);
        opj_set_warning_handler(m_Codec, OnMessage<misc::LogWarning>, nullptr);
        opj_set_info_handler(m_Codec, OnMessage<misc::LogInfo>, nullptr);
        opj_dparameters_t parameters;
        opj_set_default_decoder_parameters(&parameters);
        if (!opj_setup_decoder(m_Codec, &parameters))
            return Fail("Failed to setup the decoder.");
        if (!opj_read_header(m_Stream, m_Codec, &m_Image))
            return Fail("Failed to read the header.");
        return true;
    }

    bool DecodeAll()
    {
        // Refused before the library allocates the component planes.
        if (!IsImageSizeAllowed(m_Image->x1 - m_Image->x0, m_Image->y1 - m_Image->y0, 1))
            return false;
        // Four zeros select the whole image.
        if (!opj_set_decode_area(m_Codec, m_Image, 0, 0, 0, 0))
            return Fail("Failed to set the decoded area.");
        if (!opj_decode(m_Codec, m_Stream, m_Image) || !opj_end_decompress(m_Codec, m_Stream))
            return Fail("Failed to decode image.");
        return true;
    }
};

bool IsUsable(const opj_image_comp_t& comp)
{
    // WriteChannel divides by dx and dy and uses w - 1 and h - 1, so none of them may be zero; the
    // precision range keeps the shifts in ToByte valid.
    return comp.data && comp.w > 0 && comp.h > 0 && comp.dx > 0 && comp.dy > 0 && comp.prec >= 1 &&
           comp.prec <= 31;
}

// A sample of the component's precision as 8 bits.
uint8_t ToByte(const opj_image_comp_t& comp, int64_t value)
{
    // Deeper samples drop their low bits: 4095 at 12 bits gives 255. From 4 to 8 bits the top bits
    // are repeated below: 31 at 5 bits gives 248 + 7 = 255. Under 4 bits the second shift would be
    // negative, so the value is only moved up: 3 at 2 bits gives 192.
    const int p = int(comp.prec);
    // Signed samples are moved to start at zero: at 8 bits, -128 becomes 0 and 127 becomes 255.
    if (comp.sgnd)
        value += int64_t(1) << (p - 1);
    value = std::clamp<int64_t>(value, 0, (int64_t(1) << p) - 1);
    int64_t result = 0;
    if (p > 8)
        result = value >> (p - 8);
    else if (p >= 4)
        result = ((value << (8 - p)) & 0xFF) + ((value >> (2 * p - 8)) & 0xFF);
    else
        result = (value << (8 - p)) & 0xFF;
    return uint8_t(std::min<int64_t>(result, 255));
}

// Writes one component into byte `channel` of every pixel; each sample covers dx pixels and dy rows.
void WriteChannel(const opj_image_comp_t& comp, uint8_t* pixels, uint32_t width, uint32_t height, int channel)
{
    for (uint32_t y = 0; y < height; ++y)
    {
        // Pixels beyond the component's last row or column repeat it: with dx 2 and w 2, x = 4
        // gives 2 and is held at 1.
        const OPJ_INT32* row = comp.data + size_t(std::min(y / comp.dy, comp.h - 1)) * comp.w;
        uint8_t* out = pixels + size_t(y) * width * 4 + channel;
        for (uint32_t x = 0; x < width; ++x, out += 4)
            *out = ToByte(comp, row[std::min(x / comp.dx, comp.w - 1)]);
    }
}

void FillChannel(uint8_t* pixels, size_t count, int channel, uint8_t value)
{
    for (size_t i = 0; i < count; ++i)
        pixels[i * 4 + channel] = value;
}

} // namespace

bool CJpeg2kDecoder::ReadInfo(std::span<const uint8_t> data, uint32_t& width, uint32_t& height)
{
    m_Source.Reset(data);
    SJpeg2kRun run;
    if (!run.Open(m_Source, m_Kind))
        return false;
    // The header alone supplies the size, so no component plane is decoded.
    width = run.m_Image->x1 - run.m_Image->x0;
    height = run.m_Image->y1 - run.m_Image->y0;
    return true;
}

bool CJpeg2kDecoder::Decode(std::span<const uint8_t> data, CDecodedImage& image)
{
    m_Source.Reset(data);
    SJpeg2kRun run;
    if (!run.Open(m_Source, m_Kind) || !run.DecodeAll())
        return false;
    opj_image_t& decoded = *run.m_Image;
    if (decoded.color_space == OPJ_CLRSPC_SYCC)
        color_sycc_to_rgb(&decoded);

    const uint32_t components = decoded.numcomps;
    // Two components fit neither the gray nor the colour layout. Beyond four, the extra ones are
    // not written, yet they must still pass IsUsable.
    if (components == 0 || components == 2 ||
        !std::all_of(decoded.comps, decoded.comps + components, IsUsable))
        return run.Fail("Unsupported input data.");

    const uint32_t width = decoded.x1 - decoded.x0;
    const uint32_t height = decoded.y1 - decoded.y0;
    CDecodedImage result;
    if (!result.Allocate(width, height, 1))
        return false;
    uint8_t* pixels = result.GetPixels();
    // Bytes blue, green, red, alpha take components 2, 1, 0, 3; gray takes component 0 three times.
    static constexpr uint32_t s_Colour[] = {2, 1, 0, 3};
    static constexpr uint32_t s_Gray[] = {0, 0, 0};
    const std::span<const uint32_t> sources = components == 1
                                                  ? std::span<const uint32_t>(s_Gray)
                                                  : std::span(s_Colour).first(std::min(components, 4u));
    for (size_t channel = 0; channel < sources.size(); ++channel)
        WriteChannel(decoded.comps[sources[channel]], pixels, width, height, int(channel));
    // Three sources leave the alpha byte unwritten, so it is made opaque here.
    if (sources.size() == 3)
        FillChannel(pixels, size_t(width) * height, 3, 255);
    image = std::move(result);
    return true;
}

} // namespace vx::imagelib
