/*
 * Checks how CRenderer fits its source size into the window and how a frame gets through the loss,
 * reset, release and re-creation of the device. ComputeAspect is tested alone; the other tests
 * start from a renderer already initialised for a 2048 by 1536 source in a 1920 by 1080 window.
 * They provoke a device state, call BeginFrame() and then compare its result with the calls that
 * the recording device noted and with the renderer's flags. Where BeginFrame() succeeds, the scene
 * is open and the test closes it with EndScene().
 */
#include "vx/graphics/Renderer.h"

#include "vx/graphics/D3D9DeviceHolder.h"
#include "vx/graphics/RenderStats.h"

#include "support/FakeSystemIntegration.h"
#include "support/LogCapture.h"
#include "support/TestGraphics.h"

#include <gtest/gtest.h>

#include <tuple>

namespace vx::graphics
{
namespace
{

namespace gfx = platform::gfx;

// The scale k times the source size gives the picture's size in the window, and the offset centres
// it.
TEST(ComputeAspectTest, MapsTheSourceOntoTheWindow)
{
    struct Case
    {
        int sw, sh, w, h;
        bool keep;
        float kx, ky, ox, oy;
    };
    // The first row fits by height: 1080 / 1536 = 0.703125, the width becomes 1440, and half of
    // the remaining 480 is 240. The second fits by width: 1536 * 1024 / 2732 is about 575.7, cut
    // to 575 whole pixels, so the vertical scale is 575 / 1536 and the offset 193 / 2. In the
    // third the width at full height, about 1920.9, is cut to 1920 and leaves no bars. Without
    // keeping the aspect each axis is stretched by itself. A source side of 0 gives scale 1 and
    // avoids a division by zero.
    const Case cases[] = {
        {2048, 1536, 1920, 1080, true, 0.703125f, 0.703125f, 240, 0},
        {2732, 1536, 1024, 768, true, 1024.0f / 2732, 575.0f / 1536, 0, 96.5f},
        {2732, 1536, 1920, 1080, true, 1920.0f / 2732, 0.703125f, 0, 0},
        {1024, 768, 1024, 768, true, 1, 1, 0, 0},
        {0, 0, 1024, 768, true, 1, 1, 0, 0},
        {2048, 1536, 1920, 1080, false, 1920.0f / 2048, 1080.0f / 1536, 0, 0},
        {2048, 0, 1920, 1080, true, 1, 1, 0, 0},
        {0, 1536, 1920, 1080, true, 1, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " in " << c.w << "x" << c.h);
        core::CVector2 k;
        core::CVector2 offset;
        ComputeAspect(c.sw, c.sh, c.w, c.h, c.keep, k, offset);
        EXPECT_FLOAT_EQ(k.X, c.kx);
        EXPECT_FLOAT_EQ(k.Y, c.ky);
        EXPECT_FLOAT_EQ(offset.X, c.ox);
        EXPECT_FLOAT_EQ(offset.Y, c.oy);
    }
}

class RendererTest : public ::testing::Test
{
protected:
    // The shell, the mode callback and the source size have to be in place before InitGraphics(),
    // which uses the client size and computes the aspect from them.
    void SetUp() override
    {
        m_Shell.m_ClientWidth = 1920;
        m_Shell.m_ClientHeight = 1080;
        m_Renderer.SetShell(&m_Shell);
        m_Renderer.SetVideoModeChange(
            [this](bool fullscreen, bool colour, int width, int height)
            {
                m_VideoModeChanges.emplace_back(fullscreen, colour, width, height);
                return true;
            });
        m_Renderer.SetSourceSize(2048, 1536);
        ASSERT_TRUE(m_Renderer.InitGraphics());
        ASSERT_TRUE(m_Graphics.HasDevice());
        // Drops the calls made while the device was created, so the counts in the tests start from
        // zero.
        Device().ClearRecords();
    }

    gfx::RecordingDevice& Device() { return m_Graphics.Recording(); }

