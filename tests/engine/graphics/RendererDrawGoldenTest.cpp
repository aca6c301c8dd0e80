/*
 * Draws textures, tiles, quads and a line on a headless device and compares the finished picture
 * with stored images. A test issues its draws through the fixture's renderer and ends with EndsAs,
 * which closes the scene, so nothing can be added to the picture after it.
 */
#include "vx/graphics/Renderer.h"

#include "vx/graphics/Texture.h"

#include "support/GoldenImage.h"
#include "support/TestRendering.h"

#include <gtest/gtest.h>

#include <numbers>

namespace vx::graphics
{
namespace
{
namespace gfx = platform::gfx;

constexpr uint32_t s_Width = 256;
constexpr uint32_t s_Height = 144;
constexpr core::CColor s_White;

// Frames drawn through the renderer's draw operations on headless OpenGL, against goldens.
class RendererDrawGoldenTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running without a device.
    void SetUp() override { ASSERT_TRUE(m_Rendering.Graphics().HasDevice()); }

    ::testing::AssertionResult EndsAs(const std::string& name)
    {
        // The scene must end first, so that draws still held in the batch reach the back buffer
        // before it is read.
        m_Renderer.GetBatcher().EndScene();
        gfx::GlDevice& gl = m_Rendering.Graphics().Gl();
        return test::MatchesGolden(name, gl.CaptureBackBuffer(), s_Width, s_Height, gl.GetGlRenderer(),
                                   gl.GetGlVersion());
    }
    const CTexture* Still(uint16_t width, uint16_t height) { return m_Rendering.Picture(width, height); }
    const CTexture* TrimmedAnimation()
    {
        // Frame 0 stores only a 16 by 16 part, placed at 8, 8 within its 32 by 32 frame, which
        // leaves a margin of 8 on each side. Frame 1 fills its frame.
        return m_Rendering.Animation(
            R"(<image_size width="64" height="32"/><frames width="32" height="32">)"
            R"(<frame x="0" y="0" width="16" height="16" draw_x="8" draw_y="8"/>)"
            R"(<frame x="32" y="0"/></frames><sequence type="loop">)"
            R"(<frame number="0" delay="10"/><frame number="1" delay="10"/></sequence>)",
            true);
    }

    // Declared before the reference below, which is bound to its renderer.
    test::CTestRendering m_Rendering{gfx::Backend::Headless, s_Width, s_Height};
    CRenderer& m_Renderer = m_Rendering.Renderer();
};

TEST_F(RendererDrawGoldenTest, Textures)
{
    const CTexture* picture = Still(32, 32);
    m_Renderer.DrawTexture(picture, {8, 8, 32, 32}, 0, s_White);
    m_Renderer.DrawTexture(picture, {48, 8, 80, 48}, 0, core::CColor(255, 200, 200, 255));
    const CTexture* anim = TrimmedAnimation();
    // A grey backing exactly under frame 0, so that the margin left by the trimming shows in the
    // picture.
    m_Renderer.FillQuad({{{136, 8}, {168, 8}, {168, 40}, {136, 40}}}, core::CColor(40, 40, 40, 255));
    m_Renderer.DrawTexture(anim, {136, 8, 32, 32}, 0, s_White);
    m_Renderer.DrawTexture(anim, {176, 8, 32, 32}, 1, s_White);
    m_Renderer.DrawTextureQuad(picture, {{{20, 70}, {110, 80}, {130, 136}, {10, 120}}}, 0, s_White);
    m_Renderer.DrawLine({140, 60}, {250, 130}, core::CColor(255, 255, 0, 255));
    // Partly outside the window: squeezed onto the bottom-right border.
    m_Renderer.FillQuad({{{200, 110}, {300, 110}, {300, 200}, {200, 200}}}, core::CColor(0, 200, 100, 160));
    EXPECT_TRUE(EndsAs("draw_textures"));
}

TEST_F(RendererDrawGoldenTest, Tiling)
{
    const CTexture* picture = Still(24, 24);
    // The sizes are not whole multiples of the tile: 60 / 24 is two and a half tiles, so the last
    // one is partial. Below, 128 / 12 leaves 8 pixels over.
    m_Renderer.DrawTextureTiled(picture, {8, 8, 60, 24}, 0, s_White);
    m_Renderer.DrawTextureTiled(picture, {8, 40, 100, 96}, 0, s_White);
    m_Renderer.DrawTexturePixelPartTiled(picture, {120, 8, 128, 60}, {0, 0, 12, 12}, s_White);
    EXPECT_TRUE(EndsAs("draw_tiling"));
}

TEST_F(RendererDrawGoldenTest, TextureUnderARotatedClip)
{
    const CTexture* picture = Still(32, 32);
    core::CMatrix3 rotation;
    rotation.SetRotation(std::numbers::pi_v<float> / 6);
    core::CMatrix3 move;
    move.SetTranslation(128, 72);
    // The clip is set while the rotation is active and so becomes a turned rectangle around the
    // window's centre. Resetting the transform afterwards keeps the picture itself upright. In the
    // other order the clip would be upright too.
    m_Renderer.GetContext().SetTransform(rotation * move);
    m_Renderer.GetContext().IntersectClip({-50, -40}, {50, -40}, {50, 40}, {-50, 40});
    m_Renderer.SetTransform(core::CMatrix3());
    m_Renderer.DrawTexture(picture, {28, 0, 200, 144}, 0, s_White);
    EXPECT_TRUE(EndsAs("draw_rotated_clip"));
}

} // namespace
} // namespace vx::graphics
