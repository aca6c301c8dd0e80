/*
 * Draws a red 8 x 8 quad into the top left corner of a black 64 x 48 SDL window through the
 * Direct3D device, presents it and reads the window back. PixelAt then samples the capture near
 * its top and its bottom, so a vertically flipped picture fails. SDL's video subsystem and the
 * window are created before the device and outlive it.
 */
#include "platform/gfx/Direct3D.h"
#include "platform/gfx/GlDevice.h"

#include "support/GfxTestVertex.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vx::platform::gfx
{
namespace
{

using test::DrawQuad;
using test::Quad;

uint32_t PixelAt(const std::vector<uint8_t>& bgra, uint32_t width, uint32_t x, uint32_t y)
{
    uint32_t value = 0;
    // Rows are tightly packed at 4 bytes a pixel: (2, 45) at width 64 starts at byte (45 * 64 + 2)
    // * 4 = 11528. x and y must lie inside the capture.
    std::memcpy(&value, bgra.data() + (static_cast<size_t>(y) * width + x) * 4, 4);
    return value; // 0xAARRGGBB
}

TEST(GlWindowTest, ThePresentedWindowShowsTheFrameUpright)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        FAIL() << SDL_GetError();
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("gfx", 0, 0, 64, 48, SDL_WINDOW_OPENGL);
    if (!window)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        FAIL() << SDL_GetError();
    }
    {
        // The inner block drops the device and direct3D references before the window is destroyed.
        PlatformConfig config;
        config.backend = Backend::Window;
        Ref<Direct3D> direct3D = Direct3DCreate9(SdkVersion, config);
        PresentParameters params;
        Ref<Device> device;
        ASSERT_EQ(direct3D->CreateDevice(0, DeviceType::Hal, SDL_GetWindowID(window), 0, &params, &device), Ok);
        EXPECT_EQ(params.backBufferWidth, 64u);
        device->SetFVF(FvfXyzrhwDiffuseSpecularTex1);
        device->SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
        for (int frame = 0; frame < 3; ++frame) // the first frames may land before the window is mapped
        {
            SDL_PumpEvents();
            ASSERT_EQ(device->BeginScene(), Ok);
            device->Clear(ClearTarget, 0xFF000000u, 0, 0);
            DrawQuad(*device, Quad(0, 0, 8, 8, 0xFFFF0000u));
            device->EndScene();
            ASSERT_EQ(device->Present(), Ok);
        }
        uint32_t width = 0;
        uint32_t height = 0;
        const std::vector<uint8_t> shown =
            static_cast<GlDevice*>(device.Get())->CaptureWindow(&width, &height);
        ASSERT_EQ(width, 64u);
        EXPECT_EQ(PixelAt(shown, width, 2, 2) & 0xFFFFFF, 0xFF0000u) << "marker at the top left";
        // Row 45 mirrors row 2 (47 - 2), so a flipped frame would show red here; the mask drops
        // alpha.
        EXPECT_EQ(PixelAt(shown, width, 2, 45) & 0xFFFFFF, 0u);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
} // namespace vx::platform::gfx
