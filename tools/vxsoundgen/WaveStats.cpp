/*
 * Measures the length, loudness and sounding span of a wave file held in memory. ReadWaveStats
 * walks the chunks, lets ReadFormat check and store the sample layout, then makes a single pass
 * over the first data chunk, with Sample turning each value into a double. The format must come
 * before the data, because the frame size and decoding depend on it. Bounds are checked per chunk,
 * and the format checks make the later divisions and sample reads valid. FormatWaveStats turns the
 * result into text.
 */
#include "WaveStats.h"

#include "vx/misc/ByteView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vx::tools::sound
{
namespace
{

constexpr uint16_t s_FormatPcm = 1;
constexpr uint16_t s_FormatFloat = 3;
constexpr uint16_t s_FormatExtensible = 0xFFFE;

bool HasTag(const misc::CByteView& view, uint64_t offset, const char* tag)
{
    // The range check comes first so that memcmp never reads past the view.
    return view.Contains(offset, 4) && std::memcmp(view.Data() + offset, tag, 4) == 0;
}

struct SFormat
{
    uint16_t tag = 0;
    int channels = 0;
    int32_t rate = 0;
    int bits = 0;
};

// One sample at full scale 1.0.
double Sample(const misc::CByteView& data, uint64_t offset, const SFormat& format)
{
    switch (format.bits)
    {
    case 8:
        // 8-bit samples are unsigned with silence at 128, so 0 becomes -1.0; the wider integer
        // formats are signed.
        return (data.U8(offset) - 128) / 128.0;
    case 16:
        return static_cast<int16_t>(data.U16(offset)) / 32768.0;
    case 24:
    {
        const uint32_t raw = data.U16(offset) | uint32_t{data.U8(offset + 2)} << 16;
        // Shifting by 8 moves the 24-bit sign into the top bit: 0x800000 becomes 0x80000000, which
        // gives -1.0.
        return static_cast<int32_t>(raw << 8) / 2147483648.0;
    }
    default:
    {
        // ReadFormat lets only 32 bits get this far, and this is the one width where the tag
        // decides between integer and float.
        const uint32_t raw = data.U32(offset);
        if (format.tag == s_FormatFloat)
        {
            float value;
            std::memcpy(&value, &raw, sizeof value);
            return value;
        }
        return static_cast<int32_t>(raw) / 2147483648.0;
    }
    }
}

bool ReadFormat(const misc::CByteView& chunk, SFormat& format, std::string& error)
{
    if (chunk.Size() < 16)
    {
        error = "short fmt chunk";
        return false;
    }
    format.tag = chunk.U16(0);
    format.channels = chunk.U16(2);
    format.rate = static_cast<int32_t>(chunk.U32(4));
    format.bits = chunk.U16(14);
    if (format.tag == s_FormatExtensible)
    {
        if (chunk.Size() < 40)
        {
            error = "short extensible fmt chunk";
            return false;
        }
        // Replacing the tag lets the checks below and Sample treat extensible files like plain
        // ones.
        format.tag = chunk.U16(24); // the first two bytes of the sub-format GUID
    }
    const bool pcm = format.tag == s_FormatPcm &&
                     (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
    const bool floats = format.tag == s_FormatFloat && format.bits == 32;
    // Zero channels would make the frame size zero, and the rate is a divisor later. A stored rate
    // above the int32_t range turns negative and is refused too.
    if (!(pcm || floats) || format.channels == 0 || format.rate <= 0)
    {
        error = "unsupported format " + std::to_string(format.tag) + " with " + std::to_string(format.bits) +
                " bits";
        return false;
    }
    return true;
}

} // namespace

bool ReadWaveStats(const std::vector<uint8_t>& file, SWaveStats& stats, std::string& error)
{
    const misc::CByteView view(file.data(), file.size());
    if (!HasTag(view, 0, "RIFF") || !HasTag(view, 8, "WAVE"))
    {
        error = "not a RIFF WAVE file";
        return false;
    }
    SFormat format;
    bool haveFormat = false;
    // The first chunk follows the 12 bytes of RIFF, size and WAVE. Each pass needs 8 bytes for a
    // chunk's tag and size.
    for (uint64_t offset = 12; view.Contains(offset, 8);)
    {
        const uint32_t size = view.U32(offset + 4);
        const uint64_t body = offset + 8;
        if (!view.Contains(body, size))
        {
            error = "chunk at " + std::to_string(offset) + " runs past the end of the file";
            return false;
        }
        const misc::CByteView chunk(view.Data() + body, size);
        if (HasTag(view, offset, "fmt "))
        {
            if (!ReadFormat(chunk, format, error))
                return false;
            haveFormat = true;
        }
        else if (HasTag(view, offset, "data"))
        {
            if (!haveFormat)
            {
                error = "data before fmt";
                return false;
            }
            const uint64_t frameBytes = uint64_t(format.channels) * (format.bits / 8);
            // Whole frames only: 10 bytes of 16-bit stereo give 2 frames, and the last 2 bytes are
            // ignored.
            const uint64_t frames = size / frameBytes;
            double sum = 0.0;
            // Starting at frames marks that nothing audible was found; both span ends are then
            // reported as 0.
            uint64_t first = frames;
            uint64_t last = 0;
            for (uint64_t frame = 0; frame < frames; ++frame)
            {
                for (int channel = 0; channel < format.channels; ++channel)
                {
                    const double sample = Sample(chunk, frame * frameBytes + channel * (format.bits / 8), format);
                    sum += sample * sample;
                    if (std::fabs(sample) > WaveSilenceThreshold)
                    {
                        first = std::min(first, frame);
                        // One past the frame, so a single loud frame still has a span of one
                        // frame.
                        last = frame + 1;
                    }
                }
            }
            stats.channels = format.channels;
            stats.rate = format.rate;
            stats.seconds = static_cast<double>(frames) / format.rate;
            // The mean runs over the samples of all channels together, and an empty data chunk
            // gives 0 instead of dividing 0 by 0.
            stats.rms = frames ? std::sqrt(sum / (static_cast<double>(frames) * format.channels)) : 0.0;
            stats.firstSound = first < frames ? static_cast<double>(first) / format.rate : 0.0;
            stats.lastSound = first < frames ? static_cast<double>(last) / format.rate : 0.0;
            return true;
        }
        // A body of 5 bytes at 20 puts the next chunk at 26. The 64-bit offset keeps a large size
        // from wrapping round.
        offset = body + size + (size & 1); // chunks are padded to even sizes
    }
    error = "no data chunk";
    return false;
}

std::string FormatWaveStats(const SWaveStats& stats)
{
    char text[256];
    std::snprintf(text, sizeof text, "channels %d\nrate %d\nseconds %.3f\nrms %.4f\nnon_silent %.3f %.3f\n",
                  stats.channels, stats.rate, stats.seconds, stats.rms, stats.firstSound, stats.lastSound);
    return text;
}

} // namespace vx::tools::sound
