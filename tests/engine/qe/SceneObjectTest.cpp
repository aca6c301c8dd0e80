/*
 * Checks single scene objects and groups in scenes built from short XML texts: alpha, identity,
 * render effects, saved states, placement, child lookup and stepwise loading. A test builds its
 * scene with MakeScene, takes objects out by id, changes their public fields and compares what
 * drawing, hit testing or loading then answers. Where drawing has to be observed, the XML names a
 * probe class through ctype. The probe has to be in the object registry before the scene is built,
 * so the fixture's constructor puts it there. GroupObject is an alias of the same fixture, which
 * just gives the group tests a suite name of their own.
 */
#include "SceneFixture.h"

#include "qe/ObjectRegistry.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/objects/SceneObjectState.h"
#include "vx/graphics/Renderer.h"

#include <gtest/gtest.h>

namespace
{

using namespace qe;
using qe::test::SquareArea;

// An area that counts its updates and records the colour it is drawn with.
class CProbe final : public CAreaObject
{
public:
    using CAreaObject::CAreaObject;
    // Does not call the base class, so an update leaves no trace but the count.
    void Update() override { ++m_Updates; }
    // Copies the whole probe, so a clone starts with the count and the colours gathered so far and
    // not with empty ones.
    std::unique_ptr<CSceneObject> Clone() const override { return std::make_unique<CProbe>(*this); }

