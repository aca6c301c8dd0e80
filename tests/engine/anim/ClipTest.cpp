/*
 * Tests a whole clip: making objects from its records, placing them, running play state and time
 * over them, copying them and finding the one under a point. Most checks read the objects back,
 * while others read the recorded audio calls or the vertices of a recording renderer. Two
 * placement modes run through the tests. With absolute_transform the clip's position, angle,
 * mirroring and size are folded into the objects; without it the objects stay in design space and
 * the placement is applied on drawing.
 */
#include "vx/anim/Clip.h"

#include "ClipTestSupport.h"
#include "support/AlphaMaskFixtures.h"
#include "support/TestRendering.h"
#include "vx/anim/ClipPlacement.h"
#include "vx/anim/ImageObject.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/AlphamasksFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <numbers>
#include <ostream>

namespace vx::anim
{
namespace
{

using core::CVector2;

// One keypoint holding an object's geometry: 20 x 20 around p.
std::string Image(const char* id, const char* position, const std::string& extra = "")
{
    // A record without vis makes no object, so it is set here. The four corners in py are x y
    // pairs relative to p: at "50 25" the image covers x 40 to 60 and y 15 to 35.
    return std::string("<image id=\"") + id + "\" vis=\"true\" " + extra + "><kp t=\"0\" p=\"" + position +
           "\" py=\"-10 -10 10 -10 10 10 -10 10\" c=\"-1\"/></image>";
}

class ClipTest : public testing::Test
{
protected:
    // Loads the body into a 100 x 50 design rectangle.
    void Load(const std::string& body, const char* header = "")
    {
        // The header lands inside the opening tag after the size, which lets a test switch on
        // attributes such as absolute_transform.
        ASSERT_TRUE(fixture.AddClip("clip", std::string("<Clip x=\"0\" y=\"0\" w=\"100\" h=\"50\" ") + header + ">" +
                                                body + "</Clip>"));
        ASSERT_TRUE(clip.Load(IdString("clip")));
    }
    // The result of FindObject is dereferenced and cast unchecked, so the id must belong to a
    // visible image of the loaded clip.
    CImageObject& Object(const char* id) { return static_cast<CImageObject&>(*clip.FindObject(IdString(id))); }
    // The id matters beyond telling pictures apart: an alpha mask is matched to a texture by this
    // name.
    graphics::CTexture* Painted(uint16_t w, uint16_t h, const char* id, bool (*opaque)(uint32_t, uint32_t))
    {
        return test::PaintedStill(rendering, w, h, id, opaque);
    }

