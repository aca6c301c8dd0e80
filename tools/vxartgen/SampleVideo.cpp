/*
 * Computes a short film, encodes it as VP8 and stores it in a WebM file. WriteSampleVideo asks
 * Picture for the frames in order, and Picture calls Pixel for each position and converts the
 * colour to planar YUV. Motion depends on the frame number alone. The encoded frames are collected
 * in memory, so the output file isn't touched if encoding fails.
 */
#include "SampleVideo.h"

#include "Vp8Encoder.h"
#include "WebmWriter.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace vx::tools::art
{
namespace
{

struct SRgb
{
    double r, g, b;
};

// The film's pixel at (x, y) in picture n.
SRgb Pixel(int x, int y, int n)
{
    // Runs from 0 to 49/50. At n = 25 the sun is at (32, 15) and the cloud's centre at x = 32.
    const double t = double(n) / SampleVideoFrames;
    const double sunX = 12 + 40 * t, sunY = 20 - 10 * t;
    const double cloudX = -16 + 96 * t;
    // The tests go from front to back and the first hit wins: the sun, a disc of radius 5, covers
    // field and cloud alike.
    if ((x - sunX) * (x - sunX) + (y - sunY) * (y - sunY) < 25)
        return {255, 226, 90};
    if (y >= 30)
        return {70 + 2.0 * (y - 30), 150, 60}; // the field
    const double dx = (x - cloudX) / 10.0, dy = (y - 12) / 4.0;
    if (dx * dx + dy * dy < 1)
        return {250, 250, 250};
    return {110 + 2.0 * y, 180.0 + y, 240}; // the sky
}

uint8_t Clamp(double value)
{
    // Adding 0.5 turns the cast's truncation into rounding. The clamp comes first because casting
    // an out-of-range double is undefined.
    return static_cast<uint8_t>(std::clamp(value + 0.5, 0.0, 255.0));
}

// Studio-range BT.601, chroma taken at each 2 x 2 block's first pixel.
SI420Picture Picture(int n)
{
    SI420Picture picture(SampleVideoWidth, SampleVideoHeight);
    for (int y = 0; y < SampleVideoHeight; ++y)
        for (int x = 0; x < SampleVideoWidth; ++x)
        {
            const SRgb c = Pixel(x, y, n);
            picture.y[size_t(y) * SampleVideoWidth + x] = Clamp(16 + 0.257 * c.r + 0.504 * c.g + 0.098 * c.b);
            if (x % 2 == 0 && y % 2 == 0)
            {
                // One chroma sample serves four pixels: (10, 6) lands in row 3, column 5.
                const size_t at = size_t(y / 2) * picture.ChromaWidth() + x / 2;
                picture.u[at] = Clamp(128 - 0.148 * c.r - 0.291 * c.g + 0.439 * c.b);
                picture.v[at] = Clamp(128 + 0.439 * c.r - 0.368 * c.g - 0.071 * c.b);
            }
        }
    return picture;
}

} // namespace

std::string WriteSampleVideo(const std::string& path)
{
    std::vector<SWebmFrame> frames;
    try
    {
        CVp8Encoder encoder(SampleVideoWidth, SampleVideoHeight, 400, CVp8Encoder::GoodQuality);
        for (int n = 0; n < SampleVideoFrames; ++n)
        {
            // Frames 0 and 25 are key frames, one per second at 40 ms each, where decoding can
            // start afresh.
            const bool key = n % 25 == 0;
            frames.push_back({int64_t{n} * SampleVideoFrameMs, key, encoder.Encode(Picture(n), key)});
        }
    }
    catch (const std::runtime_error& failure)
    {
        return std::string("the VP8 encoder failed: ") + failure.what();
    }
    SWebmLayout layout;
    layout.width = SampleVideoWidth;
    layout.height = SampleVideoHeight;
    layout.duration = double(SampleVideoFrames * SampleVideoFrameMs);
    const std::vector<uint8_t> bytes = WriteWebm(layout, frames);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends here, since a stream in a failed state ignores the write and stays
    // failed.
    return out.flush() ? std::string() : "'" + path + "' can not be written";
}

} // namespace vx::tools::art