    int m_Updates = 0;
    std::vector<vx::core::CColor> m_Drawn;

protected:
    // Reads the colour from the renderer's context at the moment of drawing, which is after Render
    // has applied the object's alpha. Nothing is drawn, so m_Drawn gets one entry for each call.
    void Draw(vx::graphics::CRenderer& renderer) override { m_Drawn.push_back(renderer.GetContext().GetColor()); }
};

class SceneObject : public qe::test::CSceneFixture
{
protected:
    SceneObject()
    {
        // The registry is a singleton that outlasts the fixture. The factory captures nothing, so
        // the entry stays valid between tests, and the next test simply assigns it again.
        CObjectRegistry::Instance()["test_probe"] = [](CScene& scene) -> std::unique_ptr<CSceneObject> {
            return std::make_unique<CProbe>(scene);
        };
    }
};
using GroupObject = SceneObject;

TEST_F(SceneObject, AlphaMultipliesTheInheritedColourWhenSet)
{
    struct Case
    {
        float alpha;
        int16_t drawnAlpha;
    };
    CScene& scene = MakeScene(SquareArea("p", 5, 5, 5, "ctype=\"test_probe\""));
    auto& probe = Object<CProbe>(scene, "p");
    vx::graphics::CRenderer& renderer = m_Rendering.Renderer();
    renderer.SetColor(vx::core::CColor(255, 255, 255, 200));
    // The inherited alpha is 200. NoAlpha and 1 leave it at 200, and 0.5 has to give 99, not 100,
    // so the expected values also fix how the product is rounded. The cases run on one probe,
    // which is why the latest entry of m_Drawn is compared.
    for (const Case c : {Case{CSceneObject::NoAlpha, 200}, Case{1.0f, 200}, Case{0.5f, 99}, Case{0.0f, 0}})
    {
        probe.m_Alpha = c.alpha;
        probe.Render(renderer);
        ASSERT_FALSE(probe.m_Drawn.empty());
        EXPECT_EQ(probe.m_Drawn.back().a, c.drawnAlpha) << c.alpha; // alpha 0 still draws
        EXPECT_EQ(renderer.GetContext().GetColor().a, 200);    // the colour stack is restored
    }
    // Alpha affects drawing and not hit testing: a fully transparent object is still found at its
    // centre.
    probe.m_Alpha = 0.0f;
    EXPECT_TRUE(probe.HitTest({5, 5}));
}

TEST_F(SceneObject, AnObjectBuiltInCodeHasTheSceneIdAndASlash)
{
    CScene& scene = MakeScene("");
    // An object constructed straight from the scene has no id of its own. Its full id is therefore
    // the scene's id, the slash and nothing after it, and its guid is 0.
    EXPECT_EQ(CAreaObject(scene).GetFullId(), vx::IdString("S/"));
    EXPECT_EQ(CAreaObject(scene).GetGuid(), 0u);
}

TEST_F(SceneObject, ACloneOwnsACopyOfTheRenderEffect)
{
    // Both images name a render effect, one that exists and one that does not. The unknown name
    // must leave the image without an effect and must not stop the scene from being built.
    CScene& scene = MakeScene("<image id=\"door\"><properties><property key=\"other\" value=\"fx_dimmed\"/>"
                              "<property key=\"render_effect\" value=\"fx_highlight\"/></properties></image>"
                              "<image id=\"plain\"><properties><property key=\"render_effect\" value=\"no_such\"/>"
                              "</properties></image>");
    const CSceneObject& door = Object(scene, "door");
    ASSERT_NE(door.GetRenderEffect(), nullptr);
    const std::unique_ptr<CSceneObject> clone = door.Clone();
    ASSERT_NE(clone->GetRenderEffect(), nullptr);
    // The clone needs an effect object of its own. With one shared pointer, a change made through
    // the clone would show on the original too.
    EXPECT_NE(clone->GetRenderEffect(), door.GetRenderEffect());
    EXPECT_EQ(Object(scene, "plain").GetRenderEffect(), nullptr);
}

TEST_F(SceneObject, StatesMatchByGuid)
{
    CScene& scene = MakeScene(SquareArea("a", 5, 5, 5, "guid=\"A\""));
    CSceneObject& area = Object(scene, "a");
    area.m_Flags = 3;
    area.m_Z = -7.5f;
    CSceneObjectState state;
    area.SaveState(state);
    // The guid is put into the state by hand, with a cast to the state's signed type. LoadState
    // compares it with the object's guid before it takes any value over.
    state.m_Guid = static_cast<long long>(area.GetGuid());
    // Both fields are cleared first, so that the 3 and the -7.5 found below can only come from the
    // state.
    area.m_Flags = 0;
    area.m_Z = 0;
    EXPECT_TRUE(area.LoadState(state));
    EXPECT_EQ(area.m_Flags, 3);
    EXPECT_EQ(area.m_Z, -7.5f);
    // With a foreign guid the state is refused as a whole: the flags stay 3 although the state now
    // holds 1.
    state.m_Guid = 999;
    state.m_Flags = 1;
    EXPECT_FALSE(area.LoadState(state));
    EXPECT_EQ(area.m_Flags, 3);
}

TEST_F(GroupObject, TakesPlacementFromItsFirstChildAndGivesItToAll)
{
    CScene& scene = MakeScene("<group id=\"g\"><image id=\"a\" offset=\"10 20\" size=\"30 40\" angle=\"0.25\"/>"
                              "<image id=\"b\" offset=\"1 2\"/></group><group id=\"empty\"/>");
    auto& group = Object<CGroupObject>(scene, "g");
    EXPECT_EQ(group.GetPosition(), (vx::core::CVector2{10, 20}));
    EXPECT_EQ(group.GetSize(), (vx::core::CVector2{30, 40}));
    EXPECT_EQ(group.GetAngle(), 0.25f);
    // The group hands the same position to its children and does not shift them by a common
    // distance. Child a moves from (10, 20) by (-3, -12); the same shift would take b from (1, 2)
    // to (-2, -10), but b must end at (7, 8) as well.
    group.SetPosition(7, 8);
    group.SetAngle(1.0f);
    for (const std::unique_ptr<CSceneObject>& child : group.GetChildren())
    {
        EXPECT_EQ(child->GetPosition(), (vx::core::CVector2{7, 8}));
        EXPECT_EQ(child->GetAngle(), 1.0f);
    }
    // Without a first child there is nothing to take the placement from, so position, size and
    // angle answer zero.
    auto& empty = Object<CGroupObject>(scene, "empty");
    EXPECT_EQ(empty.GetPosition(), (vx::core::CVector2{}));
    EXPECT_EQ(empty.GetSize(), (vx::core::CVector2{}));
    EXPECT_EQ(empty.GetAngle(), 0.0f);
}

TEST_F(GroupObject, HiddenChildrenUpdateButDoNotDrawAndDisabledOnesAreNotHit)
{
    // The probe "deep" has no flag itself. It is the hidden flag of the group around it,
    // object_flags 2, that must keep it from being drawn. "off" is disabled with 1 and lies apart
    // from the others, so that a hit at (50, 50) can concern no other child.
    CScene& scene = MakeScene("<group id=\"outer\">" + SquareArea("shown", 5, 5, 5, "ctype=\"test_probe\"") +
                              "<group id=\"inner\" object_flags=\"2\">" +
                              SquareArea("deep", 5, 5, 5, "ctype=\"test_probe\"") + "</group>" +
                              SquareArea("off", 50, 50, 5, "ctype=\"test_probe\" object_flags=\"1\"") + "</group>");
    auto& outer = Object<CGroupObject>(scene, "outer");
    // The unchecked casts rely on the XML above: "inner" is written as a group there, and the
    // probes get their class from ctype.
    auto& inner = static_cast<CGroupObject&>(*outer.FindChild(vx::IdString("inner")));
    auto& deep = static_cast<CProbe&>(*inner.GetChildren().front());
    auto& off = static_cast<CProbe&>(*outer.FindChild(vx::IdString("off")));
    scene.Update();
    scene.Draw(m_Rendering.Renderer());
    EXPECT_EQ(deep.m_Updates, 1);
    EXPECT_TRUE(deep.m_Drawn.empty());
    EXPECT_EQ(off.m_Drawn.size(), 1u); // disabled: drawn
    EXPECT_TRUE(off.HitTest({50, 50}));
    // The disabled child still answers a hit when asked directly. It is the group that leaves it
    // out, so the group is not hit at that point.
    EXPECT_FALSE(outer.HitTest({50, 50}));
    EXPECT_TRUE(outer.HitTest({5, 5}));
    EXPECT_EQ(outer.FindChild(vx::IdString("deep")), nullptr); // direct children only
}

TEST_F(GroupObject, FindsDescendantsDepthFirstInChildOrder)
{
    // Ids repeat on different levels, and each image has its own x offset, so the offset tells
    // which one was found. None of them is 0, which leaves 0 free to mean that nothing was found.
    CScene& scene = MakeScene("<group id=\"g\"><group id=\"a\"><group id=\"b\"><image id=\"x\" offset=\"1 0\"/>"
                              "</group><image id=\"y\" offset=\"2 0\"/></group><image id=\"x\" offset=\"3 0\"/>"
                              "<image id=\"y\" offset=\"4 0\"/><image id=\"g\" offset=\"5 0\"/></group>");
    const auto& group = Object<CGroupObject>(scene, "g");
    const struct
    {
        // "x" gives 1 because the subtree of "a" is searched to its end before the direct child at
        // 3 is reached, and "y" gives 2 before 4 for the same reason. "g" gives 5, the image
        // inside: the search does not count the group it starts from.
        const char* id;
        float x; // the found object's x; 0: none found
    } cases[] = {{"x", 1}, {"y", 2}, {"g", 5}, {"missing", 0}};
    for (const auto& c : cases)
    {
        const CSceneObject* found = group.FindDescendant(vx::IdString(c.id));
        EXPECT_EQ(found ? found->GetPosition().X : 0.0f, c.x) << c.id;
    }
    EXPECT_EQ(group.FindChild(vx::IdString("x"))->GetPosition().X, 3); // the direct child
}

TEST_F(GroupObject, LoadsOneChildPerStep)
{
    CScene& scene = MakeScene("<group id=\"g\"><image id=\"a\"/><image id=\"b\"/><image id=\"c\"/></group>"
                              "<group id=\"empty\"/>");
    CSceneObject& empty = Object(scene, "empty");
    EXPECT_TRUE(empty.LoadAssets());
    CSceneObject& group = Object(scene, "g");
    // With three children, three calls answer false, one for each child, and the fourth answers
    // true. After that the count starts over, so the next four calls repeat the pattern. The empty
    // group has no child to step through and is ready at its first call.
    const bool steps[] = {false, false, false, true, false, false, false, true};
    for (const bool ready : steps)
        EXPECT_EQ(group.LoadAssets(), ready);
}

TEST_F(GroupObject, TypedLookupsOfChildrenAnswerThePlaceholderWithTheMessage)
{
    CScene& scene = MakeScene("<group id=\"g\"><image id=\"pic\"/>" + SquareArea("field", 1, 1, 1) + "</group>");
    auto& group = Object<CGroupObject>(scene, "g");
    EXPECT_EQ(group.GetImageObject(vx::IdString("pic")), group.FindChild(vx::IdString("pic")));
    EXPECT_EQ(group.GetAreaObject(vx::IdString("field")), group.FindChild(vx::IdString("field")));
    // Drops whatever was logged until here, so that the counts below cover just the two failing
    // lookups.
    m_Log.Clear();
    // The child exists but is an area. A child of another type is treated like a missing one: the
    // level's placeholder comes back, and the message names the type that was asked for.
    EXPECT_EQ(group.GetImageObject(vx::IdString("field")), m_Level->GetPlaceholderImage());
    EXPECT_EQ(group.GetClipObject(vx::IdString("pic")), m_Level->GetPlaceholderClip());
    EXPECT_EQ(m_Log.CountContaining("Id: 'field'  Type: 'Image'  Scene: 'S'."), 1u);
    EXPECT_EQ(m_Log.CountContaining("Id: 'pic'  Type: 'Clip'  Scene: 'S'."), 1u);
}

TEST_F(GroupObject, ChildStatesFollowTheChildrensGuids)
{
    CScene& scene = MakeScene("<group id=\"g\" guid=\"G\">" + SquareArea("a", 1, 1, 1, "guid=\"A\"") +
                              SquareArea("b", 1, 1, 1, "guid=\"B\"") + "</group>");
    auto& group = Object<CGroupObject>(scene, "g");
    group.GetChildren()[1]->m_Flags = 2;
    CSceneObjectState state;
    // The group's own guid has to be in the state, as LoadState refuses a state of another guid
    // before it looks at the children.
    state.m_Guid = static_cast<long long>(group.GetGuid());
    group.SaveState(state);
    group.SaveState(state); // the child states are found again, not added twice
    ASSERT_EQ(state.m_Children.Size(), 2u);
    group.GetChildren()[1]->m_Flags = 0;
    EXPECT_TRUE(group.LoadState(state));
    EXPECT_EQ(group.GetChildren()[1]->m_Flags, 2);
    // A child without a state of its guid keeps its values.
    state.FindChildState(group.GetChildren()[0]->GetGuid())->m_Guid = 12345;
    // The first child's state now has guid 12345, so no state matches that child. Its flag 1
    // survives, and the group still reports success because its own guid fits.
    group.GetChildren()[0]->m_Flags = 1;
    EXPECT_TRUE(group.LoadState(state));
    EXPECT_EQ(group.GetChildren()[0]->m_Flags, 1);
    state.m_Guid = 1; // another object's state
    EXPECT_FALSE(group.LoadState(state));
}

} // namespace
