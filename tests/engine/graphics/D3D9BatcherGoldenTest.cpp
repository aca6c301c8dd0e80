/*
 * Draws small scenes through the batcher and the render context on a headless device and compares
 * the captured pixels with stored golden images. Rect and Line send their vertices through the
 * context's transform and clip before pushing them, so both classes shape the result. A scene has
 * to be begun before anything is pushed, and its pixels are captured after a Flush or EndScene has
 * sent what was waiting. The last test needs no device: it checks the golden comparison itself,
 * with its tolerance and the files it leaves behind.
 */
#include "vx/graphics/D3D9Batcher.h"

#include "vx/graphics/D3D9DeviceHolder.h"
#include "vx/graphics/RenderContext.h"

#include "support/GoldenImage.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "support/TestGraphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <numbers>
#include <optional>
#include <vector>

namespace vx::graphics
{
namespace
{

namespace gfx = platform::gfx;

// The blend table depends on this size: four columns of 64 make 256 and three rows of 48 make 144.
constexpr uint32_t s_Width = 256;
constexpr uint32_t s_Height = 144;

// Pixel frames drawn through the batcher and the render context on headless OpenGL, against goldens.
class D3D9BatcherGoldenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the device without checking it again.
        ASSERT_TRUE(m_Graphics.HasDevice());
        ASSERT_TRUE(m_Batcher.InitDeviceState());
    }

    gfx::GlDevice& Gl() { return m_Graphics.Gl(); }

    ::testing::AssertionResult Matches(const std::string& name, const std::vector<uint8_t>& frame,
                                       uint32_t width = s_Width, uint32_t height = s_Height)
    {
        // The renderer and version go along because they decide how strict the comparison is:
        // exact on the renderer that made the golden, with a small tolerance on another.
        return test::MatchesGolden(name, frame, width, height, Gl().GetGlRenderer(), Gl().GetGlVersion());
    }

    // A rectangle as two triangles in the rectangle builder's order, through the context.
    void Rect(float left, float top, float right, float bottom, uint32_t color,
              PrimitiveType kind = TriangleList)
    {
        // Clipping can add vertices, so the array has room for the largest result of both
        // triangles and not just for the six corners.
        CVertex v[CRenderContext::MaxClippedVerticesPerTriangle * 2];
        // Each row is x, y, u, v. The triangles are top left, top right, bottom left and then top
        // right, bottom right, bottom left, with the texture spanning the rectangle once.
        const float corners[6][4] = {{left, top, 0, 0},  {right, top, 1, 0},    {left, bottom, 0, 1},
                                     {right, top, 1, 0}, {right, bottom, 1, 1}, {left, bottom, 0, 1}};
        for (int i = 0; i < 6; ++i)
        {
            v[i] = CVertex{corners[i][0], corners[i][1], 0, 1, color, 0, corners[i][2], corners[i][3]};
        }
        uint32_t count = 6;
        // Works in place: count goes in as 6 and comes back as the number of vertices left after
        // clipping, which is what must be pushed. The last argument is the capacity of the array.
        m_Context.TransformAndClip(v, count, false, std::size(v));
        m_Batcher.PushVertices(kind, v, count);
    }

    void Line(float x1, float y1, float x2, float y2, uint32_t color)
    {
        CVertex v[CRenderContext::MaxClippedVerticesPerTriangle];
        v[0] = CVertex{x1, y1, 0, 1, color, 0, 0, 0};
        v[1] = CVertex{x2, y2, 0, 1, color, 0, 1, 0};
        uint32_t count = 2;
        m_Context.TransformAndClip(v, count, false, std::size(v));
        m_Batcher.PushVertices(LineList, v, count);
    }

    gfx::Ref<gfx::Texture> Checker()
    {
        gfx::Ref<gfx::Texture> texture;
        EXPECT_EQ(Gl().CreateTexture(32, 32, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, &texture),
                  gfx::Ok);
        gfx::LockedRect locked;
        texture->LockRect(0, &locked, nullptr, gfx::LockDiscard);
        auto* texels = static_cast<uint32_t*>(locked.bits);
        for (uint32_t y = 0; y < 32; ++y)
        {
            for (uint32_t x = 0; x < 32; ++x)
            {
                // Squares of 4 by 4 texels alternate between a fixed colour and one whose red
                // grows with x. The largest product, 31 * 6 = 186, fits in the eight red bits. At
                // x = 8, y = 0 the sum 2 + 0 is even, so red is 0x20 | 0x30 = 0x30.
                texels[y * 32 + x] = ((x / 4 + y / 4) % 2) ? 0xFFE0C020u : 0xFF2040A0u | (x * 6) << 16;
            }
        }
        texture->UnlockRect(0);
        return texture;
    }

