/*
 * Checks CClipObject, a scene object that shows an animation clip found by id in the global clips
 * factory. The fixture fills its own factory with two small clips and installs it before a scene
 * is made. LoadAssets works in steps and returns true once finished: the first call builds and
 * places the clip, later ones prepare its objects. Most tests therefore make an object with
 * Clip(), call LoadAssets at least once and then look at the clip inside.
 */
#include "SceneFixture.h"

#include "support/FactoryTestSupport.h"

#include "vx/anim/ClipsFactory.h"
#include "vx/res/ResourceNames.h"

#include "qe/objects/ClipObject.h"
#include "qe/objects/SceneObjectState.h"

#include <gtest/gtest.h>

namespace
{

using namespace qe;

// A keypoint that places an image of 20 x 20 around p at time t.
std::string Keypoint(int t, const char* p)
{
    return "<kp t=\"" + std::to_string(t) + "\" p=\"" + p + "\" py=\"-10 -10 10 -10 10 10 -10 10\" c=\"-1\"/>";
}

// Clips of a 100 x 50 design: "spin" of two still images, "once" of an image that plays for 800 ms.
class ClipObject : public qe::test::CSceneFixture
{
protected:
    ClipObject()
    {
        g_ClipsFactory = &m_Clips;
        EXPECT_TRUE(AddClip("spin", "<Clip x=\"0\" y=\"0\" w=\"100\" h=\"50\"><image id=\"a\" vis=\"true\">" +
                                                 Keypoint(0, "50 25") + "</image><image id=\"b\" vis=\"true\">" +
                                                 Keypoint(0, "20 20") + "</image></Clip>"));
        EXPECT_TRUE(AddClip("once", "<Clip x=\"0\" y=\"0\" w=\"100\" h=\"50\"><image id=\"a\" vis=\"true\">" +
                                                 Keypoint(0, "50 25") + Keypoint(800, "60 25") + "</image></Clip>"));
    }

    ~ClipObject() override
    {
        // m_Clips is destroyed right after this body, before the members of the base fixture. The
        // level and its data are released first so that no clip object outlives the factory, and
        // the global pointer is cleared last.
        m_Level.reset();
        m_Data.reset();
        g_ClipsFactory = nullptr;
    }

    // Feeds the XML to the factory as if it were a loaded resource, and returns whether the
    // factory accepted it.
    bool AddClip(const char* id, const std::string& body)
    {
        return m_Clips.OnNewResource(vx::test::CFactoryRecord(vx::res::AssetTypeClip, id, "clip.xml").View(),
                                     vx::test::ArrayData(vx::test::XmlText(body))) == vx::res::ResOk;
    }

    CClipObject& Clip(const std::string& attributes)
    {
        CScene& scene = MakeScene("<clip id=\"hen\" guid=\"H\" " + attributes + "/>");
        return Object<CClipObject>(scene, "hen");
    }

    vx::anim::CClipsFactory m_Clips;
};

TEST_F(ClipObject, TheFirstStepBuildsAndPlacesTheClipThenItsObjectsPrepareOnePerStep)
{
    CClipObject& hen = Clip("clip_id=\"spin\" offset=\"200 100\" size=\"200 100\" flip_h=\"true\" "
                            "color=\"#128 255 255 255\"");
    // "spin" has two objects, so loading takes three calls: one to build the clip and one for each
    // object. The third returns true.
    EXPECT_FALSE(hen.LoadAssets());
    const vx::anim::CClip& clip = hen.GetClip();
    EXPECT_EQ(clip.GetObjects().size(), 2u);
    EXPECT_EQ(hen.GetPosition(), (vx::core::CVector2{200, 100}));
    EXPECT_EQ(hen.GetSize(), (vx::core::CVector2{200, 100}));
    EXPECT_EQ(clip.m_Flags, vx::anim::CClip::MirrorX);
    // The first number of the colour is the alpha value.
    EXPECT_EQ(clip.m_Color.a, 128);
    EXPECT_FALSE(hen.LoadAssets());
    EXPECT_TRUE(hen.LoadAssets());
    std::vector<vx::IdString> ids;
    EXPECT_EQ(hen.CollectDependencies(ids, vx::IdString()), vx::res::ResOk);
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), vx::IdString("spin"));
}

