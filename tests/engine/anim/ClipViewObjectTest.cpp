/*
 * Tests clips nested in clips: placement, play state, dependencies and hit tests must pass through
 * the nesting, and loading must stop at a cycle or at too great a depth. Assets are registered by
 * name, inner ones and outer ones alike, and loading the outer clip loads what it nests. The
 * nested clip is then reached through its view object. A relative nested clip keeps its objects in
 * its own design space, while an absolute one has them moved into the parent's space.
 */
#include "vx/anim/ClipViewObject.h"

#include "ClipTestSupport.h"
#include "support/LogCapture.h"
#include "vx/anim/Clip.h"
#include "vx/anim/ImageObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace vx::anim
{
namespace
{

using core::CVector2;

// A 20 x 20 image around p.
std::string Image(const char* id, const char* position, const std::string& inside = "")
{
    return std::string("<image id=\"") + id + "\" vis=\"true\"><kp t=\"0\" p=\"" + position +
           "\" py=\"-10 -10 10 -10 10 10 -10 10\" c=\"-1\"/>" + inside + "</image>";
}

// A nested clip of the asset placed at p with the half sides of "py".
std::string Nested(const char* id, const char* clipId, const char* position = "200 100",
                   const char* corners = "-50 -25 50 -25 50 25 -50 25", const char* flags = "0")
{
    // The default corners span 100 x 50 around (200, 100), so they cover x 150 to 250 and y 75 to
    // 125 in the parent. In flags, 1 mirrors x and 3 mirrors both axes.
    return std::string("<clip id=\"") + id + "\" clip_id=\"" + clipId + "\" vis=\"true\"><kp t=\"0\" p=\"" +
           position + "\" py=\"" + corners + "\" c=\"-1\" fl=\"" + flags + "\"/></clip>";
}

class ClipViewTest : public testing::Test
{
protected:
    void Add(const char* id, const std::string& header, const std::string& body)
    {
        ASSERT_TRUE(fixture.AddClip(id, "<Clip " + header + ">" + body + "</Clip>"));
    }
    // The parent: a 400 x 200 design holding the body, evaluated at time 0.
    void LoadParent(const std::string& body)
    {
        // Nested assets must have been added before this call, because loading the parent looks
        // them up at once.
        Add("parent", "x=\"0\" y=\"0\" w=\"400\" h=\"200\"", body);
        ASSERT_TRUE(clip.Load(IdString("parent")));
        clip.SetTime(0);
    }
    CClipViewObject& View(const char* id) const
    {
        // Unchecked: the id must name a visible nested clip of the parent, not an image.
        return static_cast<CClipViewObject&>(*clip.FindObject(IdString(id)));
    }
    static CClipObject& Inner(const CClipViewObject& view, const char* id)
    {
        return *view.GetClip().FindObject(IdString(id));
    }

    // The clip is declared last so that it is destroyed before the rendering whose textures its
    // images use, and before the time system it was built with.
    test::CClipFixture fixture;
    test::CTestRendering rendering{platform::gfx::Backend::Recording};
    CClip clip{fixture.time};
};

TEST_F(ClipViewTest, ARelativeMoveOnlyMovesTheNestedClip)
{
    Add("inner", "x=\"0\" y=\"0\" w=\"100\" h=\"50\"", Image("a", "75 25"));
    LoadParent(Nested("v", "inner"));
    CClipViewObject& view = View("v");
    // The keypoint's p places the nested clip as a whole; it becomes the position of the inner
    // clip.
    EXPECT_EQ(view.GetClip().m_Position, (CVector2{200.0f, 100.0f}));
    view.SetPosition({300.0f, 120.0f});
    EXPECT_EQ(view.GetClip().m_Position, (CVector2{300.0f, 120.0f}));
    EXPECT_EQ(Inner(view, "a").GetPosition(), (CVector2{75.0f, 25.0f})); // still in design space
    view.SetAngle(0.5f);
    EXPECT_FLOAT_EQ(view.GetClip().m_Angle, 0.5f);
    // The turn is held by the nested clip alone, so the image inside keeps angle 0.
    EXPECT_EQ(Inner(view, "a").GetAngle(), 0.0f);
}

TEST_F(ClipViewTest, AnAbsoluteTurnTurnsTheNestedObjectsAboutTheNestedPosition)
{
    // The image lies 25 to the right of the nested design centre at (50, 25). With the centre
    // placed on (200, 100), it starts at x 225.
    Add("inner", "x=\"0\" y=\"0\" w=\"100\" h=\"50\" absolute_transform=\"true\"", Image("a", "75 25"));
    LoadParent(Nested("v", "inner"));
    CClipViewObject& view = View("v");
    CClipObject& a = Inner(view, "a");
    // The design centre sits on the nested position.
    EXPECT_FLOAT_EQ(a.GetPosition().X, 225.0f);
    EXPECT_FLOAT_EQ(a.GetPosition().Y, 100.0f);
    view.SetAngle(0.5f);
    // The arm of 25 turns about (200, 100), giving 25 * cos and 25 * sin of the angle. The sum is
    // rounded, hence the tolerance.
    EXPECT_NEAR(a.GetPosition().X, 200.0f + 25.0f * std::cos(0.5f), 1e-4f);
    EXPECT_NEAR(a.GetPosition().Y, 100.0f + 25.0f * std::sin(0.5f), 1e-4f);
    EXPECT_FLOAT_EQ(a.GetAngle(), 0.5f);
    view.SetPosition({210.0f, 100.0f});
    // The later move shifts the turned object by 10 and must not undo the turn.
    EXPECT_NEAR(a.GetPosition().X, 210.0f + 25.0f * std::cos(0.5f), 1e-4f);
}

TEST_F(ClipViewTest, PlayStatesAndTheObjectListReachIntoNestedClips)
{
    Add("leaf", "w=\"100\" h=\"50\"", Image("l", "50 25", "<sd k=\"0\" id=\"buzz\"/>"));
    Add("inner", "w=\"100\" h=\"50\"", Image("a", "75 25") + Nested("w", "leaf", "50 25"));
    LoadParent(Nested("v", "inner") + Image("c", "20 20", "<sd k=\"0\" id=\"chirp\"/>"));

    std::vector<CClipObject*> objects;
    clip.CollectObjects(objects);
    std::vector<std::string> ids;
    for (const CClipObject* object : objects)
        ids.emplace_back(object->GetId().CStr());
    // A nested clip is listed first and its contents directly after it, before its next sibling:
    // "v" brings "a" and "w", "w" brings "l", and "c" follows last.
    EXPECT_EQ(ids, (std::vector<std::string>{"v", "a", "w", "l", "c"}));

    // Reads the states afresh on each call through the collected pointers, which hold as long as
    // the clip is not loaded again.
    const auto states = [&objects]
    {
        std::vector<int> out;
        for (const CClipObject* object : objects)
            out.push_back(object->GetPlayState());
        return out;
    };
    clip.Play();
    // Each of the five objects has a keypoint. That matters below, since an object without
    // keypoints ignores Pause and Stop.
    EXPECT_EQ(states(), std::vector<int>(5, CClipObject::Playing));
    clip.Pause();
    EXPECT_EQ(states(), std::vector<int>(5, CClipObject::Paused));
    // Play comes in between so that Stop is tested from the playing state and not from the paused
    // one.
    clip.Play();
    clip.Stop();
    EXPECT_EQ(states(), std::vector<int>(5, CClipObject::Stopped));

    std::vector<IdString> dependencies;
    EXPECT_EQ(clip.CollectDependencies(dependencies, IdString("parent")), res::ResOk);
    // Dependencies follow the same walk: a nested clip adds its asset id and then whatever that
    // asset needs, so "buzz" from the innermost clip comes before "chirp" from the parent.
    EXPECT_EQ(dependencies, (std::vector<IdString>{IdString("inner"), IdString("leaf"), IdString("buzz"),
                                                   IdString("chirp")}));
}

struct NestedHitCase
{
    const char* name;
    bool absolute;
    const char* flags;   // of the nested clip
    const char* corners; // of the nested clip, in the parent
    CVector2 point;      // in the parent
    bool hit;
};

// Lets GoogleTest name the case in a failure message instead of dumping the struct's bytes.
void PrintTo(const NestedHitCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClipViewHitTest : public ClipViewTest, public testing::WithParamInterface<NestedHitCase>
{
};

// The nested design lies at (100, 100), 100 x 50, and holds one image whose left half is opaque: placed at
// (200, 100) in its own size, the opaque pixels cover x 215-225, or x 175-185 mirrored.
TEST_P(ClipViewHitTest, FindsTheNestedPixelUnderThePoint)
{
    const NestedHitCase& c = GetParam();
    Add("inner",
        std::string("x=\"100\" y=\"100\" w=\"100\" h=\"50\"") +
            (c.absolute ? " absolute_transform=\"true\"" : ""),
        Image("a", "175 125"));
    // The corners set the size at which the nested clip is shown and the flags its mirroring; the
    // position is the same in all cases.
    LoadParent(Nested("v", "inner", "200 100", c.corners, c.flags));
    // Loading makes the image object, so the texture can be attached only afterwards.
    static_cast<CImageObject&>(Inner(View("v"), "a"))
        .SetTexture(test::PaintedStill(rendering, 20, 20, "half", test::LeftHalf));
    EXPECT_EQ(clip.HitTest(c.point), c.hit);
}

// Half sides of the 100 x 50 design, so the nested clip is shown at scale 1.
constexpr const char* s_DesignSize = "-50 -25 50 -25 50 25 -50 25";

// Unmirrored, the image starts at x 215: 220 gives column 5, opaque, and 230 gives 15,
// transparent. Mirrored, columns count down from 185: 180 gives 5 and 170 gives 15, while 220
// misses the image. Mirroring y as well changes nothing, since the image lies on the centre line.
// 260 is past the nested clip's edge at 250. The tiny clip is 0.1 wide; its point lies inside, yet
// no hit is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipViewHitTest,
    testing::Values(
        NestedHitCase{"Opaque", false, "0", s_DesignSize, {220.0f, 100.0f}, true},
        NestedHitCase{"Transparent", false, "0", s_DesignSize, {230.0f, 100.0f}, false},
        NestedHitCase{"MirroredOpaque", false, "1", s_DesignSize, {180.0f, 100.0f}, true},
        NestedHitCase{"MirroredTransparent", false, "1", s_DesignSize, {220.0f, 100.0f}, false},
        NestedHitCase{"MirroredBothWays", false, "3", s_DesignSize, {180.0f, 100.0f}, true},
        NestedHitCase{"OutsideTheNestedClip", false, "0", s_DesignSize, {260.0f, 100.0f}, false},
        NestedHitCase{"AbsoluteIsAlreadyPlaced", true, "0", s_DesignSize, {220.0f, 100.0f}, true},
        NestedHitCase{"AbsoluteMirrored", true, "1", s_DesignSize, {180.0f, 100.0f}, true},
        NestedHitCase{"AbsoluteMirroredTransparent", true, "1", s_DesignSize, {170.0f, 100.0f}, false},
        NestedHitCase{
            "TinyNestedClip", false, "0", "-0.05 -25 0.05 -25 0.05 25 -0.05 25", {200.02f, 100.0f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A nested clip's clip, or null when the object holds no nested clip.
const CClip* NestedClip(const CClip& clip)
{
    // Looks at the first object only, so a chain can be followed just when each clip puts its
    // nested clip first. An empty clip ends the chain.
    if (clip.GetObjects().empty() || clip.GetObjects().front()->GetTypeName() != "clip")
        return nullptr;
    return &static_cast<const CClipViewObject&>(*clip.GetObjects().front()).GetClip();
}

struct CycleCase
{
    const char* name;
    std::vector<const char*> files; // of nesting/, each loaded as its stem
    const char* loaded;
    // One clip that nests itself gives 1; two that nest each other give 2, as both load before the
    // first is met again.
    size_t loadedDepth; // clips that load before the one left empty
    const char* line;
};

void PrintTo(const CycleCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClipViewCycleTest : public ClipViewTest, public testing::WithParamInterface<CycleCase>
{
};

TEST_P(ClipViewCycleTest, LeavesTheClipThatClosesTheCycleEmpty)
{
    const CycleCase& c = GetParam();
    for (const char* file : c.files)
        ASSERT_TRUE(fixture.AddClipFile(file, test::ReadAnimFixture(std::string("nesting/") + file + ".xml")))
            << file;
    // Capturing must begin before the load, since the error is logged while loading.
    const test::CLogCapture log;
    // The outer load still succeeds; the cycle costs only the contents of the clip that closes it.
    ASSERT_TRUE(clip.Load(IdString(c.loaded)));
    size_t depth = 1;
    const CClip* inner = &clip;
    // Follows the chain to its end and counts the clips that have objects. The outer clip is
    // counted from the start, and the empty one at the end is reached but not counted.
    while (const CClip* next = NestedClip(*inner))
    {
        inner = next;
        if (!inner->GetObjects().empty())
            ++depth;
    }
    EXPECT_EQ(depth, c.loadedDepth);
    EXPECT_TRUE(inner->GetObjects().empty());
    EXPECT_EQ(log.Count(res::ResLog, misc::LogError, c.line), 1u);
    // Together with the line above, this shows that the cycle error is the one message of warning
    // level or higher.
    EXPECT_EQ(log.CountAtLeast(misc::LogWarning), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ClipViewCycleTest,
    testing::Values(CycleCase{"Itself", {"self"}, "self", 1, "Clip 'self' nests itself: self > self"},
                    CycleCase{"TwoClips",
                              {"cycle_a", "cycle_b"},
                              "cycle_a",
                              2,
                              "Clip 'cycle_a' nests itself: cycle_a > cycle_b > cycle_a"}),
    [](const auto& info) { return std::string(info.param.name); });

class ClipViewDepthTest : public ClipViewTest
{
protected:
    // "deep0" nests "deep1" and so on; the last of the count holds an image.
    void AddChain(int count)
    {
        // Runs one step short of the count, because the last clip gets an image and no further
        // nesting. A count of 3 gives "deep0" in "deep1" in "deep2" order from outside in, with
        // the leaf in "deep2".
        for (int i = 0; i + 1 < count; ++i)
        {
            const std::string next = "deep" + std::to_string(i + 1);
            Add(("deep" + std::to_string(i)).c_str(), "w=\"100\" h=\"50\"",
                Nested("v", next.c_str(), "50 25"));
        }
        Add(("deep" + std::to_string(count - 1)).c_str(), "w=\"100\" h=\"50\"", Image("leaf", "50 25"));
    }
    // Whether the image at the end of the chain loaded.
    bool LeafLoaded() const
    {
        const CClip* inner = &clip;
        while (const CClip* next = NestedClip(*inner))
            inner = next;
        // A clip left empty by the depth limit has no "leaf", so the lookup returns null there.
        return inner->FindObject(IdString("leaf")) != nullptr;
    }
};

TEST_F(ClipViewDepthTest, SixteenClipsNest)
{
    AddChain(16);
    const test::CLogCapture log;
    ASSERT_TRUE(clip.Load(IdString("deep0")));
    EXPECT_TRUE(LeafLoaded());
    // Sixteen is the deepest chain allowed, and it must load without even a warning.
    EXPECT_EQ(log.CountAtLeast(misc::LogWarning), 0u);
}

TEST_F(ClipViewDepthTest, TheSeventeenthStaysEmpty)
{
    AddChain(17);
    const test::CLogCapture log;
    ASSERT_TRUE(clip.Load(IdString("deep0")));
    EXPECT_FALSE(LeafLoaded());
    std::string chain;
    // Names the sixteen clips already open, "deep0" to "deep15"; the refused "deep16" is added at
    // the end of the expected line.
    for (int i = 0; i < 16; ++i)
        chain += "deep" + std::to_string(i) + " > ";
    EXPECT_EQ(log.Count(res::ResLog, misc::LogError,
                        "Clip 'deep16' nests deeper than 16 clips: " + chain + "deep16"),
              1u);
    // The chain is unwound after a load: from one clip further in, the whole chain fits.
    ASSERT_TRUE(clip.Load(IdString("deep1")));
    // From "deep1" to "deep16" there are again 16 clips. Names left over from the first load would
    // have used up part of the limit and kept the leaf from loading.
    EXPECT_TRUE(LeafLoaded());
}

} // namespace
} // namespace vx::anim
