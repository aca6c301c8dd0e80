/*
 * Puts one clip object through play, pause, stop, mute, clone and destruction, and checks its
 * clock, play state and calls to the audio manager. A test first attaches a record built from a
 * scrap of XML, directly or through PlayWithSound, which also starts one sound. Time moves by hand
 * through the fixture, so clock values can be compared exactly.
 */
#include "vx/anim/ClipObject.h"

#include "ClipTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vx::anim
{
namespace
{

const CClipTransform s_Identity;

class ClipObjectTest : public testing::Test
{
protected:
    ClipObjectTest() { audio.AddSound("hum", 10000); }

    // FirstRecord works on a copy of the block, so the asset can be released as soon as the record
    // is attached. The return type must stay void, because ASSERT_TRUE returns from the function
    // on failure.
    void Attach(test::CRecordingObject& target, const std::string& objectXml)
    {
        ASSERT_TRUE(fixture.AddClip("object", "<Clip w=\"10\" h=\"10\">" + objectXml + "</Clip>"));
        target.Attach(test::FirstRecord(fixture.BlockOf("object")), paths);
        fixture.factory.ReleaseResource(IdString("object"));
    }
    // Plays from 0 so that the sound point keyed 0 starts; answers its id.
    int32_t PlayWithSound(test::CRecordingObject& target)
    {
        Attach(target, "<image><kp t=\"0\" c=\"-1\" itpl=\"true\"/><kp t=\"1000\" p=\"100 0\" c=\"-1\"/>"
                       "<sd k=\"0\" id=\"hum\"/></image>");
        target.Play();
        target.SetTimeKeepState(0, true, s_Identity);
        EXPECT_EQ(audio.LiveIds().size(), 1u);
        return audio.LiveIds().back();
    }

    // Declaration order matters: audio and object take fixture.time when they are built, and
    // object, declared last, is destroyed while the audio manager still exists.
    test::CClipFixture fixture;
    test::CRecordingAudioManager audio{fixture.time};
    test::CNoPaths paths;
    test::CRecordingObject object{fixture.time};
};

// Pauses add up per sound: the second Pause raises the count to 2 and one Play takes off 1, so the
// sound stays paused although the object is Playing.
TEST_F(ClipObjectTest, TwoPausesAndOnePlayLeaveTheSoundsPausedOnceWhileTheClockRuns)
{
    const int32_t id = PlayWithSound(object);
    object.Pause();
    object.Pause();
    EXPECT_EQ(audio.PauseCount(id), 2);
    fixture.Advance(100);
    const int32_t frozen = object.GetClock();
    object.Play();
    EXPECT_EQ(audio.PauseCount(id), 1);
    EXPECT_EQ(object.GetPlayState(), CClipObject::Playing);
    fixture.Advance(100);
    // The 100 units spent paused are not caught up; the clock goes on from the frozen value.
    EXPECT_EQ(object.GetClock(), frozen + 100);
}

TEST_F(ClipObjectTest, MutingSilencesAndUnmutingRestoresTheTypeVolume)
{
    const int32_t id = PlayWithSound(object);
    audio.ClearCalls();
    object.SetSoundsMuted(true);
    object.SetSoundsMuted(true); // no change: no call
    ASSERT_EQ(audio.Calls().size(), 1u);
    EXPECT_EQ(test::CallWords(audio)[0], "volume");
    EXPECT_EQ(test::CallArguments(audio.CallTexts()[0]).value, 0.0);
    object.SetSoundsMuted(false);
    EXPECT_EQ(test::CallArguments(audio.CallTexts().back()).id, id);
    EXPECT_EQ(test::CallArguments(audio.CallTexts().back()).value, 100.0); // the type's volume
}

TEST_F(ClipObjectTest, DestructionStopsTheObjectsSounds)
{
    {
        test::CRecordingObject owner(fixture.time);
        PlayWithSound(owner);
    }
    EXPECT_EQ(audio.LiveIds().size(), 0u);
}

TEST_F(ClipObjectTest, FinishedSoundsAreForgotten)
{
    const int32_t id = PlayWithSound(object);
    // The manager is told directly and the object is not, so StopSounds must notice that the id is
    // dead and make no call for it.
    audio.StopSound(id, 0.0f); // the sound ends by itself
    audio.ClearCalls();
    object.StopSounds();
    EXPECT_TRUE(audio.Calls().empty());
}

TEST_F(ClipObjectTest, StopThenPlayRestartsFromZero)
{
    PlayWithSound(object);
    fixture.Advance(400);
    object.Stop();
    EXPECT_EQ(audio.LiveIds().size(), 0u);
    EXPECT_EQ(object.GetClock(), 0);
    // Stop resets the evaluated time to -1, not 0, so time 0 counts as not yet evaluated.
    EXPECT_EQ(object.GetLastEvaluatedTime(), -1);
    fixture.Advance(400);
    EXPECT_EQ(object.GetClock(), 0);
    object.Play();
    fixture.Advance(300);
    EXPECT_EQ(object.GetClock(), 300);
}

TEST_F(ClipObjectTest, AnObjectWithoutKeypointsNeverPausesOrStops)
{
    Attach(object, "<image/>");
    object.Play();
    object.Pause();
    EXPECT_EQ(object.GetPlayState(), CClipObject::Playing);
    object.Stop();
    EXPECT_EQ(object.GetPlayState(), CClipObject::Playing);
    const int32_t before = object.GetClock();
    fixture.Advance(50);
    EXPECT_EQ(object.GetClock(), before + 50);
}

TEST_F(ClipObjectTest, AnEditedCloneIsIndependent)
{
    // Playing twice doubles the duration: 2 * 500 = 1000, then 2 * 700 = 1400 after the edit.
    Attach(object, "<image at=\"2\"><kp t=\"0\" c=\"-1\"/><kp t=\"500\" p=\"5 0\" c=\"-1\"/></image>");
    EXPECT_EQ(object.GetDuration(), 1000);
    object.MakeKeyPointsPrivate();
    const int32_t edited = 700;
    // One keypoint size into the buffer lies the second keypoint, whose first four bytes are its
    // time; memcpy writes them without needing alignment.
    std::memcpy(object.GetPrivateKeyPoints() + SKeypointLayout::Size, &edited, sizeof(edited));
    const std::unique_ptr<CClipObject> clone = object.Clone();
    auto& copy = static_cast<test::CRecordingObject&>(*clone);
    EXPECT_EQ(copy.GetDuration(), 1400);
    const int32_t again = 900;
    std::memcpy(copy.GetPrivateKeyPoints() + SKeypointLayout::Size, &again, sizeof(again));
    EXPECT_EQ(copy.GetDuration(), 1800);
    EXPECT_EQ(object.GetDuration(), 1400);
}

TEST_F(ClipObjectTest, ACloneOwnsNoSoundsAndItsOwnTimer)
{
    PlayWithSound(object);
    object.Pause();
    const std::unique_ptr<CClipObject> clone = object.Clone();
    clone->Play();
    fixture.Advance(100);
    // The original is still paused, so the playing clone gets 100 ahead of it.
    EXPECT_EQ(clone->GetClock(), object.GetClock() + 100);
    clone.get()->StopSounds();
    EXPECT_EQ(audio.LiveIds().size(), 1u);
}

} // namespace
} // namespace vx::anim
