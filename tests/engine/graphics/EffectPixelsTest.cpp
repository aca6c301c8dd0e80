/*
 * Draws one small sprite through each built-in shader and compares single pixels with values
 * worked out by hand. DrawThrough loads the effect's attributes, places the sprite at a fixed
 * offset, draws it between Begin and End and returns the frame; At then reads a texel of the
 * sprite from that frame. The sprite is drawn 1:1, so a texel corresponds to exactly one pixel.
 * Tests may replace m_Sprite first, and a test that draws several times has to begin a new frame
 * after each capture.
 */
#include "EffectRendering.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/effects/ColorizeEffect.h"
#include "vx/graphics/effects/GaussianBlurEffect.h"
#include "vx/graphics/effects/GrayscaleEffect.h"
#include "vx/graphics/effects/OutlineEffect.h"
#include "vx/graphics/effects/RenderMaskEffect.h"
#include "vx/graphics/effects/SaturationEffect.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace vx::graphics
{
namespace
{
namespace gfx = platform::gfx;

constexpr core::CColor s_White(255, 255, 255, 255);
constexpr core::CColor s_Sprite(200, 100, 50, 255);
constexpr int s_Width = 96;
constexpr int s_At = 8; // the sprite's top-left, in pixels

using Rgb = std::array<int, 3>;

// Built-in shaders drawn 1:1 on headless OpenGL over a black frame, against the formula of each.
class EffectPixelsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Rendering.Graphics().HasDevice()); }

    // The frame after drawing the sprite (a 16 x 16 texture, opaque inside a margin of 4) through the effect.
    std::vector<uint8_t> DrawThrough(CRenderPipelineControl& effect, const std::string& attributes)
    {
        effect.LoadSettings(test::CEffectSettings("<effect " + attributes + "/>").Group());
        CRenderer& renderer = m_Rendering.Renderer();
        core::CMatrix3 place;
        // The same offset that At adds when it reads the frame back; the two must change together.
        place.SetTranslation(s_At, s_At);
        renderer.SetTransform(place);
        effect.Begin(renderer);
        renderer.DrawTextureAtOrigin(m_Sprite.get(), 0, s_White);
        effect.End(renderer);
        return m_Rendering.Capture();
    }

    static Rgb At(const std::vector<uint8_t>& frame, int texelX, int texelY)
    {
        // Texel (8, 8) is pixel (16, 16), at byte (16 * 96 + 16) * 4 = 6208. The frame is BGRA, so
        // the bytes are read backwards to give RGB.
        const uint8_t* p = &frame[((s_At + texelY) * s_Width + s_At + texelX) * 4];
        return {p[2], p[1], p[0]};
    }

    static void ExpectNear(const Rgb& actual, const Rgb& expected)
    {
        // One step of tolerance takes up rounding, as with a grey of 116.7 that may end as 116 or
        // 117.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(actual[i], expected[i], 1) << "channel " << i;
    }

    test::CEffectRendering m_Rendering{gfx::Backend::Headless, s_Width, 64};
    std::shared_ptr<CTexture> m_Sprite = m_Rendering.Sprite(16, 16, 4, s_Sprite);
};

struct SColourCase
{
    const char* name;
    // A factory rather than an object, so that each case starts with an effect in its default
    // state.
    std::function<std::unique_ptr<CRenderPipelineControl>()> make;
    const char* attributes;
    Rgb inside;
};

