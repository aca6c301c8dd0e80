/*
 * Runs video objects inside real scenes against a small generated clip, covering playback, hit
 * tests and saved state. Scenes are built from XML, and the objects are then driven through the
 * scene's opening and closing or directly through Play and Update. In animation_flags, 1 asks for
 * auto-play and 2 for looping. The clip lasts 480 ms, a number the end-of-video test relies on.
 */
#include "SceneFixture.h"

#include "TestVideos.h"

#include "qe/objects/GroupObject.h"
#include "qe/objects/SceneObjectState.h"
#include "qe/objects/VideoObject.h"
#include "vx/graphics/Video.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{

using namespace qe;

// Scenes over a videos factory holding "clip".
class VideoObject : public qe::test::CSceneFixture
{
protected:
    // Members of this class are destroyed before those of its base, so m_Videos would go while the
    // level still existed. Dropping the level and its data here first keeps the factory alive
    // until they are gone.
    ~VideoObject() override
    {
        m_Level.reset();
        m_Data.reset();
    }

    qe::test::CTestVideos m_Videos;
};

TEST_F(VideoObject, AutoPlayVideosStartWhenTheSceneOpensAndStopWhenItCloses)
{
    CScene& scene = MakeScene("<video id=\"once\" video_id=\"clip\" animation_flags=\"1\"/>"
                              "<video id=\"loop\" video_id=\"clip\" animation_flags=\"3\"/>"
                              "<video id=\"still\" video_id=\"clip\"/>"
                              "<group id=\"g\"><video id=\"inner\" video_id=\"clip\" animation_flags=\"1\"/></group>");
    auto& once = Object<CVideoObject>(scene, "once");
    auto& loop = Object<CVideoObject>(scene, "loop");
    // The video sits inside a group, so it is reached as the group's first child. It shows that
    // opening and closing a scene also reach nested videos.
    auto& inner = static_cast<CVideoObject&>(*Object<CGroupObject>(scene, "g").GetChildren().front());
    scene.Open();
    EXPECT_TRUE(once.IsPlaying());
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_TRUE(inner.IsPlaying());
    EXPECT_FALSE(Object<CVideoObject>(scene, "still").IsPlaying());

    // The argument decides whether playing videos are stopped: true stops them here, while
    // Close(false) below leaves the loop running.
    scene.Close(true);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_FALSE(inner.IsPlaying());
    EXPECT_FALSE(loop.IsPlaying());
    EXPECT_FALSE(once.HasAutoPlay()); // played once: not again
    EXPECT_TRUE(loop.HasAutoPlay());  // a looping video keeps its auto-play for the next opening
    scene.Open();
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(loop.IsPlaying());
    scene.Close(false);
    EXPECT_TRUE(loop.IsPlaying()); // not stopped
}

TEST_F(VideoObject, AVideoThatDoesNotLoopStopsAtItsEnd)
{
    CScene& scene = MakeScene("<video id=\"once\" video_id=\"clip\"/><video id=\"loop\" video_id=\"clip\" "
                              "animation_flags=\"2\"/>");
    for (const char* id : {"once", "loop"})
    {
        auto& video = Object<CVideoObject>(scene, id);
        video.Play();
        ASSERT_TRUE(video.IsPlaying()) << id;
        // After Play the looping video reports auto-play although its flags hold just 2, and the
        // other one does not.
        EXPECT_TRUE(video.HasAutoPlay() == video.IsLooping()) << id;
        // Videos move on by the process's frame time: let some pass after the last frame's start.
        video.GetVideo()->Seek(video.GetVideo()->GetDuration() - 1);
        // The order matters: real time passes, Advance takes it into the frame time, then Update
        // acts on it. A looping video may never be seen at 480 ms, so the loop gives up after 50
        // frames of at least 5 ms, ample for the last millisecond.
        for (int frame = 0; frame < 50 && video.IsPlaying() && video.GetVideo()->GetTime() < 480; ++frame)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            vx::core::CTimeSystem::Instance().Advance();
            video.Update();
        }
        // The loop may leave as soon as the time reaches 480, before the object has reacted to the
        // end. One more update lets it stop.
        video.Update();
        EXPECT_EQ(video.IsPlaying(), video.IsLooping()) << id;
    }
    // Without data nothing plays.
    m_Level->GetPlaceholderVideo()->Play();
    EXPECT_FALSE(m_Level->GetPlaceholderVideo()->IsPlaying());
}

TEST_F(VideoObject, HitsItsRectangleButNotWithoutASize)
{
    CScene& scene = MakeScene("<video id=\"tv\" video_id=\"clip\" offset=\"100 100\" size=\"128 96\"/>");
    auto& tv = Object<CVideoObject>(scene, "tv");
    EXPECT_FALSE(tv.HitTest({100, 100})); // not playing
    tv.Play();
    struct Case
    {
        float w, h;
        vx::core::CVector2 point;
        bool hit;
    };
    // With a size of 128 x 96 the point 63 right and 47 below the offset hits, and the one 65 to
    // the right misses. A zero width or negative height misses even at the offset itself, where
    // the full size hits.
    for (const Case c : {Case{128, 96, {100, 100}, true}, Case{128, 96, {163, 147}, true},
                         Case{128, 96, {165, 100}, false}, Case{0, 96, {100, 100}, false},
                         Case{128, -1, {100, 100}, false}})
    {
        tv.SetSize(c.w, c.h);
        EXPECT_EQ(tv.HitTest(c.point), c.hit) << c.w << 'x' << c.h << " at " << c.point.X << ',' << c.point.Y;
    }
}

TEST_F(VideoObject, TheSavedFlagsCarryAutoPlay)
{
    CScene& scene = MakeScene("<video id=\"tv\" guid=\"T\" video_id=\"clip\" animation_flags=\"1\" object_flags=\"1\"/>");
    auto& tv = Object<CVideoObject>(scene, "tv");
    CSceneObjectState state;
    tv.SaveState(state);
    // The saved word holds the object's own flags, 1 here, and the auto-play bit beside them.
    EXPECT_EQ(static_cast<uint32_t>(state.m_Flags.Get()), CVideoObject::SavedAutoPlay | 1u);
    state.m_Guid = static_cast<long long>(tv.GetGuid());
    // Has no auto-play bit, so loading must switch off the auto-play that came from the XML as
    // well as replace the flags.
    state.m_Flags = 2;
    state.m_Z = -4.0f;
    EXPECT_TRUE(tv.LoadState(state));
    EXPECT_FALSE(tv.HasAutoPlay());
    EXPECT_EQ(tv.m_Flags, 2);
    EXPECT_EQ(tv.m_Z, -4.0f);
}

} // namespace
