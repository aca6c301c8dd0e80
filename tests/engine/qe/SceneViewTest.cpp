/*
 * Checks the view that shows one scene at a time: how it maps points, opens and closes scenes,
 * passes pointer events on and draws. The fixture loads a level of three scenes, and a test hands
 * one to SetScene, adjusts scale and offset in the view's controller and then sends screen points
 * or renders. Expected numbers follow one rule: screen = (scene - offset) * scale + half the view
 * size. The view does not own its scene, so clearing it and outliving it are tested as well.
 */
#include "SceneFixture.h"

#include "TestVideos.h"

#include "qe/SceneView.h"
#include "qe/objects/ImageObject.h"
#include "qe/objects/VideoObject.h"

#include <gtest/gtest.h>

namespace
{

using namespace qe;

// A level of three scenes: the yard with two auto-play videos (one looping), a child scene and another
// scene; and a view over 256 x 144 pixels.
class SceneView : public qe::test::CSceneFixture
{
protected:
    SceneView()
    {
        // animation_flags 3 makes the looping auto-play video and 1 the one that plays a single
        // time. Both use the same clip, so the flags are what sets them apart.
        const std::string yard = "<video id=\"tv\" video_id=\"clip\" animation_flags=\"3\"/>"
                                 "<video id=\"once\" video_id=\"clip\" animation_flags=\"1\"/>"
                                 "<image id=\"pic\" offset=\"100 50\" size=\"10 10\"/>" +
                                 qe::test::SquareArea("field", 100, 50, 20);
        m_Data = LoadLevel(m_Sources.WriteLevel(
            "l", vx::test::LevelXml("L", "", {"Yard", "Close", "Other"}),
            {{"Yard", vx::test::SceneXml("Yard", "guid=\"Y\" flags=\"1\" size=\"2000 1000\" work_area=\"1 2 3 4\"", yard)},
             {"Close", vx::test::SceneXml("Close", "guid=\"C\" flags=\"2\" size=\"800 600\"", "")},
             {"Other", vx::test::SceneXml("Other", "guid=\"O\" size=\"800 600\"", "")}}));
        EXPECT_TRUE(m_Data);
        m_Level = m_Data->CreateLevel(nullptr);
        m_View->GetController().m_ViewSize = {256, 144};
    }
    ~SceneView() override
    {
        // The view goes first, since it closes the scene it shows and needs that scene alive. The
        // level and its data are inherited members: without these lines they would be destroyed
        // after m_Videos, which belongs to this class.
        m_View.reset();
        m_Level.reset();
        m_Data.reset();
    }

    // The result is dereferenced unchecked, so the id has to be one of the three scenes of the
    // level.
    CScene& Scene(const char* id) { return *m_Level->GetScene(vx::IdString(id)); }
    CVideoObject& Video(const char* id) { return Object<CVideoObject>(Scene("Yard"), id); }

