#include "vx/imagelib/PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace vx::imagelib
{
namespace
{

// Largest chunk a file may hold besides its pixel data (which is streamed), and the most ancillary chunks
// the reader keeps. The limit is libpng's usual one, set here rather than taken from its build.
constexpr png_alloc_size_t kMaxPngChunkBytes = 8000000;
constexpr png_uint_32 kMaxPngCachedChunks = 32;

// libpng unwinds by longjmp: everything the library touches lives in this plain record in the caller's
// frame, and the frame that calls setjmp holds no object with a destructor.
struct SPngRun
{
    png_structp m_Png = nullptr;
    png_infop m_Info = nullptr;
    char m_ErrorMessage[256] = {};
};

void OnError(png_structp png, png_const_charp message)
{
    auto* run = static_cast<SPngRun*>(png_get_error_ptr(png));
    std::snprintf(run->m_ErrorMessage, sizeof(run->m_ErrorMessage), "%s", message);
    png_longjmp(png, 1);
}

void OnRead(png_structp png, png_bytep out, size_t size)
{
    auto* source = static_cast<CMemorySource*>(png_get_io_ptr(png));
    if (!source || source->GetRemaining() < size)
        png_error(png, "Read Error");
    source->Read(out, size);
}

bool Open(SPngRun& run, CMemorySource& source)
{
    run.m_Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &run, OnError, nullptr);
    if (!run.m_Png)
        return false;
    run.m_Info = png_create_info_struct(run.m_Png);
    if (!run.m_Info)
        return false;
    png_set_read_fn(run.m_Png, &source, OnRead);
    png_set_user_limits(run.m_Png, kMaxImageSide, kMaxImageSide);
    // A chunk whose stated length is beyond the limit (libpng only warns by default, then allocates the
    // stated length) and every other recoverable fault end the read.
    png_set_benign_errors(run.m_Png, 0);
    png_set_chunk_malloc_max(run.m_Png, kMaxPngChunkBytes);
    png_set_chunk_cache_max(run.m_Png, kMaxPngCachedChunks);
    // Only the palette, its transparency and the pixels make the picture: every other chunk is skipped
    // unread, so nothing is allocated for it.
    png_set_keep_unknown_chunks(run.m_Png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    return true;
}

bool ReadHeader(SPngRun& run, uint32_t& width, uint32_t& height)
{
    if (setjmp(png_jmpbuf(run.m_Png)))
        return false;
    png_read_info(run.m_Png, run.m_Info);
    width = png_get_image_width(run.m_Png, run.m_Info);
    height = png_get_image_height(run.m_Png, run.m_Info);
    return true;
}

// 16-bit RGB and RGBA sources have more than 32 bits per pixel.
bool IsDepthSupported(const SPngRun& run)
{
    return png_get_bit_depth(run.m_Png, run.m_Info) * png_get_channels(run.m_Png, run.m_Info) <= 32;
}

bool ReadPixels(SPngRun& run, uint8_t* pixels, uint32_t width, uint32_t height)
{
    png_structp png = run.m_Png;
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, run.m_Info);
    const size_t stride = size_t(width) * 4;
    if (png_get_rowbytes(png, run.m_Info) != stride)
        return false;
    for (int pass = 0; pass < passes; ++pass)
        for (uint32_t y = 0; y < height; ++y)
            png_read_row(png, pixels + stride * y, nullptr);
    png_read_end(png, nullptr);
    return true;
}

void Close(SPngRun& run)
{
    png_destroy_read_struct(run.m_Png ? &run.m_Png : nullptr, run.m_Info ? &run.m_Info : nullptr, nullptr);
}

} // namespace

bool CPngDecoder::ReadInfo(std::span<const uint8_t> data, uint32_t& width, uint32_t& height)
{
    m_Source.Reset(data);
    SPngRun run;
    const bool ok = Open(run, m_Source) && ReadHeader(run, width, height);
    Close(run);
    return ok;
}

bool CPngDecoder::Decode(std::span<const uint8_t> data, CDecodedImage& image)
{
    m_Source.Reset(data);
    SPngRun run;
    CDecodedImage decoded;
    uint32_t width = 0;
    uint32_t height = 0;
    const bool ok = Open(run, m_Source) && ReadHeader(run, width, height) && IsDepthSupported(run) &&
                    decoded.Allocate(width, height, 1) && ReadPixels(run, decoded.GetPixels(), width, height);
    Close(run);
    if (ok)
        image = std::move(decoded);
    return ok;
}

} // namespace vx::imagelib
