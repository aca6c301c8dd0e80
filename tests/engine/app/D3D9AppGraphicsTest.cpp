/*
 * Runs the Direct3D 9 graphics of the application against a recording backend and checks the
 * device calls it makes. The application graphics are never handed the test graphics, yet their
 * calls land in its recording, so CTestGraphics has to exist first and stay alive throughout.
 * InitGraphics must precede frames and resets, and the records are cleared after it to leave out
 * its own calls.
 */
#include "vx/app/D3D9AppGraphics.h"

#include "vx/graphics/D3D9DeviceHolder.h"
#include "vx/graphics/Renderer.h"

#include "support/FakeSystemIntegration.h"
#include "support/TestGraphics.h"

#include <gtest/gtest.h>

namespace vx::app
{
namespace
{

namespace gfx = platform::gfx;

TEST(D3D9AppGraphicsTest, ModesComeFromTheAdapterEach32Bit)
{
    test::CTestGraphics graphics(gfx::Backend::Recording);
    graphics::CRenderer renderer;
    CD3D9AppGraphics app;
    app.EnumerateDisplayModes(renderer);
    ASSERT_EQ(renderer.m_DisplayModes.size(), 1u);
    EXPECT_EQ(renderer.m_DisplayModes[0], (graphics::CDisplayMode{1024, 768, true}));
}

TEST(D3D9AppGraphicsTest, AFrameBeginsClearsEndsAndPresents)
{
    test::CTestGraphics graphics(gfx::Backend::Recording);
    test::CFakeSystemIntegration shell;
    shell.m_ClientWidth = 640;
    shell.m_ClientHeight = 480;
    graphics::CRenderer renderer;
    CD3D9AppGraphics app;
    ASSERT_TRUE(app.InitGraphics(renderer, shell));
    // InitGraphics takes the size from the shell's client area, not from the renderer.
    EXPECT_EQ(renderer.m_Width, 640);
    graphics.Recording().ClearRecords();
    ASSERT_TRUE(app.BeginFrame(renderer));
    app.EndFrame(renderer);
    std::vector<std::string> calls;
    for (const auto& record : graphics.Recording().Records())
    {
        // Other device calls of the frame are ignored; only the order of these four is fixed.
        if (record.call == "BeginScene" || record.call == "Clear" || record.call == "EndScene" ||
            record.call == "Present")
        {
            calls.push_back(record.call);
        }
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"BeginScene", "Clear", "EndScene", "Present"}));
}

TEST(D3D9AppGraphicsTest, LeavingFullScreenResetsTheDeviceForTheWindowSize)
{
    test::CTestGraphics graphics(gfx::Backend::Recording);
    test::CFakeSystemIntegration shell;
    graphics::CRenderer renderer;
    CD3D9AppGraphics app;
    // Makes InitGraphics start in full screen, so that the later reset is a real change to
    // windowed.
    renderer.m_IsFullscreen = true;
    renderer.m_Width = 1920;
    renderer.m_Height = 1080;
    ASSERT_TRUE(app.InitGraphics(renderer, shell));
    graphics.Recording().ClearRecords();
    app.PrepareWindowedReset(renderer, shell, 800, 600);
    const auto resets = graphics.Recording().RecordsOf("Reset");
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0].args[2], 1u) << "windowed";
    // The reset must leave the device ready for use, not lost or waiting for another reset.
    EXPECT_EQ(graphics.Device().TestCooperativeLevel(), gfx::Ok);
}

} // namespace
} // namespace vx::app
