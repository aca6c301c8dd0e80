/*
 * Compares the Ogg Vorbis decoder with vorbisfile sample for sample, and checks how it opens,
 * fills, seeks and ends. Most test data is encoded on the spot by COggWriter, whole or
 * deliberately damaged, and goes through the fixture's Open into one stream that a test reuses
 * from case to case. DecodeAll gathers its PCM, while DecodeWithVorbisfile and Reference16 give
 * the expected PCM by an independent path. The seek and layout tests use the stream's own full
 * decode as the yardstick instead.
 */
#include "vx/sound/OggVorbisStream.h"

#include "support/LogCapture.h"
#include "support/OggWriter.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>
#include <string>

namespace vx::sound
{
namespace
{

using Bytes = std::vector<uint8_t>;
using Pcm = std::vector<int16_t>;

// The decoder's conversion: full scale 32768, truncated toward zero, kept within 16 bits.
int16_t Reference16(float sample)
{
    // 0.5 becomes 16384, while 1.0 becomes 32768, one too many for int16_t, and is held at 32767.
    // Both limits are tested before the cast because converting a float that does not fit is
    // undefined behaviour.
    const float scaled = sample * 32768.0f;
    if (scaled >= 32767.0f)
        return 32767;
    if (scaled <= -32768.0f)
        return -32768;
    return static_cast<int16_t>(scaled);
}

// What vorbisfile decodes from the same bytes, converted the same way.
Pcm DecodeWithVorbisfile(const Bytes& data)
{
    struct SMemory
    {
        const Bytes& bytes;
        size_t offset = 0;
    } memory{data};
    // Without seek and tell functions vorbisfile reads the memory as a plain forward stream, and
    // without a close function ov_clear leaves the source alone.
    ov_callbacks callbacks{};
    callbacks.read_func = [](void* out, size_t size, size_t count, void* source) -> size_t
    {
        auto& in = *static_cast<SMemory*>(source);
        // Cut to what remains, so offset never passes the end; the 0 returned there tells
        // vorbisfile that the data is over.
        const size_t bytes = std::min(size * count, in.bytes.size() - in.offset);
        std::memcpy(out, in.bytes.data() + in.offset, bytes);
        in.offset += bytes;
        return bytes / size;
    };
    OggVorbis_File file;
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0)
        return {};
    const int channels = ov_info(&file, -1)->channels;
    Pcm pcm;
    for (;;)
    {
        float** planes = nullptr;
        int section = 0;
        const long frames = ov_read_float(&file, &planes, 4096, &section);
        // 0 is the end and a negative value an error; either stops the loop, and what was decoded
        // up to then is returned.
        if (frames <= 0)
            break;
        for (long frame = 0; frame < frames; ++frame)
        {
            for (int channel = 0; channel < channels; ++channel)
                pcm.push_back(Reference16(planes[channel][frame]));
        }
    }
    ov_clear(&file);
    return pcm;
}

// Decodes to the end in 8192-byte fills, checking what every fill returns.
Pcm DecodeAll(COggVorbisStream& stream)
{
    Pcm pcm;
    int16_t buffer[4096];
    for (;;)
    {
        const uint32_t bytes = stream.Decode(buffer, sizeof buffer);
        // A fill has to hold whole frames: a multiple of 4 bytes in stereo, of 2 in mono.
        EXPECT_EQ(bytes % (2 * stream.GetChannels()), 0u);
        EXPECT_LE(bytes, sizeof buffer);
        if (bytes == 0)
            break;
        pcm.insert(pcm.end(), buffer, buffer + bytes / 2);
    }
    EXPECT_TRUE(stream.IsAtEnd());
    return pcm;
}

class OggVorbisStreamTest : public testing::Test
{
protected:
    bool Open(const Bytes& data)
    {
        // The stream is given a bare pointer, so the fixture keeps its own copy: callers may pass
        // a temporary.
        m_Data = data;
        m_Stream.SetData(m_Data.data(), static_cast<uint32_t>(m_Data.size()));
        return m_Stream.Open();
    }