TEST_F(ClipObject, AHiddenClipIsSetUpByItsFirstStepWithoutPreparingItsObjects)
{
    CClipObject& hen = Clip("clip_id=\"spin\" object_flags=\"2\"");
    // With this flag the first call already reports the end, though both objects have been built.
    EXPECT_TRUE(hen.LoadAssets());
    EXPECT_EQ(hen.GetClip().GetObjects().size(), 2u);
}

TEST_F(ClipObject, BindingPutsAnAnimatedClipThatPlaysOnceAtItsEnd)
{
    // "once" has its last keypoint at 800. By default the clip is animated and is put at that end,
    // while animation_flags="0" leaves its clock at 0.
    for (const auto& [attributes, clock] : {std::pair<const char*, int32_t>{"clip_id=\"once\"", 800},
                                            std::pair<const char*, int32_t>{"clip_id=\"once\" animation_flags=\"0\"", 0}})
    {
        CClipObject& hen = Clip(attributes);
        hen.LoadAssets();
        ASSERT_EQ(hen.GetClip().GetObjects().size(), 1u) << attributes;
        EXPECT_EQ(hen.GetClip().GetObjects().front()->GetClock(), clock) << attributes;
    }
}

TEST_F(ClipObject, PlayingStartsEveryObjectAgainFromItsStart)
{
    CClipObject& hen = Clip("clip_id=\"once\" animation_flags=\"0\"");
    hen.LoadAssets();
    EXPECT_FALSE(hen.IsAnimated());
    // Play() also turns on the animated flag, which was off, and starts from 0 instead of jumping
    // to the end.
    hen.Play();
    EXPECT_TRUE(hen.IsAnimated());
    const vx::anim::CClipObject& object = *hen.GetClip().GetObjects().front();
    EXPECT_EQ(object.GetClock(), 0);
    EXPECT_EQ(object.GetPlayState(), vx::anim::CClipObject::Playing);
}

TEST_F(ClipObject, HitsItsRectangleButNotWithoutASize)
{
    CClipObject& hen = Clip("clip_id=\"spin\" offset=\"200 100\" size=\"200 100\"");
    hen.LoadAssets();
    struct Case
    {
        float w, h;
        vx::core::CVector2 point;
        bool hit;
    };
    // The offset is the centre, so 200 x 100 around (200, 100) covers x from 100 to 300 and y from
    // 50 to 150. With a zero width or a negative height even the centre is no hit.
    for (const Case c : {Case{200, 100, {150, 60}, true}, Case{200, 100, {99, 100}, false},
                         Case{200, 100, {299, 149}, true}, Case{0, 100, {200, 100}, false},
                         Case{200, -5, {200, 100}, false}})
    {
        hen.SetSize(c.w, c.h);
        EXPECT_EQ(hen.HitTest(c.point), c.hit) << c.w << 'x' << c.h << " at " << c.point.X << ',' << c.point.Y;
    }
}

TEST_F(ClipObject, UnloadingEmptiesTheClipAndTheNextStepBuildsItAgain)
{
    CClipObject& hen = Clip("clip_id=\"spin\"");
    while (!hen.LoadAssets())
    {
    }
    hen.UnloadAssets();
    EXPECT_TRUE(hen.GetClip().GetObjects().empty());
    // An update between unloading and loading must cope with a clip that has no objects.
    hen.Update(); // nothing to bind
    // False again: loading has gone back to its first step and has rebuilt both objects.
    EXPECT_FALSE(hen.LoadAssets());
    EXPECT_EQ(hen.GetClip().GetObjects().size(), 2u);
}

TEST_F(ClipObject, TheSavedFlagsCarryTheAnimatedFlag)
{
    CClipObject& hen = Clip("clip_id=\"spin\" object_flags=\"4\"");
    CSceneObjectState state;
    hen.SaveState(state);
    // The saved value joins the object's own flags, here 4, with an extra bit that says the clip
    // is animated.
    EXPECT_EQ(static_cast<uint32_t>(state.m_Flags.Get()), CClipObject::SavedAnimated | 4u);
    state.m_Guid = static_cast<long long>(hen.GetGuid());
    // Without the SavedAnimated bit, loading turns the animation off, and the object's flags
    // become 1.
    state.m_Flags = 1;
    EXPECT_TRUE(hen.LoadState(state));
    EXPECT_FALSE(hen.IsAnimated());
    EXPECT_EQ(hen.m_Flags, 1);
}

} // namespace
