/*
 * Exercises an image object's hit test, drawing, texture assignment and animation time. The
 * fixture opens a scene with one image and gives it a small texture; the tests then place the
 * image and probe it with points, or render it and compare the vertices. The animation test drives
 * two steps by hand, first the clock and then the game time, before each update. Textures can be
 * set only while the scene is open, so the order of opening and setting matters throughout.
 */
#include "SceneFixture.h"

#include "qe/objects/ImageObject.h"
#include "vx/core/TimeGroup.h"
#include "vx/graphics/Renderer.h"

#include "support/TestImageDescs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using namespace qe;

// An image object of an open scene over a 4 x 4 texture whose only opaque texels are (0, 2) and (1, 2).
class ImageObject : public qe::test::CSceneFixture
{
protected:
    ImageObject()
        : m_Scene(MakeScene("<image id=\"pic\" image_id=\"none\"/>")), m_Image(Object<CImageObject>(m_Scene, "pic"))
    {
        // Opening comes first, since SetImage returns false on a closed scene.
        m_Scene.Open();
        // The top byte is alpha: 0xFF for the two green texels, 0 for the rest, whose white colour
        // must not count as a hit.
        m_Texture = Texture(4, 4, [](int x, int y) { return x < 2 && y == 2 ? 0xFF00FF00u : 0x00FFFFFFu; }, "tex");
        EXPECT_TRUE(m_Image.SetImage(m_Texture));
    }

    void Place(float x, float y, float w, float h, float angle = 0.0f, uint8_t flips = 0)
    {
        // The position is the image's centre: at (2, 2) with size 4 x 4 it covers 0 to 4 on both
        // axes, so points equal texel coordinates.
        m_Image.SetPosition(x, y);
        m_Image.SetSize(w, h);
        m_Image.SetAngle(angle);
        m_Image.m_ImageFlags = flips;
    }

    // Declared before m_Image, whose initializer looks the object up in this scene.
    CScene& m_Scene;
    CImageObject& m_Image;
    vx::graphics::CTexture* m_Texture = nullptr;
};

TEST_F(ImageObject, HitsOnlyTheTexelsThatAreNotTransparent)
{
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        float x, y, w, h, angle;
        uint8_t flips;
        vx::core::CVector2 point;
        bool hit;
    };
    // A point is taken back into texel space before the alpha is read. At twice the size, (3.9,
    // 5.9) halves to (1.95, 2.95), texel (1, 2), while x = 4.1 gives 2.05 and a transparent texel.
    // Flipped horizontally, x = 3.5 reads 4 - 3.5 = 0.5. Half a turn about (2, 2) takes (2.5, 1.5)
    // to (1.5, 2.5). Sizes that are zero, negative or infinite and points that are NaN give no
    // hit.
    const Case cases[] = {
        {"texture size: its own texel", 2, 2, 4, 4, 0, 0, {1.5f, 2.5f}, true},
        {"texture size: a transparent texel", 2, 2, 4, 4, 0, 0, {2.5f, 2.5f}, false},
        {"twice the size: 2 x 2 per texel", 4, 4, 8, 8, 0, 0, {3.9f, 5.9f}, true},
        {"twice the size: next to it", 4, 4, 8, 8, 0, 0, {4.1f, 5.0f}, false},
        {"flipped horizontally: the right side shows the left", 2, 2, 4, 4, 0, CImageObject::FlipHorizontally,
         {3.5f, 2.5f}, true},
        {"flipped horizontally: the left side shows the right", 2, 2, 4, 4, 0, CImageObject::FlipHorizontally,
         {0.5f, 2.5f}, false},
        {"flipped vertically", 2, 2, 4, 4, 0, CImageObject::FlipVertically, {0.5f, 0.5f}, true},
        {"flipped vertically: its own row is gone", 2, 2, 4, 4, 0, CImageObject::FlipVertically, {0.5f, 2.5f}, false},
        {"turned half round", 2, 2, 4, 4, 3.14159265f, 0, {2.5f, 1.5f}, true},
        {"turned half round: the other side", 2, 2, 4, 4, 3.14159265f, 0, {0.5f, 1.5f}, false},
        {"outside", 2, 2, 4, 4, 0, 0, {4.5f, 2.5f}, false},
        {"no width", 2, 2, 0, 4, 0, 0, {2.0f, 2.0f}, false},
        {"a negative height", 2, 2, 4, -4, 0, 0, {2.0f, 2.0f}, false},
        {"a point that is not a number", 2, 2, 4, 4, 0, 0, {NaN, 2.5f}, false},
        {"an endless size", 2, 2, std::numeric_limits<float>::infinity(), 4, 0, 0, {2.0f, 2.0f}, false},
    };
    for (const Case& c : cases)
    {
        Place(c.x, c.y, c.w, c.h, c.angle, c.flips);
        EXPECT_EQ(m_Image.HitTest(c.point), c.hit) << c.name;
    }
}

