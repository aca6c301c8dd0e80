// Decode speed of the engine's PNG and JPEG decoders against the libraries' own fastest readers, on
// photo-like images generated at start-up.
#include "AlternatePasses.h"

#include "support/ImageWriters.h"
#include "vx/imagelib/ImageLib.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <vector>

namespace
{

using vx::test::Bytes;

struct SImage
{
    Bytes m_File;
    uint32_t m_Width;
    uint32_t m_Height;
};

using ImageSet = std::vector<SImage>;

// The channel count must fit colorType, as the pattern's rows are made by it: 3 for RGB, 4 for
// RGBA, 1 for palette indexes or grey.
SImage Png(uint32_t width, uint32_t height, int colorType, int channels)
{
    vx::test::SPngPicture picture;
    picture.m_Width = width;
    picture.m_Height = height;
    picture.m_ColorType = colorType;
    picture.m_Rows = vx::test::MakePattern(width, height, channels, 11);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
    {
        // A full 256 entries keep each index byte of the pattern in range. Green wraps at 256:
        // entry 100 has 300 - 256 = 44.
        for (int i = 0; i < 256; ++i)
            picture.m_Palette.insert(picture.m_Palette.end(), {uint8_t(i), uint8_t(i * 3), uint8_t(255 - i)});
        // Only the first 64 entries get an alpha, 0 to 252 in steps of 4; PNG treats entries past
        // the list as opaque.
        for (int i = 0; i < 64; ++i)
            picture.m_Transparency.push_back(uint8_t(i * 4));
    }
    return {vx::test::WritePng(picture), width, height};
}

SImage Jpeg(uint32_t width, uint32_t height, int components, bool subsampled, int quality)
{
    vx::test::SJpegPicture picture;
    picture.m_Width = width;
    picture.m_Height = height;
    picture.m_Components = components;
    picture.m_Subsampled = subsampled;
    picture.m_Quality = quality;
    picture.m_Pixels = vx::test::MakePattern(width, height, components, 13);
    return {vx::test::WriteJpeg(picture), width, height};
}

// Encoded on the first call and kept, so both sides decode the same bytes.
const ImageSet& PngSet()
{
    static const ImageSet s_Set = {
        Png(1024, 768, PNG_COLOR_TYPE_RGB, 3), Png(1024, 768, PNG_COLOR_TYPE_RGBA, 4),
        Png(512, 512, PNG_COLOR_TYPE_PALETTE, 1), Png(256, 256, PNG_COLOR_TYPE_GRAY, 1)};
    return s_Set;
}

const ImageSet& JpegSet()
{
    static const ImageSet s_Set = {Jpeg(1024, 768, 3, true, 85), Jpeg(1024, 768, 3, false, 92),
                                   Jpeg(2048, 1536, 3, true, 80), Jpeg(512, 512, 1, false, 90)};
    return s_Set;
}

// Reports both sides' milliseconds per pass and their ratio.
template <class TEngine, class TPeer> void MeasurePair(benchmark::State& state, TEngine engine, TPeer peer)
{
    const vx::bench::SPairSeconds seconds = vx::bench::AlternatePasses(state, engine, peer);
    // Both times are sums over the whole run, so 0.5 s over 100 iterations reports 5 ms. The ratio
    // needs no division by passes, and under 1 means the engine is faster.
    const double passes = double(state.iterations());
    state.counters["engine_ms"] = seconds.engine * 1000 / passes;
    state.counters["peer_ms"] = seconds.peer * 1000 / passes;
    state.counters["engine/peer"] = seconds.engine / seconds.peer;
}

// DecodeImage into a new BGRA image per file, as the graphics factory decodes.
void DecodeWithEngine(benchmark::State& state, const ImageSet& images, const vx::CPathString& name)
{
    for (const SImage& image : images)
    {
        // Made anew per file, as the peers allocate and free their pixels per file, so neither
        // side gains by keeping one image across the set.
        vx::imagelib::CDecodedImage decoded;
        if (!vx::imagelib::DecodeImage(name, decoded, vx::test::ViewOf(image.m_File)))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(decoded.GetPixels());
    }
}

void BM_PngSet(benchmark::State& state)
{
    MeasurePair(
        state, [&] { DecodeWithEngine(state, PngSet(), u"set.png"); },
        [&]
        {
            for (const SImage& image : PngSet())
            {
                png_image png = {};
                png.version = PNG_IMAGE_VERSION;
                // Reads the header, which fills in the size and the file's own format. The format
                // is then replaced before PNG_IMAGE_SIZE, which counts by it: 1024 x 768 x 4 is
                // 3,145,728 bytes.
                png_image_begin_read_from_memory(&png, image.m_File.data(), image.m_File.size());
                png.format = PNG_FORMAT_BGRA;
                void* pixels = std::malloc(PNG_IMAGE_SIZE(png));
                // A stride of 0 means packed rows. No background is needed, as BGRA keeps the
                // alpha, and no colour map, as the output is not indexed.
                if (!png_image_finish_read(&png, nullptr, pixels, 0, nullptr))
                    state.SkipWithError("decode failed");
                benchmark::DoNotOptimize(pixels);
                std::free(pixels);
            }
        });
}

void BM_JpegSet(benchmark::State& state)
{
    // One handle serves the whole run, so its creation and release stay out of both sides' times.
    tjhandle handle = tjInitDecompress();
    MeasurePair(
        state, [&] { DecodeWithEngine(state, JpegSet(), u"set.jpg"); },
        [&]
        {
            for (const SImage& image : JpegSet())
            {
                // The cast makes the whole product size_t; the largest file needs 2048 x 1536 x 4
                // = 12,582,912 bytes.
                void* pixels = std::malloc(size_t(image.m_Width) * image.m_Height * 4);
                // Pitch 0 means rows of width times 4 bytes; the result is 0 on success.
                if (tjDecompress2(handle, image.m_File.data(), image.m_File.size(),
                                  static_cast<uint8_t*>(pixels), int(image.m_Width), 0, int(image.m_Height),
                                  TJPF_BGRA, 0) != 0)
                    state.SkipWithError("decode failed");
                benchmark::DoNotOptimize(pixels);
                std::free(pixels);
            }
        });
    tjDestroy(handle);
}

BENCHMARK(BM_PngSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegSet)->Unit(benchmark::kMillisecond);

} // namespace