    Bytes m_Data;
    COggVorbisStream m_Stream;
};

struct SLayout
{
    const char* name;
    int channels;
    int32_t rate;
    float gain; // above 1 drives samples past full scale
};

void PrintTo(const SLayout& c, std::ostream* out)
{
    *out << c.name;
}

class OggVorbisDecodeTest : public OggVorbisStreamTest, public testing::WithParamInterface<SLayout>
{
};

TEST_P(OggVorbisDecodeTest, DecodesWhatVorbisfileDecodesSampleForSample)
{
    const SLayout& layout = GetParam();
    const test::COggWriter writer(layout.channels, layout.rate);
    tools::sound::SPcm tone = writer.TonePcm(1.5);
    // Vorbis carries floats, so a tone scaled by 2.5 comes back beyond full scale and reaches the
    // decoder's limits.
    for (float& sample : tone.samples)
        sample *= layout.gain;
    const Bytes data = writer.Encode(tone);
    ASSERT_TRUE(Open(data));
    EXPECT_EQ(m_Stream.GetRate(), layout.rate);
    EXPECT_EQ(m_Stream.IsStereo(), layout.channels == 2);

    const Pcm decoded = DecodeAll(m_Stream);
    const Pcm expected = DecodeWithVorbisfile(data);
    ASSERT_EQ(decoded.size(), tone.samples.size());
    EXPECT_TRUE(decoded == expected);
    EXPECT_DOUBLE_EQ(m_Stream.GetDuration(), 1.5);
    if (layout.gain > 1.0f)
    {
        // Both limits must really occur, or the equality above would say nothing about clipping.
        EXPECT_NE(std::count(decoded.begin(), decoded.end(), int16_t{32767}), 0);
        EXPECT_NE(std::count(decoded.begin(), decoded.end(), int16_t{-32768}), 0);
    }
    // At the end of the stream nothing is written, so a null buffer is accepted.
    EXPECT_EQ(m_Stream.Decode(nullptr, 8192), 0u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, OggVorbisDecodeTest,
                         testing::Values(SLayout{"mono_22050", 1, 22050, 1.0f},
                                         SLayout{"stereo_44100", 2, 44100, 1.0f},
                                         SLayout{"stereo_over_full_scale", 2, 44100, 2.5f}),
                         [](const testing::TestParamInfo<SLayout>& info) { return info.param.name; });

struct SUnusable
{
    const char* name;
    Bytes data;
};

TEST_F(OggVorbisStreamTest, DataThatDoesNotOpenLeavesNoDataBehind)
{
    const test::COggWriter stereo(2, 44100);
    Bytes noPages(20000, 0x55);
    const SUnusable cases[] = {
        {"three channels", test::COggWriter(3, 44100).Tone(0.5)},
        {"identification header damaged", stereo.DamagedHeader(0.5, 0)},
        {"comment header damaged", stereo.DamagedHeader(0.5, 1)},
        {"setup header damaged", stereo.DamagedHeader(0.5, 2)},
        {"no pages", noPages},
        {"nothing", {}},
    };
    for (const SUnusable& unusable : cases)
    {
        SCOPED_TRACE(unusable.name);
        EXPECT_FALSE(Open(unusable.data));
        EXPECT_FALSE(m_Stream.HasData());
        EXPECT_EQ(m_Stream.Decode(nullptr, 8192), 0u);
        EXPECT_EQ(m_Stream.GetDuration(), 0.0);
    }
    // The same decoder opens good data afterwards.
    EXPECT_TRUE(Open(stereo.Tone(0.5)));
}

// The tone with its identification header's sample rate replaced.
Bytes WithRate(uint32_t rate)
{
    const test::COggWriter mono(1, 44100);
    return mono.Encode(mono.TonePcm(0.2), 1,
                       [rate](int header, Bytes& packet)
                       {
                           constexpr size_t RateOffset = 12; // after the type, "vorbis", version, channels
                           // Packet 0 is the identification header, the one that holds the rate;
                           // the others pass unchanged.
                           if (header == 0)
                               std::memcpy(&packet[RateOffset], &rate, sizeof(rate)); // little-endian
                       });
}

TEST_F(OggVorbisStreamTest, ARateOutsideOneTo384000HzDoesNotOpen)
{
    // As signed 32-bit values the first two are -1 and -2147483648, so a signed check of the upper
    // limit alone would let them through; 384001 is one past the limit.
    for (const uint32_t rate : {4294967295u, 2147483648u, 384001u})
    {
        SCOPED_TRACE(rate);
        test::CLogCapture log;
        EXPECT_FALSE(Open(WithRate(rate)));
        EXPECT_FALSE(m_Stream.HasData());
        EXPECT_EQ(m_Stream.GetRate(), 0);
        EXPECT_EQ(log.CountContaining("Ogg Vorbis rate " + std::to_string(rate) + " Hz is outside 1 to 384000"), 1u);
    }
    for (const uint32_t rate : {1u, 384000u})
    {
        SCOPED_TRACE(rate);
        ASSERT_TRUE(Open(WithRate(rate)));
        EXPECT_EQ(m_Stream.GetRate(), static_cast<int32_t>(rate));
    }
}

TEST_F(OggVorbisStreamTest, PlaysTheFirstVorbisStreamOfChainedAndMultiplexedData)
{
    const test::COggWriter writer(2, 44100);
    const Bytes plain = writer.Tone(1.0, 11);
    ASSERT_TRUE(Open(plain));
    const Pcm expected = DecodeAll(m_Stream);
    ASSERT_EQ(expected.size(), 44100u * 2);

    Bytes junkTail = plain;
    test::COggWriter::AppendJunk(junkTail, 9000);
    // The struct serves here for data that does open. The chained case must last 1 s, not 4, and a
    // foreign stream or a junk tail must change neither length nor samples.
    const SUnusable cases[] = {
        {"chained with a 3 s stream", test::COggWriter::Chain(plain, writer.Tone(3.0, 22))},
        {"a foreign stream first", test::COggWriter::WithForeignStreamFirst(plain, 33)},
        {"9000 junk bytes after the last page", junkTail},
    };
    for (const SUnusable& layout : cases)
    {
        SCOPED_TRACE(layout.name);
        ASSERT_TRUE(Open(layout.data));
        EXPECT_DOUBLE_EQ(m_Stream.GetDuration(), 1.0);
        EXPECT_TRUE(DecodeAll(m_Stream) == expected);
    }
}

TEST_F(OggVorbisStreamTest, AFillReturnsWholeFramesUpToTheAskedSizeThenEnds)
{
    ASSERT_TRUE(Open(test::COggWriter(2, 44100).Tone(0.1)));
    int16_t buffer[4096];
    uint32_t total = 0;
    uint32_t last = 0;
    // 0.1 s is 4410 frames or 17640 bytes. Filled as far as possible, the five calls return 8192,
    // 8192, 1000, 256 and 0: 1001 is no multiple of the 4-byte frame and is rounded down.
    for (uint32_t asked : {8192u, 8192u, 1001u, 8192u, 8192u})
    {
        last = m_Stream.Decode(buffer, asked);
        EXPECT_LE(last, asked);
        EXPECT_EQ(last % 4, 0u);
        total += last;
    }
    EXPECT_EQ(total, 4410u * 4);
    EXPECT_EQ(last, 0u);
    EXPECT_TRUE(m_Stream.IsAtEnd());
}

TEST_F(OggVorbisStreamTest, SeekLandsOnePrimerPacketPastTheTarget)
{
    const test::COggWriter writer(2, 44100);
    ASSERT_TRUE(Open(writer.Tone(3.0)));
    // Decoding everything leaves the stream at its end, so the first seek also has to bring it
    // back from there.
    const Pcm whole = DecodeAll(m_Stream);
    // The first packet after a restart only primes synthesis: half a long block. (Targets on the first
    // audio page decode from the very start and land exactly.)
    constexpr size_t primerFrames = 1024;
    for (const double seconds : {1.0, 1.7, 2.3})
    {
        SCOPED_TRACE(seconds);
        ASSERT_TRUE(m_Stream.Seek(seconds));
        int16_t buffer[2048];
        ASSERT_EQ(m_Stream.Decode(buffer, sizeof buffer), sizeof buffer);
        // An index into interleaved samples: for 1.0 s it is (44100 + 1024) * 2 = 90248.
        const size_t from = (static_cast<size_t>(seconds * 44100) + primerFrames) * 2;
        EXPECT_TRUE(std::equal(buffer, buffer + 2048, whole.begin() + from));
    }
}

TEST_F(OggVorbisStreamTest, SeekRefusesBelowOneMillisecondAndPastTheEnd)
{
    ASSERT_TRUE(Open(test::COggWriter(2, 44100).Tone(1.0)));
    EXPECT_FALSE(m_Stream.Seek(0.0));
    EXPECT_FALSE(m_Stream.Seek(0.0005));
    EXPECT_FALSE(m_Stream.Seek(1.5));
    // Nothing has been decoded yet, so the end state comes from a refused seek; the accepted one
    // below clears it.
    EXPECT_TRUE(m_Stream.IsAtEnd());
    EXPECT_TRUE(m_Stream.Seek(0.5));
    EXPECT_FALSE(m_Stream.IsAtEnd());
}

} // namespace
} // namespace vx::sound
