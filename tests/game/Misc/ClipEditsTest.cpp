/*
 * Checks the helpers that change or measure a loaded clip: swapping an image by object name,
 * measuring an image's bounds and moving the ends of a path. Each test writes a small clip as XML,
 * registers it with the clip fixture and loads it into the shared clip member through Load. It
 * then calls one helper and reads the clip's objects to see what changed and what did not.
 */
#include "Misc/ClipEdits.h"

#include "support/ClipFixture.h"
#include "support/LogCapture.h"
#include "support/TestRendering.h"

#include "vx/anim/Clip.h"
#include "vx/anim/ImageObject.h"
#include "vx/anim/PathObject.h"
#include "vx/graphics/Texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using vx::IdString;
using vx::core::CVector2;

// An image of w x h around (50, 50), turned by angle radians.
std::string Image(const char* id, const char* corners, const char* angle = "0")
{
    // The corners are four x y pairs relative to the position: "-20 -5 20 -5 20 5 -20 5" around
    // (50, 50) covers 30 to 70 across and 45 to 55 down.
    return std::string("<image id=\"") + id + "\" vis=\"true\"><kp t=\"0\" p=\"50 50\" py=\"" + corners +
           "\" a=\"" + angle + "\" c=\"-1\"/></image>";
}

// A path of three points across a 200 x 100 quad.
constexpr const char* kPath = "<path id=\"route\" p=\"100 50\" py=\"-100 -50 100 -50 100 50 -100 50\">"
                              "<p a=\"0 0\" p1=\"0 0\" p2=\"0 0\"/><p a=\"0.5 1\" p1=\"0.5 1\" p2=\"0.5 1\"/>"
                              "<p a=\"1 0\" p1=\"1 0\" p2=\"1 0\"/></path>";

class GameServicesClipTest : public testing::Test
{
protected:
    void Load(const std::string& body, const std::string& id = "clip")
    {
        // A failed ASSERT leaves this function only, and the macro requires a void return type.
        ASSERT_TRUE(
            fixture.AddClip(id.c_str(), "<Clip x=\"0\" y=\"0\" w=\"200\" h=\"100\">" + body + "</Clip>"));
        ASSERT_TRUE(clip.Load(IdString(id.c_str())));
    }
    vx::anim::CImageObject& ImageAt(size_t index)
    {
        // The cast is unchecked, so the index must belong to an image object; an index past the
        // end throws.
        return static_cast<vx::anim::CImageObject&>(*clip.GetObjects().at(index));
    }

    // The clip uses the fixture's time and is therefore declared after it. Being last, it is also
    // destroyed first, before the rendering its textures come from.
    vx::test::CClipFixture fixture;
    vx::test::CTestRendering rendering{vx::platform::gfx::Backend::Recording};
    vx::anim::CClip clip{fixture.time};
};

TEST_F(GameServicesClipTest, ReplacingAnImageReachesEveryObjectOfThatNameOnly)
{
    const char* square = "-10 -10 10 -10 10 10 -10 10";
    Load(Image("sign", square) + Image("tree", square) + Image("sign", square));
    vx::graphics::CTexture* old = rendering.Still(4, 4, "old");
    // All three objects start with the same texture, so one that was replaced can be told from one
    // left alone.
    for (size_t i = 0; i < 3; ++i)
        ImageAt(i).SetTexture(old);

    // The new asset is unknown to the graphics factory, so a replaced object shows nothing.
    EXPECT_TRUE(game::ReplaceClipImage(clip, IdString("sign"), IdString("new_sign")));
    EXPECT_EQ(ImageAt(0).GetTexture(), nullptr);
    EXPECT_EQ(ImageAt(1).GetTexture(), old);
    EXPECT_EQ(ImageAt(2).GetTexture(), nullptr);
    // A name that no object has gives false and leaves the clip as it was.
    EXPECT_FALSE(game::ReplaceClipImage(clip, IdString("cloud"), IdString("new_sign")));
    EXPECT_EQ(ImageAt(1).GetTexture(), old);
}

