#include "vx/graphics/Renderer.h"

#include "vx/core/TimeSystem.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/res/factories/GraphicsFactory.h"

#include "support/GoldenImage.h"
#include "support/ManualClock.h"
#include "support/TestGraphics.h"
#include "support/TestImageDescs.h"

#include <gtest/gtest.h>

#include <numbers>

namespace vx::graphics
{
namespace
{
namespace gfx = platform::gfx;

constexpr uint32_t s_Width = 256;
constexpr uint32_t s_Height = 144;
constexpr CColor s_White;

// Frames drawn through the renderer's draw operations on headless OpenGL, against goldens.
class RendererDrawGoldenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Graphics.HasDevice());
        g_GraphicsFactory = &m_Factory;
        m_Renderer.InitGraphics();
        m_Renderer.m_Width = s_Width;
        m_Renderer.m_Height = s_Height;
        ASSERT_TRUE(m_Renderer.BeginFrame());
    }
    void TearDown() override
    {
        m_Textures.clear();
        m_Factory.Update();
        g_GraphicsFactory = nullptr;
    }

    ::testing::AssertionResult EndsAs(const std::string& name)
    {
        m_Renderer.GetBatcher().EndScene();
        gfx::GlDevice& gl = m_Graphics.Gl();
        return test::MatchesGolden(name, gl.CaptureBackBuffer(), s_Width, s_Height, gl.GetGlRenderer(),
                                   gl.GetGlVersion());
    }

    // A picture whose pixels are its own copy: a checker with a gradient, a red left column and a blue
    // bottom row, so that orientation and edges show.
    CSurface* Picture(uint16_t width, uint16_t height)
    {
        auto* surface = new CSurface(width, height, 0);
        surface->SetFlags(CSurface::FlagOwnPixels);
        surface->AllocatePixels();
        for (uint32_t y = 0; y < height; ++y)
        {
            for (uint32_t x = 0; x < width; ++x)
            {
                uint8_t* p = surface->GetPixels() + (y * width + x) * 4;
                const bool dark = (x / 4 + y / 4) % 2 != 0;
                p[0] = static_cast<uint8_t>(dark ? 60 : 200);
                p[1] = static_cast<uint8_t>(x * 255 / width);
                p[2] = static_cast<uint8_t>(y * 255 / height);
                p[3] = 255;
                if (x == 0)
                {
                    p[0] = 0, p[1] = 0, p[2] = 255;
                }
                if (y + 1 == height)
                {
                    p[0] = 255, p[1] = 0, p[2] = 0;
                }
            }
        }
        return surface;
    }
    const CTexture* Still(uint16_t width, uint16_t height)
    {
        auto desc = test::ImageDesc("", "");
        desc->SetImageSize(res::CXmlSize(width, height));
        m_Textures.push_back(std::make_unique<CTexture>(Picture(width, height), desc.release(), nullptr));
        return m_Textures.back().get();
    }
    const CTexture* TrimmedAnimation()
    {
        auto desc =
            test::AnimDesc("", R"(<image_size width="64" height="32"/><frames width="32" height="32">)"
                               R"(<frame x="0" y="0" width="16" height="16" draw_x="8" draw_y="8"/>)"
                               R"(<frame x="32" y="0"/></frames><sequence type="loop">)"
                               R"(<frame number="0" delay="10"/><frame number="1" delay="10"/></sequence>)");
        res::CAnimImageAssetDescV3* anim = desc.release();
        m_Textures.push_back(std::make_unique<CTexture>(Picture(64, 32), anim, anim));
        return m_Textures.back().get();
    }

    test::CTestGraphics m_Graphics{gfx::Backend::Headless, s_Width, s_Height};
    test::CManualClock m_Clock;
    core::CTimeSystem m_Time{m_Clock};
    res::CGraphicsFactory m_Factory{m_Time};
    CRenderer m_Renderer;
    std::vector<std::unique_ptr<CTexture>> m_Textures;
};

TEST_F(RendererDrawGoldenTest, Textures)
{
    const CTexture* picture = Still(32, 32);
    m_Renderer.DrawTexture(picture, {8, 8, 32, 32}, 0, s_White);
    m_Renderer.DrawTexture(picture, {48, 8, 80, 48}, 0, CColor(255, 200, 200, 255));
    const CTexture* anim = TrimmedAnimation();
    m_Renderer.FillQuad({{{136, 8}, {168, 8}, {168, 40}, {136, 40}}}, CColor(40, 40, 40, 255));
    m_Renderer.DrawTexture(anim, {136, 8, 32, 32}, 0, s_White);
    m_Renderer.DrawTexture(anim, {176, 8, 32, 32}, 1, s_White);
    m_Renderer.DrawTextureQuad(picture, {{{20, 70}, {110, 80}, {130, 136}, {10, 120}}}, 0, s_White);
    m_Renderer.DrawLine({140, 60}, {250, 130}, CColor(255, 255, 0, 255));
    // Partly outside the window: squeezed onto the bottom-right border.
    m_Renderer.FillQuad({{{200, 110}, {300, 110}, {300, 200}, {200, 200}}}, CColor(0, 200, 100, 160));
    EXPECT_TRUE(EndsAs("draw_textures"));
}

TEST_F(RendererDrawGoldenTest, Tiling)
{
    const CTexture* picture = Still(24, 24);
    m_Renderer.DrawTextureTiled(picture, {8, 8, 60, 24}, 0, s_White);
    m_Renderer.DrawTextureTiled(picture, {8, 40, 100, 96}, 0, s_White);
    m_Renderer.DrawTexturePixelPartTiled(picture, {120, 8, 128, 60}, {0, 0, 12, 12}, s_White);
    EXPECT_TRUE(EndsAs("draw_tiling"));
}

TEST_F(RendererDrawGoldenTest, TextureUnderARotatedClip)
{
    const CTexture* picture = Still(32, 32);
    CMatrix3 rotation;
    rotation.SetRotation(std::numbers::pi_v<float> / 6);
    CMatrix3 move;
    move.SetTranslation(128, 72);
    m_Renderer.GetContext().SetTransform(rotation * move);
    m_Renderer.GetContext().IntersectClip({-50, -40}, {50, -40}, {50, 40}, {-50, 40});
    m_Renderer.SetTransform(CMatrix3());
    m_Renderer.DrawTexture(picture, {28, 0, 200, 144}, 0, s_White);
    EXPECT_TRUE(EndsAs("draw_rotated_clip"));
}

} // namespace
} // namespace vx::graphics
