/*
 * Drives a clip object along its keypoints and checks what it applies and fires on the way. A
 * recording object logs the positions it is given, and a recording audio manager logs play, seek
 * and stop calls. Tests attach a record compiled from XML, usually call Play, and then set a time.
 * While playing, SetTimeKeepState walks over the keypoints between the old time and the new one
 * and fires their sounds; SetTime moves without firing, and a stopped object just shows the values
 * at its time.
 */
#include "vx/anim/ClipObject.h"

#include "ClipTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace vx::anim
{
namespace
{

const CClipTransform s_Identity;

// Keypoints at 0 (x 0) and 1000 (x 100), both interpolating, each with a sound point.
std::string TwoKeypoints(const std::string& attributes)
{
    // Between the two keypoints x is a tenth of the time, so 500 gives 50.
    return "<image " + attributes + "><kp t=\"0\" p=\"0 0\" c=\"-1\" itpl=\"true\"/>"
           "<kp t=\"1000\" p=\"100 0\" c=\"-1\" fl=\"3\" itpl=\"true\"/>"
           "<sd k=\"0\" id=\"first\"/><sd k=\"1000\" id=\"last\"/></image>";
}

class KeyframeWalkTest : public testing::Test
{
protected:
    KeyframeWalkTest()
    {
        // Long enough that a sound fired late in these tests still has something left to play,
        // which shows as a seek. Tests that need a sound to be over add it again with 1000.
        audio.AddSound("first", 5000);
        audio.AddSound("last", 5000);
        audio.AddSound("between", 5000);
    }

    void Attach(const std::string& objectXml)
    {
        // A failed assertion here leaves this helper but not the test that called it.
        ASSERT_TRUE(fixture.AddClip("walk", "<Clip w=\"10\" h=\"10\">" + objectXml + "</Clip>"));
        object.Attach(test::FirstRecord(fixture.BlockOf("walk")), paths);
        // Drops whatever the attach itself applied, so the log starts with the first step of the
        // test.
        log.clear();
    }
    // Play puts the walk back at its start, so setting t passes everything from there up to t in
    // one step.
    void PlayAt(int32_t t)
    {
        object.Play();
        object.SetTimeKeepState(t, true, s_Identity);
    }

    test::CClipFixture fixture;
    test::CRecordingAudioManager audio{fixture.time};
    std::vector<std::string> log;
    // Keeps the address of the log and uses the fixture's time, so both are declared before it.
    test::CRecordingObject object{fixture.time, &log};
    test::CNoPaths paths;
};

struct WalkStep
{
    int32_t time;
    std::vector<std::string> positions; // every position applied, in order
    std::vector<std::string> audio;     // every audio call, in order
};

struct WalkCase
{
    const char* name;
    const char* attributes;
    std::vector<WalkStep> steps;
};

void PrintTo(const WalkCase& c, std::ostream* out)
{
    *out << c.name;
}

class KeyframeWalkTableTest : public KeyframeWalkTest, public testing::WithParamInterface<WalkCase>
{
};

TEST_P(KeyframeWalkTableTest, AppliesAndFires)
{
    Attach(TwoKeypoints(GetParam().attributes));
    object.Play();
    for (const WalkStep& step : GetParam().steps)
    {
        // The steps share one object that keeps its place between them, and each step lists just
        // what happened since the one before.
        log.clear();
        audio.ClearCalls();
        object.SetTimeKeepState(step.time, true, s_Identity);
        EXPECT_EQ(log, step.positions) << "at " << step.time;
        EXPECT_EQ(test::CallWords(audio), step.audio) << "at " << step.time;
    }
}

// The log prints six decimals, and the expected words must match to the character.
const std::string p0 = "position 0.000000 0.000000";
const std::string p10 = "position 10.000000 0.000000";
const std::string p50 = "position 50.000000 0.000000";
const std::string p100 = "position 100.000000 0.000000";

// A keypoint passed late is applied and its sound started and then moved forward: at 1200 the
// first is 1200 late and the last 200, so both seek. On a loop, 1000 is the wrap: the last
// keypoint and the first both apply, on time and without a seek. Ping-pong at 1500 has gone 1000
// forward and 500 back, to x 50. Backward play starts at x 100. Going back from 500 to 100 applies
// the new position but fires nothing, and a negative time applies nothing.
INSTANTIATE_TEST_SUITE_P(
    Modes, KeyframeWalkTableTest,
    testing::Values(
        WalkCase{"OnceFromZero", "", {{0, {p0}, {"play first"}}, {500, {p50}, {}}, {1000, {p100}, {"play last"}}}},
        WalkCase{"OnceFinishedNeverFiresAgain",
                 "",
                 {{1200, {p0, p100}, {"play first", "seek", "play last", "seek"}}, {1300, {}, {}}}},
        WalkCase{"LoopAppliesBothEndsAtTheWrap",
                 "at=\"1\"",
                 {{999, {p0, "position 99.900002 0.000000"}, {"play first", "seek"}},
                  {1000, {p100, p0}, {"play last", "play first"}},
                  {1100, {p10}, {}}}},
        WalkCase{"PingPongIsHalfwayBackAt1500",
                 "at=\"2\"",
                 {{1500, {p0, p100, p50}, {"play first", "seek", "play last", "seek"}}}},
        WalkCase{"BackwardStartsAtTheLast",
                 "ad=\"1\"",
                 {{0, {p100}, {"play last"}}, {500, {p50}, {}}, {1000, {p0}, {"play first"}}}},
        WalkCase{"BackInTimeWalksNoKeypoint", "", {{500, {p0, p50}, {"play first", "seek"}}, {100, {p10}, {}}}},
        WalkCase{"NegativeClockAppliesNothing", "at=\"1\"", {{-50, {}, {}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyframeWalkTest, EqualKeypointTimesOnALoopFinish)
{
    // The loop is 0 long, so taking its length off the time would never bring the time into range.
    // The walk must end by itself and settle on the last keypoint, and the stopped object must do
    // the same.
    Attach("<image at=\"1\"><kp t=\"500\" p=\"1 0\" c=\"-1\"/><kp t=\"500\" p=\"2 0\" c=\"-1\"/></image>");
    PlayAt(700); // a hang here is a fault; CTest's timeout ends it
    EXPECT_EQ(object.position.X, 2.0f);
    PlayAt(0);
    object.Stop();
    object.SetTime(900, true, s_Identity);
    EXPECT_EQ(object.position.X, 2.0f);
}

TEST_F(KeyframeWalkTest, ZeroLengthInterpolatingSegmentTakesItsEnd)
{
    // The share of a segment is time divided by length, which has no value for length 0; the end
    // keypoint is taken instead.
    Attach("<image><kp t=\"0\" p=\"1 0\" c=\"-1\" itpl=\"true\"/><kp t=\"0\" p=\"2 0\" c=\"-1\"/>"
           "<kp t=\"10\" p=\"3 0\" c=\"-1\"/></image>");
    object.SetTime(0, true, s_Identity); // stopped: the pair that ends at 0 has length 0
    EXPECT_EQ(object.position.X, 2.0f);
}

TEST_F(KeyframeWalkTest, AStoppedObjectShowsItsTime)
{
    // The first keypoint doesn't interpolate, so its values hold up to and including 1000. The
    // middle one does, so 1500 gives 100 + 0.5 * 100 = 150. Control flags show exactly at the last
    // keypoint and read zero between keypoints.
    Attach("<image><kp t=\"0\" p=\"0 0\" c=\"-1\" fl=\"1\"/><kp t=\"1000\" p=\"100 0\" c=\"-1\" fl=\"2\" cf=\"4\" itpl=\"true\"/>"
           "<kp t=\"2000\" p=\"200 0\" c=\"-1\" fl=\"8\" cf=\"16\"/></image>");
    object.SetTime(1000, true, s_Identity); // the first pair ends there and does not interpolate
    EXPECT_EQ(object.position.X, 0.0f);
    EXPECT_EQ(object.flags, 1u);
    object.SetTime(1500, true, s_Identity);
    EXPECT_EQ(object.position.X, 150.0f);
    EXPECT_EQ(object.controlFlags, 0u);
    object.SetTime(2000, true, s_Identity);
    EXPECT_EQ(object.position.X, 200.0f);
    EXPECT_EQ(object.flags, 8u);
    EXPECT_EQ(object.controlFlags, 16u);
    object.SetTime(5000, true, s_Identity); // past the last: its values without control flags
    EXPECT_EQ(object.controlFlags, 0u);
}

TEST_F(KeyframeWalkTest, APingPongBeyondHalfTheTimeRangeWalksBack)
{
    Attach("<image at=\"2\"><kp t=\"0\" p=\"0 0\" c=\"-1\" itpl=\"true\"/>"
           "<kp t=\"2000000000\" p=\"100 0\" c=\"-1\" itpl=\"true\"/></image>");
    EXPECT_EQ(object.GetDuration(), INT32_MAX); // twice the last time, held to the range
    PlayAt(1000000000);
    EXPECT_NEAR(object.position.X, 50.0f, 1e-3f);
    // 100,000,000 past the turn, so the position is that of 1,900,000,000, or 95. Twice the last
    // time is 4,000,000,000, which does not fit a signed 32-bit number, so the way back can't be
    // worked out in one.
    PlayAt(2100000000);
    EXPECT_NEAR(object.position.X, 95.0f, 1e-3f);
}

TEST_F(KeyframeWalkTest, KeypointsAtTheEndsOfTheTimeRangeInterpolate)
{
    // The distance between these times overflows a signed 32-bit difference.
    Attach("<image><kp t=\"-2147483648\" p=\"0 0\" c=\"-1\" itpl=\"true\"/>"
           "<kp t=\"2147483647\" p=\"100 0\" c=\"-1\"/></image>");
    object.SetTime(0, true, s_Identity); // stopped: halfway between the two
    EXPECT_NEAR(object.position.X, 50.0f, 1e-3f);
    PlayAt(2147483647); // playing: the walk starts at the first, a whole 2^32 - 1 ms from the last
    EXPECT_NEAR(object.position.X, 50.0f, 1e-3f);
}

// Far outside 0 to 1 the channels must stop at the limits of a signed 16-bit number instead of
// wrapping round. With 255 in the default colour, halfway is 127.5, and the fraction is dropped.
TEST(KeyValuesTest, ExtrapolatedColoursSaturate)
{
    SKeyValues p;
    p.color = core::CColor(0, 0, 0, 0);
    SKeyValues q;
    EXPECT_EQ(Interpolate(p, q, -1000.0f).color.a, -32768);
    EXPECT_EQ(Interpolate(p, q, 1000.0f).color.r, 32767);
    EXPECT_EQ(Interpolate(p, q, 0.5f).color.g, 127);
}

struct LateCase
{
    const char* name;
    int32_t lateMs;
    std::vector<std::string> calls;
    // In seconds, where lateMs is in milliseconds; 0 means that no seek is checked.
    double seek;
};

void PrintTo(const LateCase& c, std::ostream* out)
{
    *out << c.name;
}

class KeyframeWalkLateSoundTest : public KeyframeWalkTest, public testing::WithParamInterface<LateCase>
{
};

TEST_P(KeyframeWalkLateSoundTest, StartsPartWay)
{
    audio.AddSound("first", 1000);
    // The length of a sound is known by name once it has been started, so it is played and stopped
    // here first; the calls this makes are cleared below.
    audio.StopSound(audio.PlaySound(IdString("first"), -2.0f, -2.0f, -2, -2, -2.0f), 0.0f); // its duration is known
    audio.ClearCalls();
    Attach(TwoKeypoints(""));
    object.Play();
    object.SetTimeKeepState(GetParam().lateMs, true, s_Identity);
    EXPECT_EQ(test::CallWords(audio), GetParam().calls);
    if (GetParam().seek > 0.0)
    {
        EXPECT_NEAR(test::CallArguments(audio.CallTexts().back()).value, GetParam().seek, 1e-6);
    }
}

// At 1000 the first sound, known to last 1000, is already over and is not even started, while the
// last keypoint is reached on time. At 300 the sound starts and seeks to 0.3 s.
INSTANTIATE_TEST_SUITE_P(Lateness, KeyframeWalkLateSoundTest,
                         testing::Values(LateCase{"OnTime", 0, {"play first"}, 0.0},
                                         LateCase{"ThreeHundredLate", 300, {"play first", "seek"}, 0.3},
                                         LateCase{"PastItsEndOnlyTheNextKeypointPlays", 1000, {"play last"}, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyframeWalkTest, ASoundOfUnknownDurationPlaysAndStopsWithItsObject)
{
    audio.AddSound("first", 1000); // -1 by name until its first start
    {
        // Lives in an inner scope so that its destruction, with the sound still running, can be
        // seen to stop it.
        test::CRecordingObject owner(fixture.time);
        ASSERT_TRUE(fixture.AddClip("walk", "<Clip>" + TwoKeypoints("") + "</Clip>"));
        owner.Attach(test::FirstRecord(fixture.BlockOf("walk")), paths);
        owner.Play();
        owner.SetTimeKeepState(300, true, s_Identity);
        EXPECT_EQ(test::CallWords(audio), (std::vector<std::string>{"play first", "seek"}));
        EXPECT_EQ(audio.LiveIds().size(), 1u);
    }
    EXPECT_EQ(audio.LiveIds().size(), 0u);
    EXPECT_EQ(test::CallWords(audio).back(), "stop");
}

TEST_F(KeyframeWalkTest, ASoundOfUnknownDurationThatIsAlreadyOverStopsAtOnce)
{
    audio.AddSound("first", 1000);
    Attach(TwoKeypoints(""));
    PlayAt(1000);
    // The length is learnt by starting the sound: 1000 late for a sound of 1000, so it stops
    // straight after its start. With the length known beforehand there would be no play call at
    // all.
    EXPECT_EQ(test::CallWords(audio), (std::vector<std::string>{"play first", "stop", "play last"}));
}

TEST_F(KeyframeWalkTest, AnUnknownSoundNeverPlays)
{
    Attach("<image><kp t=\"0\" c=\"-1\"/><kp t=\"10\" c=\"-1\"/><sd k=\"0\" id=\"nobody\"/></image>");
    PlayAt(0);
    EXPECT_TRUE(audio.Calls().empty());
}

TEST_F(KeyframeWalkTest, NamedKeypointsReachTheListenerAlsoWhenMuted)
{
    struct CListener : CClipObject::KeyPointListener
    {
        void OnKeyPoint(const IdString& name) override { names.push_back(name.CStr()); }
        std::vector<std::string> names;
    } listener;
    Attach("<image><kp t=\"0\" c=\"-1\"/><kp t=\"10\" c=\"-1\"/><sd k=\"10\" id=\"last\"/>"
           "<kpid k=\"10\" id=\"\"/><kpid k=\"10\" id=\"landed\"/><kpid k=\"10\" id=\"again\"/></image>");
    object.SetKeyPointListener(&listener);
    object.SetSoundsMuted(true);
    PlayAt(20);
    // All three names stand at key 10, but the empty one is passed over and "again" is not
    // reported after "landed". Muting holds back the sound and leaves the listener alone.
    EXPECT_EQ(listener.names, std::vector<std::string>{"landed"});
    EXPECT_TRUE(audio.Calls().empty());
}

TEST_F(KeyframeWalkTest, SetTimeFiresNoKeypointSoundButKeepStateDoes)
{
    Attach("<image><kp t=\"0\" c=\"-1\" itpl=\"true\"/><kp t=\"100\" c=\"-1\" itpl=\"true\"/><kp t=\"200\" c=\"-1\"/>"
           "<sd k=\"100\" id=\"first\"/></image>");
    PlayAt(50);
    audio.ClearCalls();
    // Jumps over the sound at 100 in silence. Back at 50, the same distance with SetTimeKeepState
    // fires it, 50 late and therefore with a seek.
    object.SetTime(150, true, s_Identity);
    EXPECT_TRUE(audio.Calls().empty());
    object.SetTime(50, true, s_Identity);
    object.SetTimeKeepState(150, true, s_Identity);
    EXPECT_EQ(test::CallWords(audio), (std::vector<std::string>{"play first", "seek"}));
}

TEST_F(KeyframeWalkTest, UpdateFollowsTheTimeSystem)
{
    Attach(TwoKeypoints("at=\"1\""));
    object.Play();
    fixture.Advance(250);
    object.Update(s_Identity);
    ASSERT_GT(object.GetClock(), 0);
    // Compares with the object's own clock and not with the 250 of the advance.
    EXPECT_FLOAT_EQ(object.position.X, object.GetClock() / 10.0f);
    log.clear();
    object.Update(s_Identity); // the clock has not moved
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace vx::anim