TEST_F(GameServicesClipTest, ImageBoundsAreTheUprightBoxOfTheTurnedCorners)
{
    struct SCase
    {
        const char* m_Body;
        const char* m_Object;
        CVector2 m_Size;
    };
    // The cases keep only pointers into these strings, so the strings must stay alive until the
    // loop ends.
    const std::string wide = Image("a", "-20 -5 20 -5 20 5 -20 5");
    const std::string turned = Image("a", "-20 -5 20 -5 20 5 -20 5", "1.5707964");
    const std::string lastWins = Image("a", "-20 -5 20 -5 20 5 -20 5") + Image("a", "-3 -2 3 -2 3 2 -3 2");
    const std::string pathOnly = kPath;
    // A quarter turn swaps 40 x 10 into 10 x 40. When two images share a name, the later one
    // counts, here 6 x 4. A name that is not in the clip gives zero, as does an object that is no
    // image.
    const SCase cases[] = {
        {wide.c_str(), "a", {40, 10}},
        {turned.c_str(), "a", {10, 40}},
        {lastWins.c_str(), "a", {6, 4}},
        {wide.c_str(), "b", {0, 0}},
        {pathOnly.c_str(), "route", {0, 0}}, // a path is no image
    };
    int index = 0;
    for (const SCase& c : cases)
    {
        // Each case registers its clip under a new id, from "clip0" to "clip4".
        Load(c.m_Body, "clip" + std::to_string(index++));
        const CVector2 size = game::GetClipImageBounds(clip, IdString(c.m_Object));
        // The angle is a rounded quarter turn, so the turned corners are a tiny bit off and need a
        // tolerance.
        EXPECT_NEAR(size.X, c.m_Size.X, 1e-3f) << c.m_Body;
        EXPECT_NEAR(size.Y, c.m_Size.Y, 1e-3f) << c.m_Body;
    }
}

TEST_F(GameServicesClipTest, PathEndsLeaveOneStraightStretch)
{
    Load(kPath);
    const CVector2 from(20, 30), to(180, 70);
    game::SetClipPathEnds(clip, from, to, IdString("route"));
    const vx::anim::CPathObject& path = *clip.FindPath(IdString("route"));
    ASSERT_EQ(path.GetPoints().size(), 2u);
    ASSERT_EQ(path.GetSegments().size(), 1u);
    // On a straight line the middle is the average of the ends: (20 + 180) / 2 = 100 and (30 + 70)
    // / 2 = 50.
    for (const auto& [t, expected] : std::vector<std::pair<float, CVector2>>{{0.0f, from}, {0.5f, {100, 50}}, {1.0f, to}})
    {
        const CVector2 point = path.GetPointAt(t);
        EXPECT_NEAR(point.X, expected.X, 0.05f) << t;
        EXPECT_NEAR(point.Y, expected.Y, 0.05f) << t;
    }
    // Both control points lie on their anchor, which leaves the segment no curve.
    for (const vx::anim::CPathPoint& point : path.GetPoints())
    {
        EXPECT_EQ(point.p1.X, point.anchor.X);
        EXPECT_EQ(point.p1.Y, point.anchor.Y);
        EXPECT_EQ(point.p2.X, point.anchor.X);
        EXPECT_EQ(point.p2.Y, point.anchor.Y);
    }
}

TEST_F(GameServicesClipTest, AMissingPathIsReportedAndNothingChanges)
{
    Load(kPath);
    // The capture starts after loading, so the single assertion counted comes from the call below.
    // That call returns nothing, which makes the log the only sign of a missing path.
    vx::test::CLogCapture log;
    game::SetClipPathEnds(clip, {0, 0}, {1, 1}, IdString("road"));
    EXPECT_EQ(log.CountAssertions("path_obj"), 1u);
    EXPECT_EQ(clip.FindPath(IdString("route"))->GetPoints().size(), 3u);
}

} // namespace
