// Decode speed of the engine's PNG and JPEG decoders against the libraries' own fastest readers, on
// photo-like images generated at start-up.
#include "support/ImageWriters.h"
#include "vx/misc/imagelib/ImageLib.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <turbojpeg.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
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

SImage Png(uint32_t width, uint32_t height, int colorType, int channels)
{
    vx::test::SPngSpec spec;
    spec.m_Width = width;
    spec.m_Height = height;
    spec.m_ColorType = colorType;
    spec.m_Rows = vx::test::MakePattern(width, height, channels, 11);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
    {
        for (int i = 0; i < 256; ++i)
            spec.m_Palette.insert(spec.m_Palette.end(), {uint8_t(i), uint8_t(i * 3), uint8_t(255 - i)});
        for (int i = 0; i < 64; ++i)
            spec.m_Transparency.push_back(uint8_t(i * 4));
    }
    return {vx::test::WritePng(spec), width, height};
}

SImage Jpeg(uint32_t width, uint32_t height, int components, bool subsampled, int quality)
{
    vx::test::SJpegSpec spec;
    spec.m_Width = width;
    spec.m_Height = height;
    spec.m_Components = components;
    spec.m_Subsampled = subsampled;
    spec.m_Quality = quality;
    spec.m_Pixels = vx::test::MakePattern(width, height, components, 13);
    return {vx::test::WriteJpeg(spec), width, height};
}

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

// Mean nanoseconds per pass over a set, by set name; the peer's run reports engine / peer.
std::map<std::string, double> g_EngineTimes;

template <class TDecodeSet>
void Measure(benchmark::State& state, const std::string& set, bool engine, TDecodeSet decodeSet)
{
    int64_t passes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        decodeSet();
        ++passes;
    }
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        double(passes);
    if (engine)
        g_EngineTimes[set] = ns;
    else if (g_EngineTimes.count(set))
        state.counters["engine/peer"] = g_EngineTimes[set] / ns;
}

void EngineDecode(benchmark::State& state, const ImageSet& images, const vx::CPathString& name,
                  const std::string& set)
{
    Measure(state, set, true,
            [&]
            {
                for (const SImage& image : images)
                {
                    vx::misc::imagelib::CDecodedImage decoded;
                    if (!vx::misc::imagelib::DecodeImage(name, decoded, vx::test::ViewOf(image.m_File)))
                        state.SkipWithError("decode failed");
                    benchmark::DoNotOptimize(decoded.GetPixels());
                }
            });
}

void BM_PngEngine(benchmark::State& state)
{
    EngineDecode(state, PngSet(), u"set.png", "png");
}

void BM_PngPeer(benchmark::State& state)
{
    Measure(state, "png", false,
            [&]
            {
                for (const SImage& image : PngSet())
                {
                    png_image png = {};
                    png.version = PNG_IMAGE_VERSION;
                    png_image_begin_read_from_memory(&png, image.m_File.data(), image.m_File.size());
                    png.format = PNG_FORMAT_BGRA;
                    void* pixels = std::malloc(PNG_IMAGE_SIZE(png));
                    if (!png_image_finish_read(&png, nullptr, pixels, 0, nullptr))
                        state.SkipWithError("decode failed");
                    benchmark::DoNotOptimize(pixels);
                    std::free(pixels);
                }
            });
}

void BM_JpegEngine(benchmark::State& state)
{
    EngineDecode(state, JpegSet(), u"set.jpg", "jpeg");
}

void BM_JpegPeer(benchmark::State& state)
{
    tjhandle handle = tjInitDecompress();
    Measure(state, "jpeg", false,
            [&]
            {
                for (const SImage& image : JpegSet())
                {
                    void* pixels = std::malloc(size_t(image.m_Width) * image.m_Height * 4);
                    if (tjDecompress2(handle, image.m_File.data(), image.m_File.size(),
                                      static_cast<uint8_t*>(pixels), int(image.m_Width), 0,
                                      int(image.m_Height), TJPF_BGRA, 0) != 0)
                        state.SkipWithError("decode failed");
                    benchmark::DoNotOptimize(pixels);
                    std::free(pixels);
                }
            });
    tjDestroy(handle);
}

BENCHMARK(BM_PngEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngPeer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegPeer)->Unit(benchmark::kMillisecond);

} // namespace
