/*
 * Checks how an image object turns its texture, corners, position, angle and mirror flags into the
 * quad it draws. The fixture gives each test a 20 by 10 texture centred on (50, 40) and a
 * recording renderer whose vertices can be read back. Some tests read the cached world quad
 * straight from the object, others render first and look at the vertices or the blend mode left in
 * the context.
 */
#include "vx/anim/ImageObject.h"

#include "ClipTestSupport.h"
#include "support/TestRendering.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Texture.h"

#include <gtest/gtest.h>

#include <numbers>

namespace vx::anim
{
namespace
{

using core::CVector2;

class ImageObjectTest : public testing::Test
{
protected:
    ImageObjectTest()
    {
        image.SetTexture(rendering.Still(20, 10, "tile"));
        // Must follow SetTexture, since the corners come from the texture's size: 20 by 10 gives
        // -10 to 10 and -5 to 5.
        image.ResetCorners();
        image.SetPosition({50.0f, 40.0f});
    }

    test::CClipFixture fixture;
    test::CTestRendering rendering{platform::gfx::Backend::Recording};
    // Declared after the fixture because it is built from the fixture's time.
    CImageObject image{fixture.time};
};

TEST_F(ImageObjectTest, ResetCornersCentresTheTexture)
{
    const CCorners corners = image.GetCorners();
    EXPECT_EQ(corners[0], (CVector2{-10.0f, -5.0f}));
    EXPECT_EQ(corners[2], (CVector2{10.0f, 5.0f}));
    EXPECT_EQ(image.GetAssetName(), IdString("tile"));
    std::vector<IdString> ids;
    EXPECT_EQ(image.CollectDependencies(ids, IdString()), res::ResOk);
    EXPECT_EQ(ids, std::vector<IdString>{IdString("tile")});
}

TEST_F(ImageObjectTest, SmallMovesKeepTheCachedQuad)
{
    image.SetPosition({0.0f, 0.0f});
    const graphics::CQuad before = image.GetWorldCorners();
    // A step of 0.05 on both axes is dropped altogether: the getter still gives the old position.
    // The next step is measured from the stored position and not from the dropped one, or 0.1
    // would also count as a step of 0.05 and be lost. Angles and corners have such a threshold
    // too.
    image.SetPosition({0.05f, 0.05f});
    EXPECT_EQ(image.GetPosition(), (CVector2{0.0f, 0.0f}));
    EXPECT_EQ(image.GetWorldCorners(), before);
    image.SetPosition({0.1f, 0.0f});
    EXPECT_FLOAT_EQ(image.GetWorldCorners()[0].X, before[0].X + 0.1f);
    image.SetAngle(0.0005f);
    EXPECT_EQ(image.GetAngle(), 0.0f);
    image.SetCorners({{{-10.05f, -5.0f}, {10.0f, -5.0f}, {10.0f, 5.0f}, {-10.0f, 5.0f}}});
    EXPECT_EQ(image.GetCorners()[0].X, -10.0f);
}

TEST_F(ImageObjectTest, BothMirrorBitsTurnTheDrawnQuadByHalfATurn)
{
    const graphics::CQuad plain = image.GetWorldCorners();
    image.SetFlags(CImageObject::MirrorX | CImageObject::MirrorY);
    const graphics::CQuad mirrored = image.GetWorldCorners();
    // Corners run round the quad from the top left. MirrorX swaps 0 with 1 and 2 with 3; both bits
    // together swap opposite corners, 0 with 2 and 1 with 3. New flags must show at once although
    // the position hasn't changed, so they can't leave the cached quad as it was.
    EXPECT_EQ(mirrored, (graphics::CQuad{plain[2], plain[3], plain[0], plain[1]}));
    image.SetFlags(CImageObject::MirrorX);
    EXPECT_EQ(image.GetWorldCorners(), (graphics::CQuad{plain[1], plain[0], plain[3], plain[2]}));
}

TEST_F(ImageObjectTest, AdditiveRestoresTheBlendModeItFound)
{
    graphics::CRenderContext& context = rendering.Renderer().GetContext();
    // Starts in additive mode so that a render which simply went back to normal afterwards would
    // fail.
    context.SetBlendMode(graphics::BlendAdditive);
    image.SetAdditive(true);
    image.Render(rendering.Renderer());
    EXPECT_EQ(context.GetBlendMode(), graphics::BlendAdditive);
    context.SetBlendMode(graphics::BlendNormal);
    image.Render(rendering.Renderer());
    EXPECT_EQ(context.GetBlendMode(), graphics::BlendNormal);
    EXPECT_EQ(rendering.Drawn().size(), 12u);
}

TEST_F(ImageObjectTest, ParallelogramsTakeTwoTrianglesOtherQuadsTheFan)
{
    image.SetAngle(0.3f);
    image.Render(rendering.Renderer());
    const std::vector<graphics::CVertex> turned = rendering.Drawn();
    ASSERT_EQ(turned.size(), 6u);
    const graphics::CQuad world = image.GetWorldCorners();
    // Drawn vertices lie half a pixel up and left of the world corners.
    EXPECT_NEAR(turned[0].x, world[0].X - 0.5f, 1e-3f); // the top-left corner, texture origin
    EXPECT_NEAR(turned[0].y, world[0].Y - 0.5f, 1e-3f);
    EXPECT_EQ(turned[0].u, 0.0f);
    EXPECT_NEAR(turned[5].x, world[2].X - 0.5f, 1e-3f);
    // The top side is 20 wide and the bottom 28, so this is no parallelogram.
    image.SetCorners({{{-10.0f, -5.0f}, {10.0f, -5.0f}, {14.0f, 5.0f}, {-14.0f, 5.0f}}});
    image.Render(rendering.Renderer());
    EXPECT_EQ(rendering.Drawn().size(), 12u);
}

TEST_F(ImageObjectTest, HiddenOrTexturelessImagesDrawNothing)
{
    ASSERT_TRUE(fixture.AddClip("hidden", "<Clip><image/></Clip>"));
    image.Attach(test::FirstRecord(fixture.BlockOf("hidden")), test::CNoPaths());
    EXPECT_FALSE(image.IsVisible());
    // Set after the attach, so that the missing vis attribute is the reason nothing is drawn, not
    // a missing texture.
    image.SetTexture(rendering.Still(20, 10));
    image.Render(rendering.Renderer());
    EXPECT_TRUE(rendering.Drawn().empty());
    CImageObject empty(fixture.time);
    empty.SetImage(IdString());
    empty.Render(rendering.Renderer());
    EXPECT_TRUE(rendering.Drawn().empty());
    std::vector<IdString> ids;
    empty.CollectDependencies(ids, IdString());
    EXPECT_TRUE(ids.empty());
}

TEST_F(ImageObjectTest, TickRunsWhilePausedAndPlayRestartsTheFrames)
{
    image.Pause();
    fixture.Advance(40);
    image.Tick();
    // Each tick adds the current step again without a new advance: 40 + 40 = 80, paused or not.
    image.Tick();
    EXPECT_EQ(image.GetAnimationTime(), 80);
    image.Play();
    EXPECT_EQ(image.GetAnimationTime(), 0);
}

TEST_F(ImageObjectTest, TheDrawnQuadTurnsWithTheAngle)
{
    image.SetAngle(std::numbers::pi_v<float> / 2);
    const graphics::CQuad quad = image.GetWorldCorners();
    // A quarter turn takes (x, y) to (-y, x): the corner (-10, -5) becomes (5, -10), and the
    // position (50, 40) moves it to (55, 30).
    EXPECT_NEAR(quad[0].X, 55.0f, 1e-4f);
    EXPECT_NEAR(quad[0].Y, 30.0f, 1e-4f);
}

} // namespace
} // namespace vx::anim
