/*
 * Runs the audio manager against real OpenAL code on a loopback device, whose output is rendered
 * into memory and checked for sound or silence. The fixture supplies the device opener, a short
 * tone and separate clocks for game time and statistics. No threads are started, so a test decides
 * when the manager updates and when samples are rendered. Other cases cover a device that cannot
 * be opened and the statistics files, which depend on the debug level and the tick.
 */
#include "SoundTypes.h"

#include "vx/core/TimeSystem.h"
#include "vx/sound/AudioManager.h"
#include "vx/sound/openal/OpenAl.h"

#include "support/LogCapture.h"
#include "support/LoopbackDeviceOpener.h"
#include "support/ManualClock.h"
#include "support/OggWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vx::sound
{
namespace
{

// The audio manager on OpenAL: a loopback device streamed by hand.
class AudioOutputTest : public testing::Test
{
protected:
    SAudioOptions Options()
    {
        SAudioOptions options;
        // The options point into the fixture, which outlives the managers because those are locals
        // of the test bodies.
        options.output.opener = &m_Opener;
        options.output.startThreads = false;
        return options;
    }

    // Statistics into the test's folder on the test's tick, from this debug level.
    SAudioOptions StatisticsOptions(int32_t debugLevel)
    {
        SAudioOptions options = Options();
        options.statisticsFolder = m_Folder.Path();
        // A clock apart from game time, so a test can reach the next statistics file without
        // moving the sounds' time.
        options.tickClock = &m_Tick;
        options.debugLevel = debugLevel;
        return options;
    }

    test::CLogCapture m_Log;
    test::CManualClock m_Clock;
    core::CTimeSystem m_Time{m_Clock};
    test::CLoopbackDeviceOpener m_Opener;
    // Half a second long, which the manager reports as 500 ms.
    const std::vector<uint8_t> m_Tone = test::COggWriter(2, 44100).Tone(0.5);
    test::CTempDir m_Folder;
    test::CManualClock m_Tick;
};

// Exact comparison is meant: a sample other than zero counts as sound. An empty buffer counts as
// silent.
bool IsSilent(const std::vector<float>& output)
{
    return std::all_of(output.begin(), output.end(), [](float sample) { return sample == 0.0f; });
}

TEST_F(AudioOutputTest, PlaysThroughTheOutputItOpensAndClosesIt)
{
    {
        // The inner scope destroys the types and then the manager, so the checks after it see the
        // output closed.
        CAudioManager audio(m_Time, Options());
        CSoundTypes types(audio);
        types.Add("tone", {}, &m_Tone);
        EXPECT_TRUE(audio.IsInitialized());
        ASSERT_NE(GetOpenAlDevice(), nullptr);
        const int32_t id = audio.PlaySound(IdString("tone"), -2.0f, 50.0f, -2, -2, -2.0f);
        EXPECT_NE(id, 0);
        EXPECT_DOUBLE_EQ(audio.GetDuration(id), 500.0);
        EXPECT_FALSE(IsSilent(test::CLoopbackDeviceOpener::Render(4096)));
        audio.StopSound(id, 0.0f);
        audio.Update();
        EXPECT_FALSE(audio.HasSound(id));
        EXPECT_TRUE(IsSilent(test::CLoopbackDeviceOpener::Render(4096)));
    }
    EXPECT_EQ(GetOpenAlDevice(), nullptr);
    EXPECT_EQ(GetOpenAlPool(), nullptr);
    EXPECT_EQ(m_Log.CountContaining("OpenAL error"), 0u);
}

TEST_F(AudioOutputTest, WithoutADeviceItWarnsOnceAndPlaysNothing)
{
    m_Opener.RefuseOpens(1);
    CAudioManager audio(m_Time, Options());
    CSoundTypes types(audio);
    types.Add("tone", {}, &m_Tone);
    EXPECT_FALSE(audio.IsInitialized());
    EXPECT_EQ(audio.PlaySound(IdString("tone"), -2.0f, -2.0f, -2, -2, -2.0f), 0);
    // Group volumes are still kept when there is no device to play on.
    audio.SetGroupVolume(IdString("music"), 40.0f);
    EXPECT_EQ(audio.GetGroupVolume(IdString("music")), 40.0f);
    EXPECT_EQ(m_Log.CountContaining("Cannot initialize audio subsystem."), 1u);
    EXPECT_EQ(m_Log.CountContaining("OpenAL error"), 0u);
}

std::string ReadText(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as empty text, so a comparison fails instead of throwing.
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(AudioOutputTest, AtDebugLevel3EveryFiveSecondsAFileCountsTheLiveSounds)
{
    CAudioManager audio(m_Time, StatisticsOptions(3));
    CSoundTypes types(audio);
    for (const char* name : {"twinkle", "birds", "quiet"})
        types.Add(name, {}, &m_Tone);
    // A repeat count of -1 loops the sounds, so they are still alive when the files are written.
    // The quiet type is never played and must not be listed.
    for (const char* name : {"twinkle", "birds", "birds"})
        audio.PlaySound(IdString(name), -2.0f, -2.0f, -2, -1, -2.0f);

    const auto files = [&]
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path()))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before comparing.
        std::sort(names.begin(), names.end());
        return names;
    };
    audio.Update();
    m_Tick.Set(5000);
    audio.Update();
    EXPECT_TRUE(files().empty());
    // The interval must be exceeded, not just reached: nothing at 5000, a file at 5001.
    m_Tick.Set(5001);
    audio.Update();
    EXPECT_EQ(files(), std::vector<std::string>({"sound_stat_A"}));
    EXPECT_EQ(ReadText(m_Folder.Path() / "sound_stat_A"), "               birds 2\n             twinkle 1\n");
    // This is 5001 ticks after the first file, so a second is due. The update one tick later adds
    // none.
    m_Tick.Set(10002);
    audio.Update();
    m_Tick.Set(10003);
    audio.Update();
    EXPECT_EQ(files(), std::vector<std::string>({"sound_stat_A", "sound_stat_B"}));
}

TEST_F(AudioOutputTest, BelowDebugLevel3NoFileIsWritten)
{
    CAudioManager audio(m_Time, StatisticsOptions(2));
    audio.Update();
    // Far beyond the interval that produces a file at level 3, so the level alone keeps the folder
    // empty.
    m_Tick.Set(20000);
    audio.Update();
    EXPECT_TRUE(std::filesystem::is_empty(m_Folder.Path()));
}

} // namespace
} // namespace vx::sound
