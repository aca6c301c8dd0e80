/*
 * Checks what CImage hands to the renderer and which state it keeps between draws, resets and
 * copies. A drawing test wraps a texture of the fixture's recording renderer in an image, sets
 * public fields such as m_Rect, m_Scale or m_Flags, and reads the result back through Drawn as six
 * vertices to a quad. Vertex 0 gives the left and top edges and vertex 5 the right one, and
 * positions lie half a pixel below their nominal values. An animated texture gives the image a
 * clock, a still one leaves it without.
 */
#include "vx/graphics/Image.h"

#include "vx/core/Timer.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/GraphicsFactory.h"

#include "support/LogCapture.h"
#include "support/TestImageDescs.h"
#include "support/TestRendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vx::graphics
{
namespace
{
namespace gfx = platform::gfx;

class ImageTest : public ::testing::Test
{
protected:
    CTexture* Still(uint16_t width, uint16_t height) { return m_Rendering.Still(width, height, "still"); }
    // Frame k of the strip covers u from k / 3 to (k + 1) / 3; the frames last 100, 100 and 200
    // ms, so the loop takes 400 ms.
    CTexture* Strip()
    {
        return m_Rendering.Animation(R"(<image_size width="96" height="32"/>)" +
                                     test::FrameStrip(32, 32, {100, 100, 200}, "loop"));
    }
    std::vector<CVertex> Drawn() { return m_Rendering.Drawn(); }
    void Draw(const CImage& image) { image.Draw(m_Renderer, image.m_Rect, image.m_Transform); }

    // Stays ahead of the two references below, which are taken from it: members are initialised in
    // the order of their declaration.
    test::CTestRendering m_Rendering{gfx::Backend::Recording};
    CRenderer& m_Renderer = m_Rendering.Renderer();
    CGraphicsFactory& m_Factory = m_Rendering.Factory();
};

TEST_F(ImageTest, AnimationShowsTheItemOfItsClock)
{
    CImage image(Strip());
    ASSERT_TRUE(image.m_Timer);
    // At 150 ms the first 100 ms frame is over and the second runs until 200 ms, so the quad shows
    // columns 32 to 64 of 96.
    image.m_Timer->SetTotal(150);
    Draw(image);
    const std::vector<CVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].u, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(v[5].u, 2.0f / 3.0f);

    image.Reset();
    EXPECT_EQ(image.m_Timer->GetTotal(), 0);
    // A reset rewinds the clock of an animation but drops it once the texture is a still one.
    image.m_Texture = Still(8, 8);
    image.Reset();
    EXPECT_FALSE(image.m_Timer);
}

TEST_F(ImageTest, ResetTakesTheTextureSizeAndDefaults)
{
    CImage image(Still(40, 20));
    EXPECT_EQ(image.m_Rect.m_Width, 40.0f);
    EXPECT_EQ(image.m_Rect.m_Height, 20.0f);
    EXPECT_EQ(CImage::GetSize(image), (CImage::CSize{40, 20}));
    // The cast selects the texture constructor, since an image can also be built from an IdString.
    EXPECT_EQ(CImage::GetSize(CImage(static_cast<CTexture*>(nullptr))), (CImage::CSize{0, 0}));
    EXPECT_FALSE(image.m_Timer);
}

TEST_F(ImageTest, ScaleZeroDrawsNothingAndScaleMultipliesTheSize)
{
    CImage image(Still(16, 16));
    image.m_Scale = 0.0f;
    Draw(image);
    EXPECT_TRUE(Drawn().empty());
    image.m_Scale = 2.0f;
    Draw(image);
    const std::vector<CVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    // 16 pixels at scale 2 end at 32, less the half pixel.
    EXPECT_EQ(v[5].x, 32 - 0.5f);
}

TEST_F(ImageTest, WholePixelsTruncateThePosition)
{
    CImage image(Still(16, 16));
    image.m_Rect.m_X = 10.7f;
    image.m_Flags = CImage::FlagWholePixels;
    Draw(image);
    const std::vector<CVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    // 10.7 is cut to 10, which leaves 9.5; rounding to the nearest pixel would give 10.5.
    EXPECT_EQ(v[0].x, 9.5f);
}

TEST_F(ImageTest, WholePixelsHoldASizeBeyondTheIntRange)
{
    CImage image(Still(16, 16));
    // C++ leaves the conversion of NaN, or of a float beyond the integer's range, undefined, so
    // such values must be bounded before they are cut to whole pixels.
    image.m_Rect = {-1e20f, 0.0f, 5e9f, std::numeric_limits<float>::quiet_NaN()};
    image.m_Flags = CImage::FlagWholePixels;
    Draw(image);
    for (const CVertex& vertex : Drawn())
        EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y));
}

