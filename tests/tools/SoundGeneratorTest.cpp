/*
 * Checks the sound command from the outside: it is run with a sound's name and an output path, and
 * the Ogg file it leaves is read back, decoded and measured. One parameterised test covers the
 * table of sounds, the looping ones also for the seam between end and start. The wave tests go the
 * other way: they assemble small wave files in memory, intact or damaged, and compare the measured
 * statistics with values worked out by hand. Files go into the fixture's temporary folder, so a
 * name used twice within one test overwrites the earlier file.
 */
#include "vxsoundgen/SampleSounds.h"
#include "vxsoundgen/SoundCommand.h"
#include "vxsoundgen/WaveStats.h"

#include "vx/misc/Crc32.h"
#include "vx/misc/LittleEndian.h"
#include "vx/sound/OggVorbisStream.h"

#include "support/BinaryFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <cmath>
#include <cstring>
#include <string_view>

namespace
{

namespace fsys = std::filesystem;
using namespace vx::tools::sound;
using Bytes = std::vector<uint8_t>;
using vx::test::ReadBinaryFile;
using vx::test::WriteBinaryFile;

// The zero defaults are what a stream that fails to open returns, so the checks on channels and
// rate then fail instead of reading garbage.
struct SDecoded
{
    double seconds = 0.0;
    int channels = 0;
    int32_t rate = 0;
    // Samples of all channels interleaved: for stereo, frame f lies at 2f and 2f + 1.
    std::vector<int16_t> pcm;
};

SDecoded Decode(const Bytes& data)
{
    SDecoded decoded;
    vx::sound::COggVorbisStream stream;
    stream.SetData(data.data(), static_cast<uint32_t>(data.size()));
    if (!stream.Open())
        return decoded;
    decoded.seconds = stream.GetDuration();
    decoded.channels = stream.GetChannels();
    decoded.rate = stream.GetRate();
    int16_t buffer[4096];
    // Decode takes the buffer size in bytes (8192) and returns the bytes written, zero ending the
    // loop. Halving turns bytes into 16-bit samples, so a full buffer appends 4096 of them.
    while (const uint32_t bytes = stream.Decode(buffer, sizeof buffer))
        decoded.pcm.insert(decoded.pcm.end(), buffer, buffer + bytes / 2);
    return decoded;
}

class SoundGeneratorTest : public testing::Test
{
protected:
    // Uses EXPECT because ASSERT needs a function that returns void. After a failed command the
    // file is therefore still read, and the command's error text is already in the report.
    Bytes Generate(const std::string& name, const std::string& file)
    {
        const fsys::path path = m_Dir.Path() / file;
        std::string output;
        std::string error;
        EXPECT_EQ(RunSoundCommand({name, path.string()}, output, error), 0) << error;
        return ReadBinaryFile(path);
    }

