// Milliseconds per frame of the gaussian blur effect in mode on-stop over one full-screen texture, headless
// on llvmpipe: kernel sizes 13 (169 taps) and 3, at 1366 x 768 and 2732 x 1536, beside the same frame without
// the effect. Each frame is one BeginScene ... EndScene with its event query. The kernel is the effect's
// square 2D one, so there is no separable reference to compare it with.

#include "vx/core/SettingsGroup.h"
#include "vx/core/TimeSystem.h"
#include "vx/graphics/AppRenderer.h"
#include "vx/graphics/D3D9DeviceHolder.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/effects/GaussianBlurEffect.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/graphics/factories/ShadersFactory.h"

#include "platform/gfx/GlDevice.h"

#include "support/ResourceManagerScope.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{

namespace gfx = vx::platform::gfx;
using namespace vx;

const bool s_Environment = []
{
    setenv("LP_NUM_THREADS", "4", 0);
    return true;
}();

// The factories, a headless device and the renderer that effects size their targets by, standing in for the
// application's.
class CEffectsWorld
{
public:
    CEffectsWorld(uint32_t width, uint32_t height)
    {
        gfx::PlatformConfig config;
        config.backend = gfx::Backend::Headless;
        config.drawableWidth = width;
        config.drawableHeight = height;
        graphics::CD3D9DeviceHolder::Instance().ReleaseDevice();
        graphics::CD3D9DeviceHolder::SetPlatform(config);
        g_GraphicsFactory = &m_Graphics;
        g_ShadersFactory = &m_Shaders;
        graphics::SetAppRenderer(&m_Renderer);
        m_Renderer.InitGraphics();
        m_Renderer.m_Width = static_cast<int32_t>(width);
        m_Renderer.m_Height = static_cast<int32_t>(height);

        auto* surface =
            new graphics::CSurface(static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0);
        surface->SetFlags(graphics::CSurface::FlagOwnPixels);
        surface->AllocatePixels();
        uint8_t* pixels = surface->GetPixels();
        for (size_t i = 0; i < size_t{width} * height * 4; ++i)
            pixels[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
        m_Texture = std::make_unique<graphics::CTexture>(surface, nullptr, nullptr);
    }
    ~CEffectsWorld()
    {
        m_Texture.reset();
        m_Blur.reset();
        m_Renderer.ReleaseGraphics(false);
        graphics::SetAppRenderer(nullptr);
        g_ShadersFactory = nullptr;
        m_Graphics.Update();
        g_GraphicsFactory = nullptr;
        graphics::CD3D9DeviceHolder::Instance().ReleaseDevice();
    }

    void UseBlur(int size)
    {
        core::CSettingsGroup settings;
        settings.AddAttribute(IdString("mode"), "on-stop");
        settings.AddAttribute(IdString("size"), std::to_string(size));
        settings.AddAttribute(IdString("k"), "1.5");
        m_Blur = std::make_unique<graphics::CGaussianBlurEffect>();
        m_Blur->LoadSettings(settings);
    }

    void Frame()
    {
        m_Renderer.BeginFrame();
        if (m_Blur)
            m_Blur->Begin(m_Renderer);
        m_Renderer.DrawTextureAtOrigin(m_Texture.get(), 0, core::CColor(255, 255, 255, 255));
        if (m_Blur)
            m_Blur->End(m_Renderer);
        m_Renderer.GetBatcher().EndScene();
    }

    std::string GlRenderer() const
    {
        auto* device = dynamic_cast<gfx::GlDevice*>(graphics::CD3D9DeviceHolder::Instance().m_Device.Get());
        return device ? device->GetGlRenderer() : "no device";
    }

private:
    test::CResourceManagerScope m_Manager; // the factories register with a manager
    graphics::CGraphicsFactory m_Graphics{core::CTimeSystem::Instance()};
    graphics::CShadersFactory m_Shaders;
    graphics::CRenderer m_Renderer;
    std::unique_ptr<graphics::CTexture> m_Texture;
    std::unique_ptr<graphics::CGaussianBlurEffect> m_Blur;
};

// Arguments: width, height, kernel size (0: no effect).
void GaussianBlurFrame(benchmark::State& state)
{
    CEffectsWorld world(static_cast<uint32_t>(state.range(0)), static_cast<uint32_t>(state.range(1)));
    if (state.range(2) > 0)
        world.UseBlur(static_cast<int>(state.range(2)));
    world.Frame();
    for (auto _ : state)
        world.Frame();
    state.SetLabel(world.GlRenderer() + ", LP_NUM_THREADS=" + std::getenv("LP_NUM_THREADS"));
}

BENCHMARK(GaussianBlurFrame)
    ->ArgNames({"width", "height", "size"})
    ->Args({1366, 768, 13})
    ->Args({1366, 768, 3})
    ->Args({1366, 768, 0})
    ->Args({2732, 1536, 13})
    ->Args({2732, 1536, 3})
    ->Args({2732, 1536, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace
