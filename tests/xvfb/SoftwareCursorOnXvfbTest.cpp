#include "vx/app/Application.h"
#include "vx/app/ApplicationInputHost.h"
#include "vx/app/D3D9AppGraphics.h"
#include "vx/app/ResAppResources.h"
#include "vx/app/StandaloneApplicationWindows.h"
#include "vx/graphics/D3D9DeviceHolder.h"
#include "vx/graphics/Renderer.h"
#include "vx/gui/CursorManager.h"

#include "support/GoldenImage.h"
#include "support/PrivateDataHome.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vx::app
{
namespace
{

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr core::CPoint kPointer = {200, 150}; // client pixels; the virtual screen is the client area

// The application on the device and the built "game.pack", with custom cursors on and the pointer warped
// to a known point: the frame shows the pointer image centred there. The frame is kept as "cursor.png".
// The game packs stay registered for the rest of the process, so this file sorts after the other suites.
TEST(cursorOnXvfb, SoftwareCursorIsDrawnCentredOnThePointer)
{
    test::UsePrivateDataHome();
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(VX_GAME_DIR);
    {
        CStandaloneApplicationWindows shell;
        CApplication app("Windows", std::make_unique<CD3D9AppGraphics>(), std::make_unique<CAppResources>());
        app.m_SystemIntegration = &shell;
        ASSERT_TRUE(shell.Init());
        graphics::CRenderer& renderer = app.GetRenderer();
        app.GetGraphics().SetSourceSize(renderer, kWidth, kHeight);
        ASSERT_TRUE(app.ChangeVideoMode(false, true, kWidth, kHeight));

        // A manager of its own: the process-wide one may have been made by an earlier suite's application,
        // before these images existed.
        gui::CCursorManager cursors(CApplicationInputHost::Instance());
        cursors.SetCustomCursors(true);
        core::CPoint screen = kPointer;
        shell.ClientToScreen(screen);
        shell.SetCursorPos(screen);
        cursors.ApplyCursor();
        EXPECT_FALSE(shell.IsCursorShown());

        ASSERT_TRUE(app.GetGraphics().BeginFrame(renderer));
        renderer.GetBatcher().Clear(core::CColor(0, 0, 0, 255));
        cursors.Draw(renderer);
        renderer.GetBatcher().Flush();
        platform::gfx::Device& device = *graphics::CD3D9DeviceHolder::Instance().m_Device;
        const std::vector<uint8_t> frame = device.CaptureBackBuffer();
        app.GetGraphics().EndFrame(renderer);
        ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);
        EXPECT_TRUE(test::WritePng((previous / "cursor.png").string(), {kWidth, kHeight, frame, {}}));

        // The pointer is the first 96 x 96 cell of the generated cursor atlas.
        test::CPngImage atlas;
        const std::string source = VX_GENERATED_CONTENT "/main_package/images/gui_cursors.png";
        ASSERT_TRUE(test::ReadPng(source, atlas));
        constexpr int kCell = 96;
        const int left = kPointer.m_X - kCell / 2;
        const int top = kPointer.m_Y - kCell / 2;
        int mismatches = 0;
        for (int y = 0; y < kCell; ++y)
        {
            for (int x = 0; x < kCell; ++x)
            {
                const uint8_t* expected = &atlas.bgra[(y * atlas.width + x) * 4];
                const uint8_t* actual = &frame[((top + y) * kWidth + left + x) * 4];
                for (int c = 0; c < 3; ++c)
                {
                    const int want = expected[c] * expected[3] / 255; // straight alpha over black
                    mismatches += std::abs(actual[c] - want) > 2;
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
        app.Shutdown();
    }
    std::filesystem::current_path(previous);
}

} // namespace
} // namespace vx::app
