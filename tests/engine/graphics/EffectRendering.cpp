/*
 * Sets up a renderer with one frame open for effect tests, and takes it down in the reverse
 * direction. Drawing calls are only queued in the batcher, so each method that looks at results
 * flushes it first. Sprites built here are shared with the caller but also kept until teardown,
 * because queued draws and bindings may still refer to them.
 */
#include "EffectRendering.h"

#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"

#include "platform/gfx/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vx::test
{

CEffectRendering::CEffectRendering(platform::gfx::Backend backend, uint32_t width, uint32_t height,
                                   uint32_t maxTextureSize)
    : m_Graphics(backend, width, height, maxTextureSize)
{
    // The factories go in before InitGraphics and the first frame, so that work done there can
    // already find them.
    g_GraphicsFactory = &m_Factory;
    g_ShadersFactory = &m_Shaders;
    graphics::CRenderer& renderer = Renderer();
    renderer.InitGraphics();
    // The size is set by hand to that of the device, before BeginFrame uses the renderer.
    renderer.m_Width = static_cast<int32_t>(width);
    renderer.m_Height = static_cast<int32_t>(height);
    EXPECT_TRUE(renderer.BeginFrame());
}

CEffectRendering::~CEffectRendering()
{
    // The scene ends and the bindings are reset before the textures and shaders they may refer to
    // are let go. The global pointers are cleared last, just before the factories they point to
    // are destroyed as members.
    Renderer().GetBatcher().EndScene();
    Renderer().ResetBindings();
    m_Textures.clear();
    m_Shaders.ReleaseAll();
    m_Factory.Update();
    g_ShadersFactory = nullptr;
    g_GraphicsFactory = nullptr;
}

std::shared_ptr<graphics::CTexture> CEffectRendering::Sprite(uint16_t width, uint16_t height, uint16_t margin,
                                                             const core::CColor& fill)
{
    auto* surface = new graphics::CSurface(width, height, 0);
    surface->SetFlags(graphics::CSurface::FlagOwnPixels);
    surface->AllocatePixels();
    const uint8_t bgra[4] = {static_cast<uint8_t>(fill.b), static_cast<uint8_t>(fill.g),
                             static_cast<uint8_t>(fill.r), static_cast<uint8_t>(fill.a)};
    // Adding the margin on the left avoids an unsigned wrap when it exceeds the size. For 16
    // texels and a margin of 4, rows 4 to 11 are filled; a margin of 0 fills everything.
    for (uint32_t y = margin; y + margin < height; ++y)
        for (uint32_t x = margin; x + margin < width; ++x)
            std::memcpy(surface->GetPixels() + (y * width + x) * 4, bgra, 4);
    m_Textures.push_back(std::make_shared<graphics::CTexture>(surface, nullptr, nullptr));
    return m_Textures.back();
}

std::vector<uint8_t> CEffectRendering::Capture()
{
    Renderer().GetBatcher().Flush();
    return m_Graphics.Device().CaptureBackBuffer();
}

bool CEffectRendering::NextFrame()
{
    Renderer().GetBatcher().EndScene();
    return Renderer().BeginFrame();
}

std::vector<size_t> CEffectRendering::Draws()
{
    Renderer().GetBatcher().Flush();
    std::vector<size_t> draws;
    for (const auto& record : m_Graphics.Recording().RecordsOf("DrawPrimitiveUP"))
        draws.push_back(record.bytes.size() / sizeof(graphics::CVertex));
    // Drops records of every kind, not just draws, so other calls must be counted before this.
    m_Graphics.Recording().ClearRecords();
    return draws;
}

CEffectSettings::CEffectSettings(const std::string& xml)
{
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + xml;
    EXPECT_TRUE(m_Settings.LoadXmlText(text.data(), text.size(), CPathString(u"effect.xml")));
}

// The text must contain an "effect" element, since the result is dereferenced directly. The
// reference is good only while this object lives; a temporary lasts until the end of the calling
// expression.
const core::CSettingsGroup& CEffectSettings::Group() const
{
    return *m_Settings.FindChild(IdString("effect"), false);
}

} // namespace vx::test