    // Members are destroyed in reverse order, so the renderer goes while the device and the shell
    // it points to still exist.
    test::CTestGraphics m_Graphics{gfx::Backend::Recording};
    test::CFakeSystemIntegration m_Shell;
    CRenderer m_Renderer;
    std::vector<std::tuple<bool, bool, int, int>> m_VideoModeChanges;
};

// Called again with a device present, InitGraphics() takes over the new client size and resets the
// device instead of creating another. 1024 / 2048 and 768 / 1536 are both 0.5, which gives the
// scale in the log and in the screen matrix and leaves no offset.
TEST_F(RendererTest, InitGraphicsTakesTheClientSizeAndLogsItsSteps)
{
    test::CLogCapture log;
    m_Shell.m_ClientWidth = 1024;
    m_Shell.m_ClientHeight = 768;
    m_Renderer.InitGraphics();
    EXPECT_EQ(m_Renderer.m_Width, 1024);
    EXPECT_EQ(
        log.Count("renderer", 1,
                  "CRenderer::InitGraphics called with m_SourceWidth=2048 m_SourceHeight=1536 m_Width=1024 "
                  "m_Height=768 m_IsFullscreen=0"),
        1u);
    EXPECT_EQ(
        log.Count("renderer", 1,
                  "CRenderer::InitGraphics calculated aspect: m_AspectK.X=0.500000 m_AspectK.Y=0.500000 "
                  "m_AspectOffset.Y=0.000000 m_AspectOffset.X=0.000000"),
        1u);
    EXPECT_EQ(Device().CountOf("Reset"), 1u);
    EXPECT_EQ(m_Renderer.GetContext().GetScreenMatrix(), core::CMatrix3(0.5f, 0, 0, 0, 0.5f, 0, 0, 0, 1));
    EXPECT_FALSE(m_Renderer.m_DeviceLost);
}

// The picture is 2048 * 0.703125 = 1440 wide and starts at 240. Without aspect keeping the
// viewport is the full window.
TEST_F(RendererTest, TheViewportIsTheLetterboxedScreen)
{
    EXPECT_EQ(m_Renderer.GetViewport(), (CViewport{240, 0, 1440, 1080}));
    m_Renderer.DisableAspectKeeping();
    EXPECT_EQ(m_Renderer.GetViewport(), (CViewport{0, 0, 1920, 1080}));
}

TEST_F(RendererTest, ALostDeviceSkipsTheFrameWithoutAReset)
{
    test::CLogCapture log;
    // The argument is the number of checks that still report the device as lost before it becomes
    // ready for a reset. With 1, this frame's check fails with 0x88760868, the Direct3D code for a
    // lost device, and a reset would be too early.
    Device().SimulateLoss(1);
    EXPECT_FALSE(m_Renderer.BeginFrame());
    EXPECT_TRUE(m_Renderer.m_DeviceLost);
    EXPECT_EQ(Device().CountOf("Reset"), 0u);
    EXPECT_EQ(Device().CountOf("BeginScene"), 0u);
    EXPECT_EQ(log.Count("graphics", 0, "Test cooperative level failed, result: 88760868"), 1u);
}

TEST_F(RendererTest, ADeviceReadyForResetIsResetAndTheFrameProceeds)
{
    // With 0 the device is ready for a reset at the first check, so the same call resets it and
    // goes on to open the scene.
    Device().SimulateLoss(0);
    EXPECT_TRUE(m_Renderer.BeginFrame());
    EXPECT_EQ(Device().CountOf("Reset"), 1u);
    EXPECT_EQ(Device().CountOf("BeginScene"), 1u);
    EXPECT_FALSE(m_Renderer.m_DeviceLost);
    m_Renderer.GetBatcher().EndScene();
}

// The cooperative level is fine here, so the next frame learns from m_DeviceLost alone that it has
// to reset. The failure applies to one call, and the second BeginScene succeeds.
TEST_F(RendererTest, AFailedBeginSceneMarksTheDeviceLostAndTheNextFrameResets)
{
    Device().FailNext(gfx::Call::BeginScene, gfx::ErrDriverInternal);
    EXPECT_FALSE(m_Renderer.BeginFrame());
    EXPECT_TRUE(m_Renderer.m_DeviceLost);
    EXPECT_TRUE(m_Renderer.BeginFrame());
    EXPECT_EQ(Device().CountOf("Reset"), 1u);
    m_Renderer.GetBatcher().EndScene();
}

// A waiting display change takes the place of the reset: the device and the Direct3D object are
// let go and the mode callback is asked instead.
TEST_F(RendererTest, APendingFullScreenChangeReleasesTheDeviceAndAsksForTheDesktopMode)
{
    m_Renderer.m_IsFullscreen = true;
    m_Renderer.m_DisplayChangePending = true;
    m_Renderer.m_PendingIs32BitColor = true;
    // A device that needs a reset leads BeginFrame() to the point where the pending change is
    // looked at.
    Device().SimulateLoss(0);
    EXPECT_FALSE(m_Renderer.BeginFrame()) << "no device after the release";
    EXPECT_FALSE(CD3D9DeviceHolder::Instance().m_Device);
    EXPECT_FALSE(CD3D9DeviceHolder::Instance().m_Direct3D);
    EXPECT_FALSE(m_Renderer.m_DisplayChangePending);
    EXPECT_TRUE(m_Renderer.m_DisplayChangeTaken);
    // Full screen and 32 bit colour are passed on, and a size of 0 by 0 stands for the desktop's
    // mode.
    EXPECT_EQ(m_VideoModeChanges, (std::vector<std::tuple<bool, bool, int, int>>{{true, true, 0, 0}}));
}

// A missing device is not an error for BeginFrame(); it creates one and carries on with the same
// frame.
TEST_F(RendererTest, WithoutADeviceTheNextFrameCreatesOne)
{
    m_Renderer.ReleaseGraphics(false);
    EXPECT_FALSE(CD3D9DeviceHolder::Instance().m_Device);
    EXPECT_TRUE(m_Renderer.BeginFrame());
    EXPECT_TRUE(CD3D9DeviceHolder::Instance().m_Device);
    m_Renderer.GetBatcher().EndScene();
}

TEST_F(RendererTest, BeginFrameResetsTheContextAndRollsTheStatistics)
{
    CRenderContext& context = m_Renderer.GetContext();
    context.PushState();
    context.SetColor(core::CColor(1, 2, 3, 4));
    CRenderStats::Instance().AddPixels(7, IdString("renderer_test"));
    // Index 0 collects the running frame and index 1 holds the previous one. The value is read
    // back instead of assuming 7, and after BeginFrame() it must have moved to index 1.
    const float current = CRenderStats::Instance().GetPixels()[0];
    ASSERT_TRUE(m_Renderer.BeginFrame());
    EXPECT_EQ(context.GetColor(), core::CColor(255, 255, 255, 255));
    context.PopState(); // one entry only: refused, nothing moves
    EXPECT_EQ(context.GetColor(), core::CColor(255, 255, 255, 255));
    EXPECT_EQ(CRenderStats::Instance().GetPixels()[1], current);
    EXPECT_EQ(CRenderStats::Instance().GetPixels()[0], 0.0f);
    m_Renderer.GetBatcher().EndScene();
}

TEST_F(RendererTest, ResetBindingsDropsTheShaderAndTheSecondStageTexture)
{
    // A fully transparent colour is set first so that the return to opaque white is visible.
    m_Renderer.GetContext().SetColor(core::CColor(0, 0, 0, 0));
    m_Renderer.ResetBindings();
    EXPECT_EQ(m_Renderer.GetContext().GetColor(), core::CColor(255, 255, 255, 255));
    EXPECT_EQ(m_Renderer.GetBatcher().GetDesiredShader(), nullptr);
    EXPECT_EQ(m_Renderer.GetBatcher().GetDesiredStage(1).m_Texture, nullptr);
}

} // namespace
} // namespace vx::graphics
