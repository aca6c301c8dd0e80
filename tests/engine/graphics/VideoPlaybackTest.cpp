/*
 * Plays short generated clips through the opaque and the translucent player and compares the shown
 * pictures with references made from the same clips. A script is a list of advances, seeks and
 * pauses; Play runs it, updates the player after a step unless it is paused, and asks an oracle
 * what belongs to the player's current time. The scripts run with and without a thread pool and
 * must give equal pictures, so background decoding may change when work is done but not what is
 * seen. Further tests cover a blocked or idle pool, the end of a video, bad input and early
 * destruction.
 */
#include "vx/graphics/TranslucentPlayState.h"
#include "vx/graphics/VideoPlayState.h"

#include "support/LogCapture.h"
#include "support/TestVideo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace vx::graphics
{
namespace
{

using Bgra = std::vector<uint8_t>;

// Times are in milliseconds. Twelve colour frames of 40 and six mask frames of 80 both last 480,
// so the two streams end together.
constexpr uint32_t s_Interval = 40;
constexpr uint32_t s_AlphaInterval = 80;
constexpr uint32_t s_Duration = 480;

using SClip = test::STestClip;

// An empty duration leaves the length out of the stream, and the player has to derive it from the
// frames.
SClip MakeClip(const test::SClipShape& shape, std::optional<double> duration = s_Duration)
{
    return test::MakeTestClip(shape, duration);
}

// Built on first use, then shared read-only by the tests. The oracles count on its twelve frames.
const SClip& Colour()
{
    static const SClip clip = MakeClip({});
    return clip;
}

// Half the colour's frame rate, key frames every other frame.
const SClip& Alpha()
{
    static const SClip clip = MakeClip({64, 48, 6, s_AlphaInterval, 2, true});
    return clip;
}

// Clamps to the last frame: 479 / 40 is 11, but 480 would give 12, one past the end. There must be
// at least one frame, since frames - 1 would wrap around for zero.
size_t FrameAt(uint32_t time, uint32_t interval, size_t frames)
{
    return std::min<size_t>(time / interval, frames - 1);
}

// What a correct player shows at a playback time.
Bgra OracleOpaque(uint32_t time)
{
    return test::ReferenceBgra(Colour().pictures[FrameAt(time, s_Interval, 12)]);
}

// Both streams are looked up at the same time but with their own interval: at 120 ms colour frame
// 3 goes with mask frame 1, which began at 80 ms.
Bgra OracleTranslucent(uint32_t time)
{
    return test::ReferenceBgra(Colour().pictures[FrameAt(time, s_Interval, 12)],
                               &Alpha().pictures[FrameAt(time, s_AlphaInterval, 6)]);
}

// Returns a copy because the player's buffer may change with the next update, while Play keeps the
// earlier pictures. The width is widened first so that the byte count is computed in size_t.
Bgra Picture(const CVideoPlayback& playback)
{
    const uint8_t* picture = playback.GetPicture();
    return Bgra(picture, picture + size_t{playback.GetWidth()} * playback.GetHeight() * 4);
}

std::unique_ptr<CVideoPlayback> LoadOpaque(mt::CThreadPool* pool)
{
    auto state = std::make_unique<VideoPlayState>(pool);
    // A non-fatal check, as GoogleTest's fatal ones cannot be used in a function that returns a
    // value. The clip is static, so its bytes outlive the player.
    EXPECT_TRUE(state->Load(Colour().bytes.data(), Colour().bytes.size()));
    return state;
}

std::unique_ptr<CVideoPlayback> LoadTranslucent(mt::CThreadPool* pool)
{
    auto state = std::make_unique<TranslucentPlayState>(pool);
    EXPECT_TRUE(state->Load(Colour().bytes.data(), Colour().bytes.size(), Alpha().bytes.data(),
                            Alpha().bytes.size()));
    return state;
}

// One step of a script: what the owner does before drawing.
struct SStep
{
    enum Kind
    {
        Advance,
        Seek,
        Pause,
        Resume,
    } kind;
    // The distance of an Advance or the target time of a Seek; Pause and Resume ignore it.
    uint32_t value = 0;
};

std::vector<SStep> Repeat(SStep step, int count)
{
    return std::vector<SStep>(count, step);
}

struct SScript
{
    const char* name;
    bool loop;
    std::vector<SStep> steps;
};

// Other tests pick scripts 0 and 3 by position, so a new script belongs at the end.
std::vector<SScript> Scripts()
{
    // The even steps stop short of 480: 11 * 40 = 440 and 29 * 16 = 464 both end in frame 11. The
    // hitch goes from 40 to 240 ms and skips frames 2 to 5. The seeks land inside a frame, 300 in
    // frame 7 and 50 in frame 1. The loops cover 26 * 40 = 1040 ms, just over two durations, and
    // steps of 37 cross the end off a frame boundary. The paused steps do not count, which leaves
    // 80 ms.
    std::vector<SScript> scripts = {
        {"steps of 40 ms", false, Repeat({SStep::Advance, 40}, 11)},
        {"steps of 16 ms", false, Repeat({SStep::Advance, 16}, 29)},
        {"a 200 ms hitch",
         false,
         {{SStep::Advance, 40}, {SStep::Advance, 200}, {SStep::Advance, 40}, {SStep::Advance, 16}}},
        {"seeks",
         false,
         {{SStep::Advance, 40},
          {SStep::Seek, 300},
          {SStep::Advance, 40},
          {SStep::Seek, 50},
          {SStep::Advance, 40}}},
        {"two loops", true, Repeat({SStep::Advance, 40}, 26)},
        {"two loops in odd steps", true, Repeat({SStep::Advance, 37}, 28)},
        {"a pause",
         false,
         {{SStep::Advance, 40},
          {SStep::Pause},
          {SStep::Advance, 40},
          {SStep::Advance, 40},
          {SStep::Resume},
          {SStep::Advance, 40}}},
    };
    return scripts;
}

// Plays a script, drawing (updating) after every step; answers the pictures shown.
std::vector<Bgra> Play(CVideoPlayback& playback, const SScript& script,
                       const std::function<Bgra(uint32_t)>& oracle)
{
    playback.SetLooping(script.loop);
    // The first picture has to be ready after loading, before any update.
    std::vector<Bgra> shown{Picture(playback)};
    EXPECT_EQ(shown.back(), oracle(playback.GetTime()));
    for (size_t i = 0; i < script.steps.size(); ++i)
    {
        const SStep& step = script.steps[i];
        switch (step.kind)
        {
        case SStep::Advance:
            playback.Advance(step.value);
            break;
        case SStep::Seek:
            playback.Seek(step.value);
            break;
        case SStep::Pause:
            playback.Pause();
            break;
        case SStep::Resume:
            playback.Resume();
            break;
        }
        // A paused player is not updated, yet its picture is still recorded and has to match the
        // halted time.
        if (!playback.IsPaused())
            playback.Update();
        shown.push_back(Picture(playback));
        // The oracle is given the player's own time, so this proves that picture and clock agree,
        // not that the clock is right.
        EXPECT_EQ(shown.back(), oracle(playback.GetTime()))
            << "step " << i << " at " << playback.GetTime() << " ms";
    }
    return shown;
}

struct SKind
{
    const char* name;
    std::function<std::unique_ptr<CVideoPlayback>(mt::CThreadPool*)> load;
    std::function<Bgra(uint32_t)> oracle;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const SKind& kind, std::ostream* out)
{
    *out << kind.name;
}

class videoPlaybackScriptTest : public testing::TestWithParam<SKind>
{
};

TEST_P(videoPlaybackScriptTest, ShowsTheRightFrameAtEveryStepWithAndWithoutThePool)
{
    for (const SScript& script : Scripts())
    {
        SCOPED_TRACE(script.name);
        std::vector<Bgra> synchronous;
        {
            SCOPED_TRACE("without a pool");
            const auto playback = GetParam().load(nullptr);
            EXPECT_FALSE(playback->IsAsync());
            synchronous = Play(*playback, script, GetParam().oracle);
        }
        {
            SCOPED_TRACE("with a pool");
            // Started before loading, since a player given an idle pool decodes on the calling
            // thread. Declared before the player so that it is destroyed after it.
            mt::CThreadPool pool(2);
            ASSERT_TRUE(pool.Start());
            const auto playback = GetParam().load(&pool);
            EXPECT_TRUE(playback->IsAsync());
            EXPECT_EQ(Play(*playback, script, GetParam().oracle), synchronous);
        }
    }
}

// Occupies a worker, or a queue place, until released.
class CBlocker final : public mt::CThreadPool::CTask
{
public:
    // Keeps a reference, so the flag has to outlive the task.
    explicit CBlocker(std::atomic<bool>& release) : m_Release(release) {}
    bool Run(mt::CThreadPool::CWorker&) override
    {
        // Set before the wait, to tell the test that the task has left the queue.
        m_Started = true;
        while (!m_Release)
            std::this_thread::yield();
        return false;
    }
    std::atomic<bool> m_Started = false;

private:
    std::atomic<bool>& m_Release;
};

TEST_P(videoPlaybackScriptTest, KeepsShowingTheRightFrameWhileThePoolQueueIsFull)
{
    mt::CThreadPool pool(1);
    ASSERT_TRUE(pool.Start());
    std::atomic<bool> release = false;
    std::vector<std::unique_ptr<CBlocker>> blockers;
    std::vector<int32_t> ids;
    // One more than the queue holds, because the first task is running. Until that one has started
    // it takes up a queue place itself, and the last Enqueue could be refused.
    for (size_t i = 0; i < mt::CThreadPool::MaxWaitingTasks + 1; ++i)
    {
        blockers.push_back(std::make_unique<CBlocker>(release));
        ids.push_back(pool.Enqueue(blockers.back().get()));
        ASSERT_NE(ids.back(), -1);
        // The first one runs on the only worker; the others fill the queue.
        while (i == 0 && !blockers[0]->m_Started)
            std::this_thread::yield();
    }
    CBlocker extra(release);
    // The refusal, -1, proves that the queue is full before the player is made.
    ASSERT_EQ(pool.Enqueue(&extra), -1);
    {
        // The only worker is stuck, so right pictures can come only from decoding on the calling
        // thread. The second script carries on at 440 ms: its first step reaches the end at 480
        // before the seek goes back to 300.
        const auto playback = GetParam().load(&pool);
        Play(*playback, Scripts()[0], GetParam().oracle);
        Play(*playback, Scripts()[3], GetParam().oracle);
    }
    // The player was destroyed while the worker was still blocked, so its destructor may not wait
    // for a free worker; that would hang here.
    release = true;
    // The blockers are destroyed before the pool, so each task has to be finished first.
    for (const int32_t id : ids)
        pool.Wait(id);
}

// The lambda supplies the test name suffixes, which GoogleTest requires to be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Kinds, videoPlaybackScriptTest,
                         testing::Values(SKind{"Opaque", LoadOpaque, OracleOpaque},
                                         SKind{"Translucent", LoadTranslucent, OracleTranslucent}),
                         [](const testing::TestParamInfo<SKind>& info) { return info.param.name; });

TEST(videoPlaybackTest, NonLoopingVideoFinishesOnItsLastFrame)
{
    const auto playback = LoadOpaque(nullptr);
    // 470 lies in the last frame, which starts at 440, so the video still runs; 200 more passes
    // 480 and ends it. Update then answers false, but the last picture stays.
    playback->Advance(470);
    EXPECT_TRUE(playback->Update());
    playback->Advance(200);
    EXPECT_FALSE(playback->Update());
    EXPECT_TRUE(playback->IsFinished());
    EXPECT_EQ(Picture(*playback), OracleOpaque(479));
    playback->Advance(200);
    EXPECT_FALSE(playback->Update());
    EXPECT_EQ(Picture(*playback), OracleOpaque(479));
}

TEST(videoPlaybackTest, PausesNestAndStopTheClock)
{
    const auto playback = LoadOpaque(nullptr);
    playback->Pause();
    playback->Pause();
    // One of two pauses is undone, so the next advance is still ignored; the clock moves only
    // after the second resume.
    playback->Resume();
    playback->Advance(40);
    EXPECT_EQ(playback->GetTime(), 0u);
    playback->Resume();
    playback->Advance(40);
    EXPECT_EQ(playback->GetTime(), 40u);
}

TEST(videoPlaybackTest, SeekBeyondTheDurationDoesNothing)
{
    const auto playback = LoadOpaque(nullptr);
    playback->Advance(100);
    playback->Update();
    // The duration itself is already out of range, as valid times run from 0 to 479.
    EXPECT_FALSE(playback->Seek(s_Duration));
    EXPECT_EQ(playback->GetTime(), 100u);
}

TEST(videoPlaybackTest, MaskOfAnotherSizeIsRefused)
{
    const SClip odd = MakeClip({33, 17, 2, 40, 1, true});
    TranslucentPlayState state(nullptr);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(
        state.Load(Colour().bytes.data(), Colour().bytes.size(), odd.bytes.data(), odd.bytes.size()));
    // The text is compared exactly, so the message and this line have to change together.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Video and alpha video has diffrent width or height\n");
    EXPECT_FALSE(state.IsLoaded());
}

TEST(videoPlaybackTest, StreamWithoutDurationLastsToItsLastFrame)
{
    const SClip clip = MakeClip({}, std::nullopt);
    VideoPlayState state(nullptr);
    ASSERT_TRUE(state.Load(clip.bytes.data(), clip.bytes.size()));
    // The last frame starts at 440, and one more interval of 40 makes 480.
    EXPECT_EQ(state.GetDuration(), s_Duration);
}

// A single frame offers no interval to measure, so the duration is 0 and there is no span to loop
// over: the first step finishes the video although looping is on.
TEST(videoPlaybackTest, OneBlockLoopingVideoShowsItsPictureAndFinishes)
{
    for (mt::CThreadPool* pool : {static_cast<mt::CThreadPool*>(nullptr), new mt::CThreadPool(1)})
    {
        // Declared before the player, so the pool is deleted after it; in the null round it owns
        // nothing.
        std::unique_ptr<mt::CThreadPool> owned(pool);
        if (pool)
            pool->Start();
        const SClip clip = MakeClip({64, 48, 1, 40, 1, false}, std::nullopt);
        VideoPlayState state(pool);
        ASSERT_TRUE(state.Load(clip.bytes.data(), clip.bytes.size()));
        EXPECT_EQ(state.GetDuration(), 0u);
        state.SetLooping(true);
        state.Advance(40);
        EXPECT_FALSE(state.Update());
        EXPECT_TRUE(state.IsFinished());
        EXPECT_EQ(Picture(state), test::ReferenceBgra(clip.pictures[0]));
    }
}

TEST(videoPlaybackTest, FramesOfAnotherSizeConvertTheOverlapAndLogOnce)
{
    // The track header says 64 x 48, the frames are 33 x 17.
    const std::vector<tools::art::SWebmFrame> frames = test::EncodeClip({33, 17, 4, 40, 2, false});
    tools::art::SWebmLayout layout;
    layout.width = 64;
    layout.height = 48;
    layout.duration = 160;
    const std::vector<uint8_t> bytes = tools::art::WriteWebm(layout, frames);
    test::CLogCapture log;
    VideoPlayState state(nullptr);
    ASSERT_TRUE(state.Load(bytes.data(), bytes.size()));
    // Three steps of 40 reach 120 ms, where frame 3, the last, begins. The four frames share the
    // wrong size, yet one warning is expected.
    for (int i = 0; i < 3; ++i)
    {
        state.Advance(40);
        state.Update();
    }
    size_t mismatches = 0;
    for (const auto& line : log.Lines())
        mismatches += line.category == "graphics" && line.level == misc::LogWarning;
    EXPECT_EQ(mismatches, 1u);
    const Bgra expected = test::ReferenceBgra(test::DecodeSequentially(frames)[3]);
    const Bgra shown = Picture(state);
    // Rows are compared one at a time because their lengths differ: 33 * 4 = 132 bytes in the
    // frame, 64 * 4 = 256 in the picture. The area outside the overlap is not checked.
    for (uint32_t row = 0; row < 17; ++row)
        EXPECT_TRUE(std::equal(expected.begin() + row * 33 * 4, expected.begin() + (row + 1) * 33 * 4,
                               shown.begin() + row * 64 * 4))
            << "row " << row;
}

TEST(videoPlaybackTest, DestroyingAVideoWithItsTaskPendingIsClean)
{
    mt::CThreadPool pool(2);
    ASSERT_TRUE(pool.Start());
    // The players leave scope right after an update, without waiting for a task it may have
    // queued. Advances from 40 to 200 ms vary the work left over. A mistake would show as a crash,
    // a hang or a sanitizer report, not as a failed expectation.
    for (int i = 0; i < 20; ++i)
    {
        const auto opaque = LoadOpaque(&pool);
        const auto translucent = LoadTranslucent(&pool);
        opaque->Advance(40 * (i % 5) + 40);
        opaque->Update();
        translucent->Advance(40);
        translucent->Update();
    }
}

// Start is not called, so a queued task would wait forever; the player has to decode by itself.
TEST(videoPlaybackTest, APoolThatHasNotStartedLeavesDecodingOnTheCallingThread)
{
    mt::CThreadPool pool(1);
    const auto playback = LoadOpaque(&pool);
    EXPECT_FALSE(playback->IsAsync());
    Play(*playback, Scripts()[0], OracleOpaque);
}

TEST(videoPlaybackTest, DamagedStreamDoesNotLoad)
{
    // Equal bytes lack the EBML header that a WebM file begins with. A player that failed to load
    // still has to accept calls: its time stays 0 and Update answers false.
    const std::vector<uint8_t> garbage(100, 7);
    VideoPlayState state(nullptr);
    EXPECT_FALSE(state.Load(garbage.data(), garbage.size()));
    EXPECT_FALSE(state.IsLoaded());
    state.Advance(40);
    EXPECT_FALSE(state.Update());
    EXPECT_EQ(state.GetTime(), 0u);
}

} // namespace
} // namespace vx::graphics