    vx::test::CTempDir m_Dir;
};

struct SSound
{
    const char* name;
    int channels;
    double seconds;
    // Allowed difference in seconds; 0.0 demands the exact length, as for the 32-second theme.
    double tolerance;
    bool loops;
};

// GoogleTest finds this overload by argument type and prints the sound's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const SSound& c, std::ostream* out)
{
    *out << c.name;
}

class SampleSoundTest : public SoundGeneratorTest, public testing::WithParamInterface<SSound>
{
};

TEST_P(SampleSoundTest, IsTheSameEveryRunAndHasItsLayout)
{
    const SSound& sound = GetParam();
    const Bytes first = Generate(sound.name, "first.ogg");
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files byte by byte.
    EXPECT_TRUE(first == Generate(sound.name, "second.ogg"));

    // The serial number is the checksum of the name.
    ogg_page page{};
    // The cast is needed because ogg_page holds a non-const pointer; ogg_page_serialno just reads
    // four bytes of the header through it.
    page.header = const_cast<unsigned char*>(first.data());
    // 27 bytes is the fixed part of an Ogg page header, before its segment table, and it includes
    // the serial number.
    page.header_len = 27;
    EXPECT_EQ(static_cast<uint32_t>(ogg_page_serialno(&page)),
              vx::misc::Crc32(sound.name, std::strlen(sound.name)));

    const SDecoded decoded = Decode(first);
    EXPECT_EQ(decoded.channels, sound.channels);
    EXPECT_EQ(decoded.rate, 44100);
    EXPECT_NEAR(decoded.seconds, sound.seconds, sound.tolerance);
    // Ties the reported duration to the samples really decoded: 32 s in stereo is 1411200 frames,
    // so 2822400 values. Rounding matters because a duration such as 0.06 times 44100 may land
    // just beside the whole number 2646.
    EXPECT_EQ(decoded.pcm.size(), static_cast<size_t>(std::lround(decoded.seconds * 44100)) * sound.channels);
    if (!sound.loops)
        return;

    // Played in a loop, the step from the last frame to the first is like any step inside.
    const size_t frames = decoded.pcm.size() / sound.channels;
    // Each channel is judged against its own largest step, since a loud channel would otherwise
    // hide a click in a quiet one.
    for (int channel = 0; channel < sound.channels; ++channel)
    {
        int largestInner = 0;
        // Starts at frame 1 because every step needs a frame before it. The subtraction is done in
        // int, so even a jump from -32768 to 32767 does not overflow.
        for (size_t frame = 1; frame < frames; ++frame)
        {
            const int step = decoded.pcm[frame * sound.channels + channel] -
                             decoded.pcm[(frame - 1) * sound.channels + channel];
            largestInner = std::max(largestInner, std::abs(step));
        }
        const int seam = decoded.pcm[channel] - decoded.pcm[(frames - 1) * sound.channels + channel];
        EXPECT_LE(std::abs(seam), largestInner) << "channel " << channel;
    }
}

// The last argument names each test after its sound, so names here must be unique and made of
// letters, digits and underscores. A row gives name, channels, seconds, tolerance and whether the
// seam is checked.
INSTANTIATE_TEST_SUITE_P(Sounds, SampleSoundTest,
                         testing::Values(SSound{"click", 1, 0.06, 0.001, false},
                                         SSound{"twinkle", 1, 0.5, 0.001, false},
                                         SSound{"meadow_theme", 2, 32.0, 0.0, true},
                                         SSound{"house_landing", 1, 0.6, 0.001, false},
                                         SSound{"pet_landing", 1, 0.3, 0.001, false},
                                         SSound{"fool_action", 1, 0.4, 0.001, false},
                                         SSound{"action_upgrade", 1, 0.5, 0.001, false},
                                         SSound{"cage_click", 1, 0.15, 0.001, false},
                                         SSound{"cage_breaking", 1, 2.0, 0.001, false},
                                         SSound{"cage_broke_enemy_flee", 1, 0.9, 0.001, false},
                                         SSound{"dog_fight", 1, 1.5, 0.001, false},
                                         SSound{"dog_bay", 1, 0.6, 0.001, false},
                                         SSound{"bear_scream", 1, 1.2, 0.001, false},
                                         SSound{"ferret_scream", 1, 0.6, 0.001, false},
                                         SSound{"car_came", 1, 0.8, 0.001, false},
                                         SSound{"helicopter_flyin", 1, 1.2, 0.001, false},
                                         SSound{"product_take", 1, 0.25, 0.001, false},
                                         SSound{"product_landing", 1, 0.3, 0.001, false},
                                         SSound{"house_click", 1, 0.25, 0.001, false},
                                         SSound{"house_board_landing", 1, 0.35, 0.001, false},
                                         SSound{"house_downgrade", 1, 0.7, 0.001, false},
                                         SSound{"chicken_voice", 1, 0.4, 0.001, false},
                                         SSound{"chicken_hungry", 1, 0.8, 0.001, false},
                                         SSound{"chicken_die", 1, 0.7, 0.001, false},
                                         SSound{"pet_flyout", 1, 0.6, 0.001, false},
                                         SSound{"pig_voice", 1, 0.5, 0.001, false},
                                         SSound{"pig_hungry", 1, 0.9, 0.001, false},
                                         SSound{"pig_die", 1, 0.8, 0.001, false},
                                         SSound{"action_grass_feeding", 1, 0.5, 0.001, false},
                                         SSound{"action_well_water", 1, 0.8, 0.001, false},
                                         SSound{"action_well_auto", 1, 0.35, 0.001, false},
                                         SSound{"fanfare_best_time", 1, 1.6, 0.001, false},
                                         SSound{"item_cancel", 1, 0.35, 0.001, false},
                                         SSound{"roulette", 1, 0.6, 0.001, true}),
                         [](const testing::TestParamInfo<SSound>& info) { return info.param.name; });

// Two kinds of failure are told apart: 2 for a request that makes no sense (an unknown sound, a
// missing output path) and 1 for a valid request whose file cannot be written because its folder
// does not exist.
TEST_F(SoundGeneratorTest, RefusesUnknownSoundsAndBadCommandLines)
{
    std::string output;
    std::string error;
    EXPECT_EQ(RunSoundCommand({"thunder", (m_Dir.Path() / "x.ogg").string()}, output, error), 2);
    EXPECT_NE(error.find("unknown sound 'thunder'"), std::string::npos);
    EXPECT_EQ(RunSoundCommand({"click"}, output, error), 2);
    EXPECT_EQ(RunSoundCommand({"click", (m_Dir.Path() / "missing" / "x.ogg").string()}, output, error), 1);
}

// A wave file as the OpenAL wave writer makes it (extensible float) or as plain 16-bit PCM.
Bytes WaveFile(bool extensible, const std::vector<float>& stereo, uint32_t declaredDataBytes = 0)
{
    const uint32_t bytesPerSample = extensible ? 4 : 2;
    const uint32_t dataBytes = static_cast<uint32_t>(stereo.size()) * bytesPerSample;
    const uint32_t formatBytes = extensible ? 40 : 16;
    // RIFF header of 12, format chunk header of 8, the format itself, data header of 8, then the
    // samples. The two-second stereo signal has 176400 samples, which makes 352844 bytes as plain
    // PCM and 705668 as extensible float.
    Bytes file(12 + 8 + formatBytes + 8 + dataBytes);
    uint8_t* at = file.data();
    std::memcpy(at, "RIFF", 4);
    // The RIFF size leaves out the 8 bytes of its own tag and size field.
    vx::misc::WriteLeU32(at + 4, static_cast<uint32_t>(file.size() - 8));
    std::memcpy(at + 8, "WAVEfmt ", 8);
    vx::misc::WriteLeU32(at + 16, formatBytes);
    vx::misc::WriteLeU16(at + 20, extensible ? 0xFFFE : 1);
    vx::misc::WriteLeU16(at + 22, 2);
    vx::misc::WriteLeU32(at + 24, 44100);
    // Bytes per second, then bytes per frame, then bits per sample: 352800, 8 and 32 for float,
    // 176400, 4 and 16 for plain PCM.
    vx::misc::WriteLeU32(at + 28, 44100 * 2 * bytesPerSample);
    vx::misc::WriteLeU16(at + 32, 2 * bytesPerSample);
    vx::misc::WriteLeU16(at + 34, 8 * bytesPerSample);
    if (extensible)
    {
        // Size of the extension that follows, 22 bytes, which brings the 16 basic bytes and this
        // 2-byte field to the 40 declared above.
        vx::misc::WriteLeU16(at + 36, 22);
        vx::misc::WriteLeU16(at + 38, 32);
        vx::misc::WriteLeU32(at + 40, 3);  // front left and right
        vx::misc::WriteLeU16(at + 44, 3);  // the sub-format: IEEE float
    }
    at += 20 + formatBytes;
    std::memcpy(at, "data", 4);
    // A non-zero declaredDataBytes goes into the header alone; the file keeps its real length,
    // which is how a truncated file is imitated.
    vx::misc::WriteLeU32(at + 4, declaredDataBytes ? declaredDataBytes : dataBytes);
    at += 8;
    for (const float sample : stereo)
    {
        if (extensible)
        {
            std::memcpy(at, &sample, 4);
        }
        else
        {
            // The product is cut toward zero, so 0.5 becomes 16383, and the second cast keeps the
            // bits of negative samples. Input has to stay within -1 to 1 to fit 16 bits.
            vx::misc::WriteLeU16(at, static_cast<uint16_t>(static_cast<int16_t>(sample * 32767.0f)));
        }
        at += bytesPerSample;
    }
    return file;
}

// 0.5 s of silence, 1 s of a sine at half scale, 0.5 s of silence.
std::vector<float> QuietLoudQuiet()
{
    std::vector<float> stereo(2 * 44100 * 2, 0.0f);
    // Frames 22050 to 66149 sound, which is from 0.5 s up to 1.5 s.
    for (size_t frame = 22050; frame < 22050 + 44100; ++frame)
    {
        const float value = static_cast<float>(0.5 * std::sin(2 * 3.14159265358979 * 440.0 * frame / 44100.0));
        stereo[frame * 2] = value;
        stereo[frame * 2 + 1] = value;
    }
    return stereo;
}

// Both formats carry the same signal, so one set of expected numbers serves both.
TEST_F(SoundGeneratorTest, WaveStatisticsOfPlainAndExtensibleFiles)
{
    for (const bool extensible : {false, true})
    {
        SCOPED_TRACE(extensible ? "extensible" : "plain");
        const fsys::path path = m_Dir.Path() / "out.wav";
        WriteBinaryFile(path, WaveFile(extensible, QuietLoudQuiet()));
        std::string output;
        std::string error;
        ASSERT_EQ(RunSoundCommand({"wavstat", path.string()}, output, error), 0) << error;
        SWaveStats stats;
        ASSERT_TRUE(ReadWaveStats(ReadBinaryFile(path), stats, error));
        EXPECT_EQ(stats.channels, 2);
        EXPECT_DOUBLE_EQ(stats.seconds, 2.0);
        // The sine starts at zero and rises, so the first audible frame may come slightly after
        // 0.5 s; 0.001 s leaves room for about 44 frames.
        EXPECT_NEAR(stats.firstSound, 0.5, 0.001);
        EXPECT_NEAR(stats.lastSound, 1.5, 0.001);
        // A sine of peak 0.5 has an RMS of 0.5 / sqrt(2). It fills half of the file, which halves
        // the mean square and divides the RMS by sqrt(2) again, giving 0.25.
        EXPECT_NEAR(stats.rms, 0.5 / std::sqrt(2.0) / std::sqrt(2.0), 0.001);
        EXPECT_EQ(output, FormatWaveStats(stats));
        EXPECT_NE(output.find("non_silent 0.500 1.500"), std::string::npos) << output;
    }
}

// The file with its bytes from `at` on replaced by the text's.
Bytes Patched(Bytes file, size_t at, std::string_view text)
{
    // The file is taken by value, so the caller's copy stays intact, and at() throws if the text
    // would run past the end.
    for (const char c : text)
        file.at(at++) = static_cast<uint8_t>(c);
    return file;
}

TEST_F(SoundGeneratorTest, WaveStatisticsRefuseDamagedFiles)
{
    const Bytes good = WaveFile(true, QuietLoudQuiet());
    // Offset 8 holds the form type "WAVE" and offset 12 the tag "fmt "; without the latter the
    // data chunk arrives with no format known.
    const Bytes notWave = Patched(good, 8, "AVI ");
    const Bytes noFormat = Patched(good, 12, "junk");
    Bytes pcm8InFloat = good;
    // The format body starts at 20 and its bits per sample lie 14 bytes in, so 32 becomes 8 while
    // the sub-format still says float.
    vx::misc::WriteLeU16(pcm8InFloat.data() + 20 + 14, 8);
    struct SCase
    {
        const char* name;
        Bytes file;
    } cases[] = {
        {"a data chunk longer than the file", WaveFile(true, QuietLoudQuiet(), 0x7FFFFFF0)},
        {"not a wave file", notWave},
        {"data before any format", noFormat},
        {"float samples of 8 bits", pcm8InFloat},
        {"empty", {}},
    };
    // Refusal alone is not enough: each case must also leave a message.
    for (const SCase& damaged : cases)
    {
        SCOPED_TRACE(damaged.name);
        SWaveStats stats;
        std::string error;
        EXPECT_FALSE(ReadWaveStats(damaged.file, stats, error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