    void ClipRotated(float cx, float cy, float half, float angle)
    {
        core::CMatrix3 rotation;
        rotation.SetRotation(angle);
        core::CMatrix3 move;
        move.SetTranslation(cx, cy);
        // The corners are given around the origin and the transform carries them to their place.
        // It is pushed for this one clip and popped again, so the clip stays in force while the
        // rectangle drawn next keeps plain pixel coordinates.
        m_Context.PushTransform();
        m_Context.SetTransform(rotation * move);
        m_Context.IntersectClip({-half, -half}, {half, -half}, {half, half}, {-half, half});
        m_Context.PopTransform();
    }

    void DrawTexturedClips(gfx::Texture* texture)
    {
        // The reset test draws this scene twice and compares the frames, so it starts from a fresh
        // context. Each half sits between PushState and PopState, which keeps the first clip from
        // cutting the second half.
        m_Context.Reset();
        m_Batcher.SetStageTexture(0, texture);
        m_Context.PushState();
        m_Context.IntersectClip({12, 10}, {110, 10}, {110, 120}, {12, 120});
        Rect(0, 0, 128, 128, 0xFFFFFFFFu);
        m_Context.PopState();
        m_Context.PushState();
        // Two turned squares are intersected, about 26 and 60 degrees, so the visible area is a
        // polygon with slanted edges that no single rectangle clip could give.
        ClipRotated(190, 72, 50, std::numbers::pi_v<float> / 7);
        ClipRotated(200, 72, 45, std::numbers::pi_v<float> / 3);
        Rect(128, 8, 256, 136, 0xFFFFFFFFu);
        m_Context.PopState();
    }

    // The graphics object comes first so that the device exists before the batcher and outlives
    // it.
    test::CTestGraphics m_Graphics{gfx::Backend::Headless, s_Width, s_Height};
    CD3D9Batcher m_Batcher;
    CRenderContext m_Context;
};

TEST_F(D3D9BatcherGoldenTest, BlendTable)
{
    // The target has an alpha channel, so the capture also holds what the alpha blend modes did,
    // for which the columns differ.
    gfx::Ref<gfx::Texture> target;
    ASSERT_EQ(Gl().CreateTexture(s_Width, s_Height, 1, gfx::UsageRenderTarget, gfx::Format::A8R8G8B8,
                                 gfx::Pool::Default, &target),
              gfx::Ok);
    ASSERT_TRUE(m_Batcher.BeginScene());
    m_Batcher.SetRenderTarget(target.Get());
    m_Batcher.Clear(core::CColor(40, 90, 200, 120));
    const BlendMode colours[] = {BlendNone, BlendNormal, BlendAdditive};
    const AlphaBlendMode alphas[] = {AlphaBlendFollowRGB, AlphaBlendNone, AlphaBlendNormal,
                                     AlphaBlendAdditive};
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            m_Batcher.SetBlendMode(colours[row]);
            m_Batcher.SetAlphaBlendMode(alphas[column]);
            // Cells leave a margin of 4 pixels. Row 2, column 3 starts at 3 * 64 + 4 = 196 and 2 *
            // 48 + 4 = 100 and ends at 252 by 140, just inside the frame.
            const float left = column * 64.0f + 4;
            const float top = row * 48.0f + 4;
            Rect(left, top, left + 56, top + 40, 0x80FFA000u);
        }
    }
    // The last rectangle is still waiting in the batcher. Without this flush the capture would
    // miss it.
    m_Batcher.Flush();
    gfx::Ref<gfx::Surface> surface;
    target->GetSurfaceLevel(0, &surface);
    const std::vector<uint8_t> frame = Gl().CaptureSurface(*surface);
    m_Batcher.SetRenderTarget(nullptr);
    m_Batcher.EndScene();
    EXPECT_TRUE(Matches("batcher_blend_table", frame));
}