TEST_F(ImageObject, WithoutATextureNothingIsHitOrDrawn)
{
    Place(2, 2, 4, 4);
    // Clearing the texture counts as success on an open scene. The point tested next is opaque in
    // the fixture's texture under the same placing.
    ASSERT_TRUE(m_Image.SetImage(nullptr));
    EXPECT_FALSE(m_Image.HitTest({1.5f, 2.5f}));
    m_Image.Render(m_Rendering.Renderer());
    EXPECT_TRUE(m_Rendering.Drawn().empty());
}

TEST_F(ImageObject, BelowHalfADegreeDrawsAxisAligned)
{
    // Comparing the results relies on Drawn() holding the vertices of the latest render alone.
    const auto drawn = [&](float angle) {
        Place(50, 50, 40, 20, angle);
        m_Image.Render(m_Rendering.Renderer());
        std::vector<std::pair<float, float>> corners;
        for (const vx::graphics::CVertex& vertex : m_Rendering.Drawn())
            corners.emplace_back(vertex.x, vertex.y);
        return corners;
    };
    const auto straight = drawn(0.0f);
    ASSERT_FALSE(straight.empty());
    // The left edge is 50 - 40 / 2 = 30 and the top 50 - 20 / 2 = 40, each moved by half a pixel.
    EXPECT_EQ(straight.front(), (std::pair<float, float>{29.5f, 39.5f}));
    // Half a degree is about 0.00873 radians, so 0.0087 lies just below the limit and 0.0088 just
    // above it, in either direction of turning.
    EXPECT_EQ(drawn(0.0087f), straight);
    EXPECT_EQ(drawn(-0.0087f), straight);
    EXPECT_NE(drawn(0.0088f), straight);
}

TEST_F(ImageObject, AClosedSceneKeepsItsTexture)
{
    m_Scene.Close(false);
    EXPECT_FALSE(m_Image.SetImage(m_Texture));
    vx::graphics::CTexture* other = Texture(2, 2, Opaque, "other");
    m_Scene.Open();
    ASSERT_TRUE(m_Image.SetImage(m_Texture));
    m_Scene.Close(false); // the assets unload
    // The refused call must leave no trace: the image is null afterwards, not "other".
    EXPECT_FALSE(m_Image.SetImage(other));
    EXPECT_EQ(m_Image.GetImage(), nullptr);
    m_Scene.Open();
    ASSERT_TRUE(m_Image.SetImage(other));
    EXPECT_EQ(m_Image.GetImageId(), vx::IdString("other"));
}

TEST_F(ImageObject, AnimationsRunOnTheLevelClockAtTheirSpeed)
{
    // Three frames of 32 x 32 side by side, shown for 100, 100 and 200 ms: 400 ms in all, or 200
    // at double speed.
    vx::graphics::CTexture* strip = m_Rendering.Animation(R"(<image_size width="96" height="32"/>)" +
                                                          vx::test::FrameStrip(32, 32, {100, 100, 200}, "loop"));
    ASSERT_TRUE(m_Image.SetImage(strip));
    EXPECT_EQ(m_Image.GetAnimationLength(), 400);
    m_Image.m_Speed = 2.0f;
    EXPECT_EQ(m_Image.GetAnimationLength(), 200);
    // The third frame starts after 100 + 100 ms. The animation time is kept in the strip's own
    // milliseconds, not divided by the speed.
    m_Image.SetFrame(2);
    EXPECT_EQ(m_Image.m_AnimationTime, 200);

    m_Clock.Advance(20); // the game clock starts 20 ms behind
    m_Time.Advance();
    m_Clock.Advance(30);
    m_Time.Advance();
    // Of the 50 ms advanced, 30 count, and double speed makes them 60: 200 + 60 = 260.
    m_Image.Update();
    EXPECT_EQ(m_Image.m_AnimationTime, 260);
    m_Level->GetClock().Pause();
    m_Clock.Advance(30);
    m_Time.Advance();
    m_Image.Update();
    EXPECT_EQ(m_Image.m_AnimationTime, 260); // the level is paused
    // Resumed first, so that m_Stopped alone holds the time still in the next update.
    m_Level->GetClock().Resume();
    m_Image.m_Stopped = true;
    m_Clock.Advance(30);
    m_Time.Advance();
    m_Image.Update();
    EXPECT_EQ(m_Image.m_AnimationTime, 260);
    ASSERT_TRUE(m_Image.SetImage(m_Texture));
    EXPECT_EQ(m_Image.GetAnimationLength(), 0); // a still texture
}

} // namespace