    qe::test::CTestVideos m_Videos;
    std::unique_ptr<CSceneView> m_View = std::make_unique<CSceneView>();
};

TEST_F(SceneView, MapsScenePointsToTheScreenAndBack)
{
    CSceneView view;
    vx::gui::CViewController& controller = view.GetController();
    controller.m_ViewSize = {800, 600};
    controller.SetScale({2, 2});
    controller.SetOffset({100, 50});
    // The offset is the scene point in the middle of the view, so (100, 50) lands on (400, 300).
    // Backwards, (0 - 400) / 2 + 100 and (0 - 300) / 2 + 50 both give -100.
    EXPECT_EQ(view.SceneToScreen(vx::core::CVector2{100, 50}), (vx::core::CVector2{400, 300}));
    EXPECT_EQ(view.ScreenToScene(vx::core::CVector2{0, 0}), (vx::core::CVector2{-100, -100}));
    EXPECT_EQ(view.SceneToScreen(vx::core::CPoint{100, 50}), (vx::core::CPoint{400, 300}));
    // Whole points are cut towards zero and not rounded down, which would give -100.
    EXPECT_EQ(view.ScreenToScene(vx::core::CPoint{1, 1}), (vx::core::CPoint{-99, -99})); // -99.5 truncated
}

TEST_F(SceneView, WithoutASceneNothingIsAnswered)
{
    // A view that was given no scene answers false to each event, and updating and rendering it
    // must do nothing.
    EXPECT_FALSE(m_View->OnClick({10, 10}, ""));
    EXPECT_FALSE(m_View->OnSecondaryPointer({10, 10}, ""));
    EXPECT_FALSE(m_View->OnPointerMove({10, 10}, ""));
    EXPECT_FALSE(m_View->OnCheatMarkerClick({10, 10}));
    m_View->Update();
    m_View->Render(m_Rendering.Renderer());
    EXPECT_TRUE(m_Rendering.Drawn().empty());
}

TEST_F(SceneView, ShowingASceneOpensItAndSizesTheController)
{
    m_View->SetScene(&Scene("Yard"));
    EXPECT_TRUE(Scene("Yard").IsOpen());
    const vx::gui::CViewController& controller = m_View->GetController();
    // Content size and work area are copied from the size and work_area attributes of the scene's
    // XML when it is shown.
    EXPECT_EQ(controller.m_ContentSize, (vx::core::CVector2{2000, 1000}));
    const float workArea[] = {1, 2, 3, 4};
    EXPECT_TRUE(std::equal(std::begin(workArea), std::end(workArea), controller.m_WorkArea));
    m_View->SetScene(&Scene("Yard")); // shown again: closed and opened
    EXPECT_EQ(Scene("Yard").GetOpenCount(), 2);
    // Passing null is the way to show nothing: the scene is closed and its videos stop.
    m_View->SetScene(nullptr);
    EXPECT_FALSE(Scene("Yard").IsOpen());
    EXPECT_FALSE(Video("tv").IsPlaying());
}

TEST_F(SceneView, AChildSceneLeavesTheVideosPlayingAndAnotherSceneStopsThem)
{
    m_View->SetScene(&Scene("Yard"));
    ASSERT_TRUE(Video("tv").IsPlaying());
    // Closing the yard alone does not stop its videos. It depends on the scene that comes next:
    // the child scene leaves both of them running.
    m_View->SetScene(&Scene("Close"));
    EXPECT_FALSE(Scene("Yard").IsOpen());
    EXPECT_TRUE(Video("tv").IsPlaying());
    EXPECT_TRUE(Video("once").IsPlaying());
    // Goes back to the yard first, because the videos are stopped on the step from their scene to
    // one that is not its child.
    m_View->SetScene(&Scene("Yard"));
    m_View->SetScene(&Scene("Other"));
    EXPECT_FALSE(Video("tv").IsPlaying());
    EXPECT_FALSE(Video("once").IsPlaying());
    EXPECT_TRUE(Video("tv").HasAutoPlay()); // a looping video plays again at the next opening
}

TEST_F(SceneView, PointerEventsReachTheSceneAndItsScriptInScenePoints)
{
    CScene& yard = Scene("Yard");
    yard.SetScript(&m_Script);
    m_View->SetScene(&yard);
    vx::gui::CViewController& controller = m_View->GetController();
    controller.SetScale({2, 2});
    controller.SetOffset({100, 50});
    // Showing the scene has already reported its opening to the script. That call is dropped, so
    // that the list below holds pointer events alone.
    m_Script.m_Calls.clear();
    // The screen centre (128, 72) shows the scene point (100, 50), the field's centre.
    EXPECT_FALSE(m_View->OnClick({128, 72}, "key"));
    EXPECT_FALSE(m_View->OnPointerMove({130, 72}, "key"));
    m_Script.m_MarkersTake = true;
    EXPECT_TRUE(m_View->OnPointerMove({130, 72}, "key"));
    EXPECT_TRUE(m_View->OnCheatMarkerClick({0, 0}));
    // The move to x 130 gives (130 - 128) / 2 + 100 = 101. Markers are asked first: on the first
    // move they refuse and a query follows, on the second they take it and no query is made. The
    // marker click at (0, 0) gives -64 + 100 = 36 and -36 + 50 = 14.
    EXPECT_EQ(m_Script.m_Calls, (std::vector<std::string>{"click field key", "marker move 101 50",
                                                            "query 101 50 key", "marker move 101 50",
                                                            "marker click 36 14"}));
}

TEST_F(SceneView, DrawsTheSceneThroughTheViewTransform)
{
    CScene& yard = Scene("Yard");
    m_View->SetScene(&yard);
    ASSERT_TRUE(Object<CImageObject>(yard, "pic").SetImage(Texture(4, 4, Opaque)));
    vx::gui::CViewController& controller = m_View->GetController();
    controller.SetScale({2, 2});
    controller.SetOffset({100, 50});
    // Set by hand to see that the view's update handles the change and takes the mark back.
    controller.m_Changed = true;
    m_View->Update();
    EXPECT_FALSE(controller.m_Changed);
    m_View->Render(m_Rendering.Renderer());
    const std::vector<vx::graphics::CVertex> drawn = m_Rendering.Drawn();
    ASSERT_FALSE(drawn.empty());
    // The offset is the image's centre and its size is 10, so the corner is at 95. The size from
    // the XML counts here, not the 4 pixels of the texture, which would put the corner at 98.
    EXPECT_EQ(drawn.front().x, 117.5f); // the scene's (95, 45) at (118, 62), less half a pixel
    EXPECT_EQ(drawn.front().y, 61.5f);
}

TEST_F(SceneView, AViewThatOutlivesItsLevelTouchesNothing)
{
    m_View->SetScene(&Scene("Yard"));
    // Destroys the scene while the view still shows it. From here on the view must answer null and
    // false; a kept pointer would lead into freed memory.
    m_Level.reset();
    EXPECT_EQ(m_View->GetScene(), nullptr);
    EXPECT_FALSE(m_View->OnClick({10, 10}, ""));
    m_View->Update();
    m_View.reset(); // would close the deleted scene
}

} // namespace
