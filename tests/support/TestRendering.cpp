/*
 * Runs a renderer inside one open frame and hands tests textures to draw with. The constructor
 * installs the graphics factory and begins the frame; textures are then created, drawn through the
 * batcher and, on a recording device, read back as vertices. The fixture owns the textures, so the
 * returned pointers last until its destructor, which ends the scene and lets textures and surfaces
 * go in a fixed order.
 */
#include "support/TestRendering.h"

#include "vx/graphics/Surface.h"

#include "support/TestImageDescs.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vx::test
{
using graphics::CSurface;
using graphics::CTexture;

namespace
{

// A checker with a gradient, a red left column and a blue bottom row, so that orientation and edges show.
void FillPattern(CSurface& surface)
{
    surface.SetFlags(CSurface::FlagOwnPixels);
    surface.AllocatePixels();
    const uint32_t width = surface.GetWidth();
    const uint32_t height = surface.GetHeight();
    for (uint32_t y = 0; y < height; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            uint8_t* p = surface.GetPixels() + (y * width + x) * 4;
            // Cells are 4 x 4 pixels: at (5, 2) the sum is 1 + 0, which is odd, so the cell is
            // dark and its first byte is 60.
            const bool dark = (x / 4 + y / 4) % 2 != 0;
            // Bytes are in BGRA order: blue carries the checker, green grows with x and red with
            // y. Dividing by the size keeps the gradient below 255: x = 255 of 256 gives 254.
            const uint8_t plain[4] = {static_cast<uint8_t>(dark ? 60 : 200),
                                      static_cast<uint8_t>(x * 255 / width),
                                      static_cast<uint8_t>(y * 255 / height), 255};
            const uint8_t red[4] = {0, 0, 255, 255};
            const uint8_t blue[4] = {255, 0, 0, 255};
            // The bottom row is tested first, so the bottom-left corner is blue, not red.
            std::memcpy(p, y + 1 == height ? blue : x == 0 ? red : plain, 4);
        }
    }
}

} // namespace

CTestRendering::CTestRendering(platform::gfx::Backend backend, uint32_t width, uint32_t height)
    : m_Graphics(backend, width, height)
{
    g_GraphicsFactory = &m_Factory;
    m_Renderer.InitGraphics();
    m_Renderer.m_Width = static_cast<int32_t>(width);
    m_Renderer.m_Height = static_cast<int32_t>(height);
    // The frame stays open for the life of the fixture; the destructor ends the scene.
    EXPECT_TRUE(m_Renderer.BeginFrame());
}

CTestRendering::~CTestRendering()
{
    m_Renderer.GetBatcher().EndScene();
    m_Textures.clear();
    // A surface whose last texture goes is queued with the installed factory: the factory's own textures
    // (the assets packages gave it) go while it is the installed one, so that it deletes their surfaces.
    g_GraphicsFactory = &m_Factory;
    m_Factory.ReleaseAll();
    // Runs after ReleaseAll, so that the surfaces queued by the released textures are dealt with
    // while the factory is still installed.
    m_Factory.Update();
    g_GraphicsFactory = nullptr;
}

CTexture* CTestRendering::Keep(std::unique_ptr<CTexture> texture)
{
    m_Textures.push_back(std::move(texture));
    return m_Textures.back().get();
}

CTexture* CTestRendering::Still(uint16_t width, uint16_t height, std::string_view id)
{
    auto desc = ImageDesc("", "");
    desc->SetId(IdString(id));
    desc->SetImageSize(res::CXmlSize(width, height));
    // A still texture passes no animation descriptor; Animation below passes its one descriptor in
    // both places.
    return Keep(std::make_unique<CTexture>(new CSurface(width, height, 0), desc.release(), nullptr));
}

CTexture* CTestRendering::Picture(uint16_t width, uint16_t height)
{
    CTexture* texture = Still(width, height);
    FillPattern(*texture->m_Surface);
    return texture;
}

CTexture* CTestRendering::Animation(std::string_view children, bool picture)
{
    res::CAnimImageAssetDescV3* desc = AnimDesc("", children).release();
    // The surface takes its size from the parsed descriptor, so the children have to state the
    // image size.
    auto* surface = new CSurface(desc->GetImageSize().width, desc->GetImageSize().height, 0);
    if (picture)
    {
        FillPattern(*surface);
    }
    return Keep(std::make_unique<CTexture>(surface, desc, desc));
}

// Needs the recording backend, since it reads the device's log of draw calls.
std::vector<graphics::CVertex> CTestRendering::Drawn()
{
    m_Renderer.GetBatcher().Flush();
    std::vector<graphics::CVertex> vertices;
    for (const auto& record : m_Graphics.Recording().RecordsOf("DrawPrimitiveUP"))
    {
        const size_t count = record.bytes.size() / sizeof(graphics::CVertex);
        if (count != 0)
        {
            // Grows the result by this call's vertices and copies the raw bytes into the new tail,
            // which keeps the vertices in the order of the draw calls.
            vertices.resize(vertices.size() + count);
            std::memcpy(&vertices[vertices.size() - count], record.bytes.data(), record.bytes.size());
        }
    }
    // Without this the next call would return the same vertices again.
    m_Graphics.Recording().ClearRecords();
    return vertices;
}

graphics::CTexture* PaintedStill(CTestRendering& rendering, uint16_t w, uint16_t h, const char* id,
                                 bool (*opaque)(uint32_t, uint32_t))
{
    graphics::CTexture* texture = rendering.Still(w, h, id);
    graphics::CSurface& surface = *texture->m_Surface;
    surface.SetFlags(graphics::CSurface::FlagOwnPixels);
    surface.AllocatePixels();
    // Only the alpha byte of each pixel is written, at offset 3: for w = 4, pixel (1, 2) has its
    // alpha at (2 * 4 + 1) * 4 + 3 = 39.
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            surface.GetPixels()[(y * w + x) * 4 + 3] = opaque(x, y) ? 255 : 0;
    return texture;
}

} // namespace vx::test
