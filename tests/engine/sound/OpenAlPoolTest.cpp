/*
 * Plays tones through pooled sources on the loopback device and compares the output with the
 * decoded PCM exactly. The playing tests follow one pattern: Tone makes the data, Acquire takes a
 * source for it, and Render alternates output with streaming, so a source that runs dry shows up
 * as a mismatch. The state table applies a short run of operations to a playing source and checks
 * where the sound goes on. The last tests drain the pool to count its free sources.
 */
#include "LoopbackPool.h"

#include <functional>

namespace vx::sound
{
namespace
{

using OpenAlPoolTest = LoopbackPoolTest;

TEST_F(OpenAlPoolTest, ALoopRepeatsItsPcmBitForBitAndItsPositionKeepsGrowing)
{
    Tone(1.0);
    ISoundSource* source = Acquire();
    ASSERT_NE(source, nullptr);
    source->SetLooping(true);
    source->Play();
    const size_t frames = ToneFrames() * 5 / 2;
    const Output output = Render(frames);
    EXPECT_FALSE(IsSilent(output));
    EXPECT_TRUE(output == Expected(0, frames, 1.0f, true));
    // Two and a half passes of 1 s give 2.5: the position counts all passes, while the duration
    // stays that of one.
    EXPECT_NEAR(source->GetPosition(), 2.5, 0.001);
    EXPECT_DOUBLE_EQ(source->GetDuration(), 1.0);
    source->Update();
    EXPECT_FALSE(source->IsStopped());
    EXPECT_EQ(m_Log.CountContaining("OpenAL error"), 0u);
}

TEST_F(OpenAlPoolTest, AStreamShorterThanOneBufferReportsStoppedOnlyOnceRendered)
{
    // 0.02 s is 882 frames. The first render leaves 82 to play, so the source still counts as
    // playing although its data fits in one buffer; the second runs past the end, where Expected
    // gives zeros.
    Tone(0.02);
    ISoundSource* source = Acquire();
    ASSERT_NE(source, nullptr);
    source->Play();
    source->Update();
    EXPECT_FALSE(source->IsStopped());
    EXPECT_TRUE(Render(800) == Expected(0, 800, 1.0f));
    source->Update();
    EXPECT_FALSE(source->IsStopped());
    EXPECT_TRUE(Render(1200) == Expected(800, 1200, 1.0f));
    source->Update();
    EXPECT_TRUE(source->IsStopped());
}

TEST_F(OpenAlPoolTest, HalfGainHalvesEverySample)
{
    Tone(0.5);
    ISoundSource* source = Acquire();
    ASSERT_NE(source, nullptr);
    source->SetGain(0.5f);
    source->Play();
    // Exact equality holds because a 16-bit sample over 32768, halved, still fits a float without
    // rounding.
    EXPECT_TRUE(Render(ToneFrames()) == Expected(0, ToneFrames(), 0.5f));
}

struct SStateCase
{
    const char* name;
    std::function<void(ISoundSource&)> act;
    bool stopped;
    // The tone frame the next output starts at; none for silence.
    std::optional<size_t> continuesAt;
};

void PrintTo(const SStateCase& c, std::ostream* out)
{
    *out << c.name;
}

// Every case starts on a source that has played 1000 frames with four buffers (8192 frames) decoded.
class SourceStateTest : public LoopbackPoolTest, public testing::WithParamInterface<SStateCase>
{
};

TEST_P(SourceStateTest, ChangesStateAsTheTableSays)
{
    Tone(2.0);
    ISoundSource* source = Acquire();
    ASSERT_NE(source, nullptr);
    source->Play();
    Render(1000);
    // IsStopped is read right after the operations, with no Update or render between, so the state
    // has to change at once.
    GetParam().act(*source);
    EXPECT_EQ(source->IsStopped(), GetParam().stopped);
    const Output next = Render(2048);
    // This asks whether a frame is given, not whether it is nonzero: SeekBelowOneMillisecond
    // expects frame 0 and still has to sound.
    if (GetParam().continuesAt)
        EXPECT_TRUE(next == Expected(*GetParam().continuesAt, 2048, 1.0f));
    else
        EXPECT_TRUE(IsSilent(next));
}

INSTANTIATE_TEST_SUITE_P(
    Operations, SourceStateTest,
    testing::Values(
        SStateCase{"Pause", [](ISoundSource& s) { s.Pause(); }, false, std::nullopt},
        SStateCase{"PauseResume", [](ISoundSource& s) { s.Pause(); s.Resume(); }, false, 1000},
        SStateCase{"ResumeWhilePlaying", [](ISoundSource& s) { s.Resume(); }, false, 1000},
        SStateCase{"PlayWhilePlaying", [](ISoundSource& s) { s.Play(); }, false, 1000},
        SStateCase{"Stop", [](ISoundSource& s) { s.Stop(); }, true, std::nullopt},
        SStateCase{"PauseStop", [](ISoundSource& s) { s.Pause(); s.Stop(); }, true, std::nullopt},
        SStateCase{"StopPause", [](ISoundSource& s) { s.Stop(); s.Pause(); }, true, std::nullopt},
        SStateCase{"StopResume", [](ISoundSource& s) { s.Stop(); s.Resume(); }, true, std::nullopt},
        // The stream keeps its position over a stop: play goes on after what had been queued.
        SStateCase{"StopPlay", [](ISoundSource& s) { s.Stop(); s.Play(); }, false, 8192},
        // A seek plays, also from pause; it lands one primer packet (1024 frames) past its target.
        SStateCase{"PauseSeek", [](ISoundSource& s) { s.Pause(); s.Seek(1.0); }, false, 44100 + 1024},
        // Below 1 ms the seek starts over.
        SStateCase{"SeekBelowOneMillisecond", [](ISoundSource& s) { s.Seek(0.0005); }, false, 0}),
    [](const testing::TestParamInfo<SStateCase>& info) { return info.param.name; });

TEST_F(OpenAlPoolTest, TheSixtyFifthAcquireGetsNoSourceUntilOneIsReleased)
{
    Tone(0.1);
    std::vector<ISoundSource*> sources;
    for (size_t i = 0; i < COpenAlPool::PoolSize; ++i)
        sources.push_back(Acquire());
    EXPECT_EQ(std::count(sources.begin(), sources.end(), nullptr), 0);
    EXPECT_EQ(Acquire(), nullptr);
    EXPECT_EQ(m_Log.Count("OpenAL", misc::LogWarning,
                          "Total number of concurrently playing sounds exceeded allowed maximum (64)."),
              1u);
    m_Pool->ReleaseSource(sources[17]);
    // With all 64 sources taken and just one given back, the next acquire has to return that very
    // one.
    EXPECT_EQ(Acquire(), sources[17]);
}

TEST_F(OpenAlPoolTest, DataThatDoesNotOpenGetsNoSourceAndLeavesItFree)
{
    const Bytes damaged = test::COggWriter(2, 44100).DamagedHeader(0.1, 2);
    // If either failed attempt kept a source, the 64 acquires below would run out and one would be
    // null.
    EXPECT_EQ(m_Pool->AcquireSource(damaged.data(), static_cast<uint32_t>(damaged.size())), nullptr);
    EXPECT_EQ(m_Pool->AcquireSource(nullptr, 0), nullptr);
    Tone(0.1);
    std::vector<ISoundSource*> sources;
    for (size_t i = 0; i < COpenAlPool::PoolSize; ++i)
        sources.push_back(Acquire());
    EXPECT_EQ(std::count(sources.begin(), sources.end(), nullptr), 0);
}

} // namespace
} // namespace vx::sound
