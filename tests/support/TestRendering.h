#pragma once

#include "vx/core/TimeSystem.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/GraphicsFactory.h"

#include "support/ManualClock.h"
#include "support/TestGraphics.h"

#include <memory>
#include <string_view>
#include <vector>

namespace vx::test
{

// A renderer inside a frame on a fresh device (virtual screen = back-buffer pixels), with the graphics
// factory installed and textures that live as long as the fixture.
class CTestRendering
{
public:
    explicit CTestRendering(platform::gfx::Backend backend, uint32_t width = 256, uint32_t height = 144);
    ~CTestRendering();
    CTestRendering(const CTestRendering&) = delete;
    CTestRendering& operator=(const CTestRendering&) = delete;

    // Still textures over the whole of a new surface; a picture's surface keeps a pattern as its own pixels.
    graphics::CTexture* Still(uint16_t width, uint16_t height, std::string_view id = "");
    graphics::CTexture* Picture(uint16_t width, uint16_t height);
    // An animation bound from the children of its XML form; a picture's surface carries the pattern.
    graphics::CTexture* Animation(std::string_view children, bool picture = false);

    // Every vertex the device received since the last call (the batcher is flushed first).
    std::vector<graphics::CVertex> Drawn();

    graphics::CRenderer& Renderer() { return m_Renderer; }
    graphics::CGraphicsFactory& Factory() { return m_Factory; }
    CTestGraphics& Graphics() { return m_Graphics; }

private:
    graphics::CTexture* Keep(std::unique_ptr<graphics::CTexture> texture);

    CTestGraphics m_Graphics;
    CManualClock m_Clock;
    core::CTimeSystem m_Time{m_Clock};
    graphics::CGraphicsFactory m_Factory{m_Time};
    graphics::CRenderer m_Renderer;
    std::vector<std::unique_ptr<graphics::CTexture>> m_Textures;
};

// A still texture of the rendering whose own pixels are opaque where opaque(x, y) says, transparent
// elsewhere.
graphics::CTexture* PaintedStill(CTestRendering& rendering, uint16_t w, uint16_t h, const char* id,
                                 bool (*opaque)(uint32_t, uint32_t));

} // namespace vx::test