TEST_F(D3D9BatcherGoldenTest, UntexturedFillsAndLines)
{
    ASSERT_TRUE(m_Batcher.BeginScene());
    Rect(10, 10, 120, 70, 0xFF3070C0u);
    // Half-transparent and laid over the first rectangle from x 60 to 120 and y 40 to 70, so that
    // area shows normal blending. The additive rectangle below overlaps this one in turn, from x
    // 150 to 180.
    Rect(60, 40, 180, 120, 0x80FF4000u);
    m_Batcher.SetBlendMode(BlendAdditive);
    Rect(150, 20, 240, 100, 0x6000FF00u);
    m_Batcher.SetBlendMode(BlendNormal);
    for (int i = 0; i < 8; ++i)
    {
        Line(8.0f + i * 30, 130, 40.0f + i * 26, 135 - i * 12.0f, 0xFFFFFFFFu);
    }
    Line(0, 0.5f, 256, 0.5f, 0xFFFF00FFu);
    // There is no explicit flush here, so EndScene has to draw the waiting vertices, among them
    // the last line.
    m_Batcher.EndScene();
    EXPECT_TRUE(Matches("batcher_fills_and_lines", Gl().CaptureBackBuffer()));
}

TEST_F(D3D9BatcherGoldenTest, ATextureUnderRectangleAndRotatedClips)
{
    gfx::Ref<gfx::Texture> texture = Checker();
    ASSERT_TRUE(m_Batcher.BeginScene());
    DrawTexturedClips(texture.Get());
    m_Batcher.EndScene();
    EXPECT_TRUE(Matches("batcher_texture_clips", Gl().CaptureBackBuffer()));
}

TEST_F(D3D9BatcherGoldenTest, TheFrameAfterResetAndInitDeviceStateEqualsTheOneBefore)
{
    gfx::Ref<gfx::Texture> texture = Checker();
    ASSERT_TRUE(m_Batcher.BeginScene());
    DrawTexturedClips(texture.Get());
    m_Batcher.EndScene();
    const std::vector<uint8_t> before = Gl().CaptureBackBuffer();

    CD3D9DeviceHolder& holder = CD3D9DeviceHolder::Instance();
    // Direct3D 9 refuses a reset while references to the back buffer are held, so this one is
    // given up first. The checker texture is in the managed pool and needs no such step.
    holder.ReleaseBackBuffer();
    ASSERT_TRUE(holder.CreateOrResetDevice(0, 0, 0, false));
    // A reset puts the device back to its default states, so they must be set up again before the
    // next scene.
    ASSERT_TRUE(m_Batcher.InitDeviceState());
    ASSERT_TRUE(m_Batcher.BeginScene());
    DrawTexturedClips(texture.Get());
    m_Batcher.EndScene();
    EXPECT_TRUE(Gl().CaptureBackBuffer() == before);
}

TEST(GoldenImageTest, AChangedPixelFailsAndLeavesTheActualAndTheDiffNamed)
{
    test::CTempDir folder;
    std::optional<test::CScopedEnvironment> data;
    // The override names a "data" folder while the golden is written to "golden" beside it, which
    // is where the comparison looks. The optional lets the test end the override before its
    // checks.
    data.emplace("VX_TEST_DATA", (folder.Path() / "data").string());
    std::filesystem::create_directories(folder.Path() / "golden");
    std::vector<uint8_t> frame(8 * 4 * 4, 0x40);
    // The PNG carries the renderer and version that made it. Calls with "r" and "v" are thus
    // compared exactly.
    ASSERT_TRUE(test::WritePng((folder.Path() / "golden" / "probe.png").string(),
                               test::CPngImage{8, 4, frame, {{"GL_RENDERER", "r"}, {"GL_VERSION", "v"}}}));
    EXPECT_TRUE(test::MatchesGolden("probe", frame, 8, 4, "r", "v"));
    // Flips the lowest bit in the second byte of pixel 5, from 0x40 to 0x41, the smallest change a
    // channel can have.
    frame[5 * 4 + 1] ^= 1;
    const ::testing::AssertionResult same = test::MatchesGolden("probe", frame, 8, 4, "r", "v");
    // Another renderer gets the tolerance, but 1 of 32 pixels is about 3 %, far above it.
    const ::testing::AssertionResult other = test::MatchesGolden("probe", frame, 8, 4, "other", "v");
    data.reset();
    EXPECT_FALSE(same) << "exact on the same renderer";
    EXPECT_NE(std::string(same.message()).find("probe.actual.png"), std::string::npos) << same.message();
    EXPECT_NE(std::string(same.message()).find("probe.diff.png"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists("probe.actual.png"));
    EXPECT_TRUE(std::filesystem::exists("probe.diff.png"));
    EXPECT_FALSE(other) << "one pixel of 32 is more than 0.1 %";
    // The two images land in the working directory and not in the temporary folder, so the test
    // has to remove them itself.
    std::filesystem::remove("probe.actual.png");
    std::filesystem::remove("probe.diff.png");
}

} // namespace
} // namespace vx::graphics