    // The audio manager and the clip are built from fixture.time, so fixture comes first. The clip
    // comes last and is destroyed before the rendering that made its textures.
    test::CClipFixture fixture;
    test::CRecordingAudioManager audio{fixture.time};
    test::CTestRendering rendering{platform::gfx::Backend::Recording};
    CClip clip{fixture.time};
};

TEST_F(ClipTest, AnUnknownAssetLeavesTheClipEmpty)
{
    EXPECT_FALSE(clip.Load(IdString("nothing")));
    EXPECT_TRUE(clip.GetObjects().empty());
}

TEST_F(ClipTest, InvisibleRecordsMakeNoObjects)
{
    Load("<image id=\"a\"><kp t=\"0\" c=\"-1\"/></image>");
    EXPECT_TRUE(clip.GetObjects().empty());
    // With no object to measure, the duration is -1 and not 0.
    EXPECT_EQ(clip.GetDuration(), -1);
}

TEST_F(ClipTest, DurationCountsObjectsThatPlayOnce)
{
    // The answer is 800, the last keypoint time of "once". The object with at="1" and the one
    // without keypoints neither raise it nor turn it into -1.
    Load(Image("loop", "0 0", "at=\"1\"") + "<image id=\"once\" vis=\"true\"><kp t=\"0\" c=\"-1\"/>"
         "<kp t=\"800\" c=\"-1\"/></image><image id=\"still\" vis=\"true\"/>");
    EXPECT_EQ(clip.GetDuration(), 800);
}

TEST_F(ClipTest, AbsoluteTransformFoldsThePlacement)
{
    Load(Image("a", "50 25"), "absolute_transform=\"true\"");
    clip.m_Position = {10.0f, 20.0f};
    clip.m_Angle = 0.5f;
    clip.m_Flags = CClip::MirrorX;
    clip.SetSize(200.0f, 100.0f);
    const CClipTransform t = clip.GetTransform();
    EXPECT_FALSE(t.identity);
    // Scale is size over design size, 200 / 100 and 100 / 50, and MirrorX negates the x part. The
    // origin is minus the design centre, so it is added before scaling: an object at x 50 gives
    // (50 - 50) * -2 + 10 = 10.
    EXPECT_FLOAT_EQ(t.scaleX, -2.0f);
    EXPECT_FLOAT_EQ(t.scaleY, 2.0f);
    EXPECT_FLOAT_EQ(t.offsetX, 10.0f);
    EXPECT_FLOAT_EQ(t.offsetY, 20.0f);
    EXPECT_FLOAT_EQ(t.originX, -50.0f);
    EXPECT_FLOAT_EQ(t.originY, -25.0f);
    EXPECT_FLOAT_EQ(t.angle, 0.5f);
    clip.SetTime(0); // the design centre lands on the clip's position
    EXPECT_FLOAT_EQ(Object("a").GetPosition().X, 10.0f);
    EXPECT_FLOAT_EQ(Object("a").GetPosition().Y, 20.0f);
    EXPECT_FLOAT_EQ(Object("a").GetAngle(), 0.5f);
}

TEST_F(ClipTest, ADegenerateDesignScalesByOne)
{
    ASSERT_TRUE(fixture.AddClip("flat", "<Clip w=\"0\" h=\"0\" absolute_transform=\"true\"/>"));
    ASSERT_TRUE(clip.Load(IdString("flat")));
    // Dividing 30 or 40 by a design side of 0 has no usable result, so the scale falls back to 1.
    clip.SetSize(30.0f, 40.0f);
    EXPECT_EQ(clip.GetTransform().scaleX, 1.0f);
    EXPECT_EQ(clip.GetTransform().scaleY, 1.0f);
}

TEST_F(ClipTest, MovesTurnsAndResizesReachObjectsBeforeTheNextEvaluation)
{
    Load(Image("a", "50 25"), "absolute_transform=\"true\"");
    clip.m_Flags = CClip::MirrorX;
    // This is the last evaluation in the test. What the objects show afterwards must come from the
    // resize, move and turn calls themselves.
    clip.SetTime(0);
    const CCorners corners = Object("a").GetCorners();
    clip.SetSize(100.0f, 50.0f); // equal size: nothing changes
    clip.SetSize(100.0f, 50.0f);
    EXPECT_EQ(Object("a").GetCorners(), corners);
    clip.SetSize(200.0f, 50.0f);
    // Width goes from 100 to 200 and height stays at 50, so corner x doubles and corner y is kept.
    EXPECT_FLOAT_EQ(Object("a").GetCorners()[0].X, corners[0].X * 2.0f);
    EXPECT_FLOAT_EQ(Object("a").GetCorners()[0].Y, corners[0].Y);
    MoveObjects(clip.GetObjects(), {5.0f, 0.0f});
    // The object sits on the design centre, which lies on the clip's position at 0, so the move by
    // 5 puts it at x 5.
    EXPECT_FLOAT_EQ(Object("a").GetPosition().X, 5.0f);
    RotateObjects(clip.GetObjects(), std::numbers::pi_v<float> / 2, {0.0f, 0.0f});
    // A quarter turn about the origin takes (5, 0) to (0, 5). The float cosine of pi / 2 is not
    // exactly zero, hence the tolerance.
    EXPECT_NEAR(Object("a").GetPosition().X, 0.0f, 1e-5f);
    EXPECT_NEAR(Object("a").GetPosition().Y, 5.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Object("a").GetAngle(), std::numbers::pi_v<float> / 2);
}

TEST_F(ClipTest, RelativeModeDrawsTheDesignCentreAtThePositionClippedToTheDesign)
{
    // "outside" covers x 140 to 160, beyond the design's right edge at 100, and must add no
    // vertices.
    Load(Image("a", "50 25") + Image("outside", "150 25"));
    for (CClipObject* object : {clip.FindObject(IdString("a")), clip.FindObject(IdString("outside"))})
        static_cast<CImageObject*>(object)->SetTexture(rendering.Still(20, 20));
    clip.m_Position = {128.0f, 72.0f};
    clip.Render(rendering.Renderer());
    const std::vector<graphics::CVertex> drawn = rendering.Drawn();
    // Six vertices are the two triangles of one quad.
    ASSERT_EQ(drawn.size(), 6u); // the object outside the design rectangle is clipped away
    float minX = 1e9f;
    float maxX = -1e9f;
    for (const graphics::CVertex& v : drawn)
    {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    // The design centre x 50 is drawn at 128 and the image reaches 10 to either side: 118 to 138.
    // The recorded vertices lie half a pixel below those values.
    EXPECT_FLOAT_EQ(minX, 118.0f - 0.5f);
    EXPECT_FLOAT_EQ(maxX, 138.0f - 0.5f);

    clip.SetSize(200.0f, 100.0f); // relative: the next render scales
    clip.Render(rendering.Renderer());
    const std::vector<graphics::CVertex> scaled = rendering.Drawn();
    ASSERT_EQ(scaled.size(), 6u);
    // At twice the size the image reaches 20 to the left of 128, giving 108. The walk over the
    // vertices is needed because the corner order is not part of the check.
    EXPECT_FLOAT_EQ(std::min_element(scaled.begin(), scaled.end(), [](auto& a, auto& b) { return a.x < b.x; })->x,
                    108.0f - 0.5f);
}

TEST_F(ClipTest, PlayStopAndSetTimeRunLastToFirstAndUpdateFirstToLast)
{
    audio.AddSound("sa", 5000);
    audio.AddSound("sb", 5000);
    const auto object = [](const char* id, const char* sound)
    {
        // A sound point with k="-1" starts on every evaluation made here: on loading, on Update
        // and on SetTime. The order of the play calls therefore shows the order in which the
        // objects were evaluated.
        return std::string("<image id=\"") + id + "\" vis=\"true\"><kp t=\"0\" c=\"-1\" itpl=\"true\"/>"
               "<kp t=\"1000\" c=\"-1\"/><sd k=\"-1\" id=\"" + sound + "\"/></image>";
    };
    Load(object("a", "sa") + object("b", "sb"));
    // Loading has already started both sounds; clearing the log leaves just the calls of the
    // update to compare.
    audio.ClearCalls();
    fixture.Advance(10);
    clip.Update();
    EXPECT_EQ(test::CallWords(audio), (std::vector<std::string>{"play sa", "play sb"}));
    audio.ClearCalls();
    clip.Stop();
    // Loading evaluated b, then a (ids 1, 2); the update a, then b (3, 4): b's sounds stop first.
    ASSERT_EQ(test::CallWords(audio), (std::vector<std::string>{"stop", "stop", "stop", "stop"}));
    EXPECT_EQ(test::CallArguments(audio.CallTexts()[0]).id + test::CallArguments(audio.CallTexts()[1]).id, 1 + 4);
    audio.ClearCalls();
    clip.SetTime(100);
    // SetTime walks from the last object to the first, so "sb" now comes before "sa", the reverse
    // of the update above.
    EXPECT_EQ(test::CallWords(audio), (std::vector<std::string>{"play sb", "play sa"}));
}

TEST_F(ClipTest, CopiesShareTheBlockOnly)
{
    Load(Image("a", "50 25"));
    CClip copy(clip);
    ASSERT_NE(copy.FindObject(IdString("a")), nullptr);
    EXPECT_NE(copy.FindObject(IdString("a")), clip.FindObject(IdString("a")));
    // Equal data pointers show that both objects read the same record bytes, although the objects
    // themselves differ.
    EXPECT_EQ(copy.FindObject(IdString("a"))->GetRecord().Bytes().Data(),
              clip.FindObject(IdString("a"))->GetRecord().Bytes().Data());
    fixture.factory.ReleaseResource(IdString("clip")); // the clips keep their copy of the block
    copy.FindObject(IdString("a"))->SetPosition({1.0f, 1.0f});
    EXPECT_EQ(clip.FindObject(IdString("a"))->GetPosition().X, 50.0f);
    // Evaluating reads the keypoints again after the factory has let go of the asset, so the block
    // must still be held by the clips.
    copy.SetTime(0);
}

// Paints a picture with no opaque pixel, so a hit on it cannot come from its pixels.
bool Nothing(uint32_t, uint32_t)
{
    return false;
}

struct HitCase
{
    const char* name;
    const char* extra;   // attributes of the object
    const char* corners; // its keypoint's "py"
    CVector2 point;
    bool hit;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// place of the raw bytes of the struct.
void PrintTo(const HitCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClipHitTest : public ClipTest, public testing::WithParamInterface<HitCase>
{
};

TEST_P(ClipHitTest, AnswersFromTheTexturePixel)
{
    // A case whose extra attributes mention "flip" also gets fl="1" on its keypoint, so the record
    // and the keypoint agree on the mirroring.
    Load(std::string("<image id=\"a\" vis=\"true\" ") + GetParam().extra + "><kp t=\"0\" p=\"50 25\" py=\"" +
         GetParam().corners + "\" c=\"-1\" fl=\"" + (std::strstr(GetParam().extra, "flip") ? "1" : "0") +
         "\"/></image>");
    // The texture is attached after loading because loading makes the object. Its opaque columns
    // are 0 to 9.
    Object("a").SetTexture(Painted(20, 20, "half", test::LeftHalf));
    EXPECT_EQ(clip.HitTest(GetParam().point), GetParam().hit);
}

// The column hit is the distance from the edge where the texture starts. For the plain box that
// edge is x 40: 45 gives column 5, opaque, and 55 gives 15, transparent. Mirroring starts from x
// 60, so 55 gives 5. The off-centre box spans 50 to 70, so 55 gives 5 and 65 gives 15. The flat
// box is 0.05 high; the point lies inside it, yet the expected answer is no hit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipHitTest,
    testing::Values(HitCase{"OpaqueLeft", "", "-10 -10 10 -10 10 10 -10 10", {45.0f, 25.0f}, true},
                    HitCase{"TransparentRight", "", "-10 -10 10 -10 10 10 -10 10", {55.0f, 25.0f}, false},
                    HitCase{"OutsideTheQuad", "", "-10 -10 10 -10 10 10 -10 10", {35.0f, 25.0f}, false},
                    HitCase{"MirroredSprite", "flip=\"1\"", "-10 -10 10 -10 10 10 -10 10", {55.0f, 25.0f}, true},
                    HitCase{"MirroredSpriteLeft", "flip=\"1\"", "-10 -10 10 -10 10 10 -10 10", {45.0f, 25.0f}, false},
                    // The box lies right of the position: its left half holds the opaque pixels.
                    HitCase{"OffCentrePivot", "", "0 -10 20 -10 20 10 0 10", {55.0f, 25.0f}, true},
                    HitCase{"OffCentrePivotRight", "", "0 -10 20 -10 20 10 0 10", {65.0f, 25.0f}, false},
                    // First corner on the right: the texture is drawn mirrored, and hit so.
                    HitCase{"MirroredBox", "", "10 -10 -10 -10 -10 10 10 10", {55.0f, 25.0f}, true},
                    HitCase{"MirroredBoxLeft", "", "10 -10 -10 -10 -10 10 10 10", {45.0f, 25.0f}, false},
                    HitCase{"FlatBox", "", "-10 0 10 0 10 0.05 -10 0.05", {45.0f, 25.02f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipTest, ATinyClipIsNeverHit)
{
    Load(Image("a", "50 25"));
    Object("a").SetTexture(Painted(20, 20, "half", test::LeftHalf));
    // A width of 0.1 for a design of 100 scales x by 0.001. The point tested finds an opaque pixel
    // at full size, but a clip this narrow answers no hit.
    clip.SetSize(0.1f, 50.0f);
    EXPECT_FALSE(clip.HitTest({45.0f, 25.0f}));
}

TEST_F(ClipTest, AlphaMasksAnswerFirstAndATransparentOneEndsTheWalk)
{
    graphics::CAlphamasksFactory masks;
    // The mask is set for x below 10, the same half that LeftHalf paints, and must reach the
    // factory before the first hit test.
    const std::vector<uint8_t> bindump = test::WriteBindump(
        {test::MakeMask("masked", 20, 20, [](uint32_t x, uint32_t) -> uint8_t { return x < 10; })});
    ASSERT_EQ(test::OfferBindump(masks, bindump), res::ResOk);

    Load(Image("front", "50 25") + Image("back", "50 25"));
    Object("front").SetTexture(Painted(20, 20, "masked", Nothing)); // the mask, not the pixels, answers
    Object("back").SetTexture(Painted(20, 20, "plain", test::LeftHalf));
    EXPECT_TRUE(clip.HitTest({45.0f, 25.0f}));
    EXPECT_FALSE(clip.HitTest({55.0f, 25.0f})); // masked transparent: the back object is not asked
    Object("front").SetTexture(Painted(20, 20, "unmasked", Nothing));
    // Column 5 of "front" is transparent and has no mask, so the hit can come from "back" alone,
    // where column 5 is opaque.
    EXPECT_TRUE(clip.HitTest({45.0f, 25.0f})); // no mask, no pixel: the walk goes on to the back
}

TEST_F(ClipTest, AMissingCpuCopyIsReadBackOnce)
{
    Load(Image("a", "50 25"));
    graphics::CTexture* texture = rendering.Still(20, 20, "device");
    Object("a").SetTexture(texture);
    // This texture starts without pixels in memory, the precondition for the read-back. The hit
    // test then fills them in, even though it finds no opaque pixel.
    ASSERT_EQ(texture->m_Surface->GetPixels(), nullptr);
    EXPECT_FALSE(clip.HitTest({45.0f, 25.0f}));
    EXPECT_NE(texture->m_Surface->GetPixels(), nullptr);
}

TEST_F(ClipTest, ObjectsAndDependenciesComeInRecordOrder)
{
    Load(Image("a", "0 0") + "<image id=\"b\" vis=\"true\"><sd k=\"0\" id=\"chirp\"/></image>");
    std::vector<CClipObject*> objects;
    clip.CollectObjects(objects);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1]->GetId(), IdString("b"));
    std::vector<IdString> ids;
    EXPECT_EQ(clip.CollectDependencies(ids, IdString("clip")), res::ResOk);
    // The clip's own id is passed in but does not appear in the list; the sound of "b" is the one
    // entry.
    EXPECT_EQ(ids, std::vector<IdString>{IdString("chirp")});
}

} // namespace
} // namespace vx::anim