// Saturation s gives grey + (1 + s) * (colour - grey). At -0.5, red is 116.7 + 0.5 * 83.3 = 158.
// The attribute 5 is limited to 1, so red is 283, cut to 255, green is 83, and blue is -17, cut to
// 0. A tint multiplies the grey: 116.7 * 128 / 255 = 59.
TEST_F(EffectPixelsTest, EachColourShaderFollowsItsFormula)
{
    // grey = (200 + 100 + 50) / 3 = 116.7
    const SColourCase cases[] = {
        {"colorize",
         [] { return std::make_unique<CColorizeEffect>(); },
         R"(blend_color="#255 0 0 255")",
         {0, 0, 255}},
        {"grayscale", [] { return std::make_unique<CGrayscaleEffect>(); }, "", {117, 117, 117}},
        {"grayscale tinted",
         [] { return std::make_unique<CGrayscaleEffect>(); },
         R"(blend_color="#255 255 128 0")",
         {117, 59, 0}},
        {"saturation -1",
         [] { return std::make_unique<CSaturationEffect>(); },
         R"(saturation="-1")",
         {117, 117, 117}},
        {"saturation -0.5", [] { return std::make_unique<CSaturationEffect>(); }, "", {158, 108, 83}},
        {"saturation 0",
         [] { return std::make_unique<CSaturationEffect>(); },
         R"(saturation="0")",
         {200, 100, 50}},
        {"saturation 1",
         [] { return std::make_unique<CSaturationEffect>(); },
         R"(saturation="5")",
         {255, 83, 0}},
        {"blur", [] { return std::make_unique<CGaussianBlurEffect>(); }, R"(size="3")", {200, 100, 50}},
    };
    for (const SColourCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CRenderPipelineControl> effect = c.make();
        const std::vector<uint8_t> frame = DrawThrough(*effect, c.attributes);
        // Texel (8, 8) is deep enough inside the opaque square, 4 to 11, for a blur of size 3 to
        // meet only one colour. Texel (1, 1) is in the margin, out of the blur's reach.
        ExpectNear(At(frame, 8, 8), c.inside);
        ExpectNear(At(frame, 1, 1), {0, 0, 0});
        // The next case needs a black frame again; the first one uses the frame begun by the
        // fixture.
        ASSERT_TRUE(m_Rendering.NextFrame());
    }
}

// The opaque square starts at texel 4, so a radius of 2 reaches texel 2 and leaves texel 0 black.
TEST_F(EffectPixelsTest, ASolidOutlineFillsTheRadiusAndKeepsTheInside)
{
    COutlineEffect outline;
    const std::vector<uint8_t> frame =
        DrawThrough(outline, R"(radius="2" outline_color="#255 255 255 0" threshold="0")");
    ExpectNear(At(frame, 8, 8), {200, 100, 50});
    ExpectNear(At(frame, 2, 8), {255, 255, 0}); // two texels left of the opaque edge
    ExpectNear(At(frame, 0, 8), {0, 0, 0});     // four texels away: outside the radius
}

TEST_F(EffectPixelsTest, AnAlphaEqualToTheThresholdDrawsOutline)
{
    // DrawThrough draws whatever m_Sprite holds. The earlier texture stays alive in m_Rendering,
    // which keeps a reference to each sprite.
    m_Sprite = m_Rendering.Sprite(16, 16, 4, core::CColor(200, 100, 50, 128));
    COutlineEffect outline;
    const std::vector<uint8_t> frame =
        DrawThrough(outline, R"(radius="1" outline_color="#255 0 255 0" threshold="128")");
    // Every texel is at or below the threshold: the inside has opaque neighbours, so it is pure outline.
    ExpectNear(At(frame, 8, 8), {0, 255, 0});
}

TEST_F(EffectPixelsTest, TheMaskIsPlacedInTheContentsOwnCoordinates)
{
    // A mask whose left half is opaque, drawn with the content moved by (8, 8): a transposed upload
    // would move the translation out of the matrix's last row.
    const std::shared_ptr<CTexture> mask = m_Rendering.Sprite(16, 16, 0, s_White);
    // The alpha of columns 8 to 15 is cleared before the texture is first drawn.
    uint8_t* pixels = mask->m_Surface->GetPixels();
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            pixels[(y * 16 + x) * 4 + 3] = 0;
    m_Sprite = m_Rendering.Sprite(16, 16, 0, s_Sprite);
    CRenderMaskEffect masked(mask.get());
    // The effect was given a raw pointer, and the shared pointer it returns must refer to the same
    // texture.
    ASSERT_EQ(masked.GetMask(), mask);
    const std::vector<uint8_t> frame = DrawThrough(masked, "");
    // Texel 3 is at pixel 11. A mask read in screen coordinates would use its transparent column
    // 11 here and hide the sprite.
    ExpectNear(At(frame, 3, 8), {200, 100, 50});
    ExpectNear(At(frame, 12, 8), {0, 0, 0});
}

} // namespace
} // namespace vx::graphics