TEST_F(ImageTest, TransformIsPushedAndPopped)
{
    CImage image(Still(16, 16));
    image.m_Transform.SetTranslation(100, 50);
    Draw(image);
    const std::vector<CVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].x, 99.5f);
    EXPECT_EQ(v[0].y, 49.5f);
    // A push without its pop would shift whatever is drawn next in the same context.
    EXPECT_EQ(m_Renderer.GetContext().GetTransform(), core::CMatrix3());
}

TEST_F(ImageTest, SourceRectangleIsIgnoredForAnimationsAndRemovedByMinusOne)
{
    CImage anim(Strip());
    anim.SetSourceRect(0, 0, 10, 10);
    EXPECT_EQ(anim.m_SourceRect, nullptr);
    EXPECT_EQ(anim.GetSourceRect(), (CPixelRect{0, 0, 32, 32}));

    CImage still(Still(40, 20));
    still.SetSourceRect(10, 5, 20, 10);
    EXPECT_EQ(still.GetSourceRect(), (CPixelRect{10, 5, 20, 10}));
    Draw(still);
    const std::vector<CVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    // The rectangle spans columns 10 to 30 of 40, hence u from 0.25 to 0.75.
    EXPECT_EQ(v[0].u, 0.25f);
    EXPECT_EQ(v[5].u, 0.75f);
    // A width of -1 takes the rectangle away whatever the other values are, and the whole texture
    // is the source again.
    still.SetSourceRect(0, 0, -1, 5);
    EXPECT_EQ(still.m_SourceRect, nullptr);
    EXPECT_EQ(still.GetSourceRect(), (CPixelRect{0, 0, 40, 20}));
}

TEST_F(ImageTest, ColourModulatesTheStackTop)
{
    CImage image(Still(16, 16));
    image.m_Color = core::CColor(255, 255, 255, 128);
    Draw(image);
    const std::vector<CVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].diffuse >> 24, 128u);
}

TEST_F(ImageTest, CopiesCloneTheClockAndTheSourceRectangle)
{
    CImage source(Strip());
    source.m_Timer->SetTotal(250);
    CImage still(Still(40, 20));
    still.SetSourceRect(1, 2, 3, 4);

    CImage copy(source);
    EXPECT_NE(copy.m_Timer.Get(), source.m_Timer.Get());
    EXPECT_EQ(copy.m_Timer->GetTotal(), 250);
    // Assignment must also remove what the source lacks: the clock goes here, and the source
    // rectangle goes when the animation is assigned back.
    copy = still;
    EXPECT_FALSE(copy.m_Timer);
    ASSERT_NE(copy.m_SourceRect, nullptr);
    EXPECT_NE(copy.m_SourceRect.get(), still.m_SourceRect.get());
    EXPECT_EQ(*copy.m_SourceRect, (CPixelRect{1, 2, 3, 4}));
    copy = source;
    EXPECT_EQ(copy.m_SourceRect, nullptr);
}

TEST_F(ImageTest, DependenciesAndUnknownIds)
{
    std::vector<IdString> ids;
    CImage none(static_cast<CTexture*>(nullptr));
    EXPECT_EQ(none.CollectDependencies(ids, IdString()), res::ResOk);
    EXPECT_TRUE(ids.empty());
    CImage still(Still(8, 8));
    still.CollectDependencies(ids, IdString());
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0], IdString("still"));

    const CImage unknown(IdString("nowhere"));
    EXPECT_EQ(unknown.m_Texture, nullptr);
    Draw(unknown);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(ImageTest, ImageOfAnIdWithoutFactoryHasNoTexture)
{
    test::CLogCapture log;
    g_GraphicsFactory = nullptr;
    const CImage image(IdString("still"));
    // Restored before the checks, because the pointer is global and must not stay null for the
    // code that follows.
    g_GraphicsFactory = &m_Factory;
    EXPECT_EQ(image.m_Texture, nullptr);
    EXPECT_EQ(log.CountContaining("g_GraphicsFactory != 0"), 1u);
}

} // namespace
} // namespace vx::graphics
