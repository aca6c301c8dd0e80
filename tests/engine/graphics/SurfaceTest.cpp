/*
 * Checks the life of a CSurface: choosing a device format, creating the texture, moving pixels in
 * and out, and giving the memory back. A surface reports its memory and its last use to the
 * factory, which keeps a list from least to most recently used and evicts from the old end when
 * memory passes a mark. Time is driven by hand, as recency depends on frame stamps. Most tests
 * read the calls noted by a recording device; the pixel read-backs at the end run on headless
 * OpenGL, where texels are really converted.
 */
#include "vx/graphics/Surface.h"

#include "vx/core/TimeSystem.h"
#include "vx/graphics/D3D9DeviceHolder.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/factories/GraphicsFactory.h"

#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/ResourceManagerScope.h"
#include "support/TestGraphics.h"
#include "support/TestImageDescs.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace vx::graphics
{
namespace
{
namespace gfx = platform::gfx;

class SurfaceTest : public ::testing::Test
{
protected:
    // 2048 is the largest texture side the device reports, and the size tests rely on it.
    explicit SurfaceTest(gfx::Backend backend = gfx::Backend::Recording) : m_Graphics(backend, 256, 144, 2048)
    {
        g_GraphicsFactory = &m_Factory;
    }
    ~SurfaceTest() override
    {
        // The surfaces are released in the destructor's body, while the factory that counts their
        // memory and links them by use still exists.
        for (CSurface* surface : m_Surfaces)
        {
            surface->Release();
        }
        m_Factory.Update();
        g_GraphicsFactory = nullptr;
    }

    // A surface that the fixture releases; restorable ones have a source path to reload from.
    CSurface& Make(uint16_t width, uint16_t height, uint8_t flags = 0, bool restorable = false)
    {
        auto* surface = new CSurface(width, height, flags);
        if (restorable)
        {
            surface->SetSourcePath(u"restorable.png");
        }
        m_Surfaces.push_back(surface);
        return *surface;
    }
    // Goes through an image descriptor because that is how a surface gets a format code. The
    // descriptor is moved into m_Descs first, so the reference given to the constructor stays
    // valid until the fixture ends, even when the vector grows.
    CSurface& MakeWithFormat(uint16_t width, uint16_t height, uint16_t format)
    {
        auto desc = test::ImageDesc("", "");
        desc->SetImageSize(res::CXmlSize(width, height));
        desc->SetInternalFormat(format);
        m_Descs.push_back(std::move(desc));
        m_Surfaces.push_back(new CSurface(*m_Descs.back()));
        return *m_Surfaces.back();
    }
    void NextFrame(int64_t ms = 50)
    {
        // The clock has to move before the time system takes its new stamp. Otherwise two frames
        // could share a stamp and count as the same moment.
        m_Clock.Advance(ms);
        m_Time.Advance();
    }
    gfx::RecordingDevice& Recording() { return m_Graphics.Recording(); }

    // The order matters: the time system is built on the clock and the factory on the time system.
    test::CTestGraphics m_Graphics;
    test::CManualClock m_Clock;
    core::CTimeSystem m_Time{m_Clock};
    test::CResourceManagerScope m_Resources;
    CGraphicsFactory m_Factory{m_Time};
    std::vector<std::unique_ptr<res::CImageAssetDesc>> m_Descs;
    std::vector<CSurface*> m_Surfaces;
};

// A format code without a device counterpart is no failure. The surface logs a warning, switches
// to format 1 and is created with four bytes per pixel, here 8 * 4 * 4 = 128.
TEST_F(SurfaceTest, FormatsWithoutDeviceFormatFallBackToBgra8)
{
    for (const uint16_t code : {2, 4, 7, 8, 9, 10, 12, 14, 17})
    {
        test::CLogCapture log;
        Recording().ClearRecords();
        CSurface& surface = MakeWithFormat(8, 4, code);
        ASSERT_EQ(surface.Create(), res::ResOk) << code;
        EXPECT_EQ(log.Count("graphics", 3,
                            "unknown format for windows texture: " + std::to_string(code) +
                                ", using ARGB8 by default"),
                  1u);
        EXPECT_EQ(surface.GetFormat(), 1) << code;
        EXPECT_EQ(surface.GetDeviceSize(), 8u * 4 * 4) << code;
        const auto created = Recording().RecordsOf("CreateTexture");
        ASSERT_EQ(created.size(), 1u);
        // Argument 4 of CreateTexture is the format, after width, height, levels and usage.
        EXPECT_EQ(created[0].args[4], static_cast<uint64_t>(gfx::Format::A8R8G8B8)) << code;
    }
}

TEST_F(SurfaceTest, DeviceSizeFollowsTheFormatAndCountsInUsedMemory)
{
    struct Case
    {
        uint16_t format;
        gfx::Format device;
        uint32_t bytes;
    };
    // 16 by 16 is 256 pixels: four bytes each make 1024, two make 512, one makes 256, and DXT1
    // with half a byte makes 128. DXT3 and DXT5 take one byte per pixel.
    const Case cases[] = {{1, gfx::Format::A8R8G8B8, 1024}, {3, gfx::Format::A4R4G4B4, 512},
                          {5, gfx::Format::R5G6B5, 512},    {6, gfx::Format::A1R5G5B5, 512},
                          {11, gfx::Format::Dxt1, 128},     {13, gfx::Format::Dxt3, 256},
                          {15, gfx::Format::Dxt5, 256},     {16, gfx::Format::A8, 256}};
    uint32_t used = 0;
    for (const Case& c : cases)
    {
        Recording().ClearRecords();
        CSurface& surface = MakeWithFormat(16, 16, c.format);
        surface.Create();
        // The surfaces stay alive through the loop, so the factory's figure must grow by each
        // one's size and ends at 3456.
        used += c.bytes;
        EXPECT_EQ(surface.GetDeviceSize(), c.bytes) << c.format;
        EXPECT_EQ(Recording().RecordsOf("CreateTexture").at(0).args[4], static_cast<uint64_t>(c.device));
        EXPECT_EQ(m_Factory.GetUsedMemory(), used);
    }
    m_Factory.UnloadAllSurfaces(); // loose to the factory, so this reaches none of them
    for (CSurface* surface : m_Surfaces)
    {
        surface->ReleaseDeviceObjects();
    }
    EXPECT_EQ(m_Factory.GetUsedMemory(), 0u);
}

// An oversized surface fails on its first Create() and is marked, so later requests for its
// texture return null without trying the device again.
TEST_F(SurfaceTest, OversizedSurfaceIsRefusedOnceAndNeverLoadedAgain)
{
    test::CLogCapture log;
    CSurface& surface = Make(4096, 4096);
    EXPECT_EQ(surface.Create(), res::ResRefused);
    EXPECT_TRUE(surface.IsRestoreFailed());
    EXPECT_EQ(log.Count("CSurface", 3,
                        "Invalid surface '' parameters: width = 4096, height = 4096, format = 1, flags = 0"),
              1u);
    Recording().ClearRecords();
    EXPECT_EQ(surface.GetD3DTexture(), nullptr);
    EXPECT_EQ(surface.GetD3DTexture(), nullptr);
    EXPECT_EQ(Recording().CountOf("CreateTexture"), 0u);
    // The limit is inclusive: 2048 passes and 2049 does not. Each message appears once in the
    // whole test, although the width is exceeded here as well as in Create().
    EXPECT_FALSE(surface.CheckSize(2049, 16));
    EXPECT_TRUE(surface.CheckSize(2048, 2048));
    EXPECT_EQ(log.Count("graphics", 1, "Max surface width: 2048"), 1u);
    EXPECT_EQ(log.Count("graphics", 1, "Max surface height: 2048"), 1u);
}

// Without a device there is no limit to compare with, so any size passes. Create() then reports
// success but leaves the surface without a texture.
TEST_F(SurfaceTest, CheckSizeIsTrueWithoutDevice)
{
    CSurface& surface = Make(8, 8);
    CD3D9DeviceHolder::Instance().ReleaseDevice();
    EXPECT_TRUE(surface.CheckSize(100000, 100000));
    EXPECT_EQ(surface.Create(), res::ResOk);
    EXPECT_EQ(surface.GetDeviceTexture(), nullptr);
}

// The level needs 8 * 6 * 4 = 192 bytes. A wrong width or row count is refused silently, while a
// source that is one byte short is also logged; in none of these cases does anything reach the
// device.
TEST_F(SurfaceTest, WritePixelsRefusesWrongShapesAndShortSources)
{
    CSurface& surface = Make(8, 6);
    ASSERT_EQ(surface.Create(), res::ResOk);
    const std::vector<uint8_t> pixels(8 * 6 * 4, 0x5A);
    struct Case
    {
        const char* name;
        size_t bytes;
        uint32_t width;
        uint32_t rows;
        bool logged;
    };
    const Case cases[] = {
        {"rows differ", pixels.size(), 8, 5, false},
        {"width differs", pixels.size(), 9, 6, false},
        {"too few bytes", pixels.size() - 1, 8, 6, true},
    };
    for (const Case& c : cases)
    {
        test::CLogCapture log;
        Recording().ClearRecords();
        EXPECT_FALSE(surface.WritePixels(pixels.data(), c.bytes, c.width, c.rows)) << c.name;
        EXPECT_EQ(Recording().CountOf("WriteLevel"), 0u) << c.name;
        EXPECT_EQ(log.Count("CSurface", 3, "Too few pixel bytes for surface '': 191, the level needs 192"),
                  c.logged ? 1u : 0u)
            << c.name;
    }
    EXPECT_TRUE(surface.WritePixels(pixels.data(), pixels.size(), 8, 6));
    EXPECT_EQ(Recording().RecordsOf("WriteLevel").back().bytes, pixels);
}

// DXT stores blocks of 4 by 4 pixels, so a height of 6 needs two block rows. Rounding down would
// lose the second one.
TEST_F(SurfaceTest, WritePixelsOfDxtSendsEveryBlockRow)
{
    CSurface& surface = MakeWithFormat(8, 6, CSurface::FormatDxt1);
    ASSERT_EQ(surface.Create(), res::ResOk);
    // Two block rows of two 8-byte blocks.
    std::vector<uint8_t> blocks(32);
    // Distinct byte values make a skipped or swapped block row show up in the comparison.
    std::iota(blocks.begin(), blocks.end(), uint8_t{1});
    ASSERT_TRUE(surface.WritePixels(blocks.data(), blocks.size(), 8, 6));
    EXPECT_EQ(Recording().RecordsOf("WriteLevel").back().bytes, blocks);
}

// With FlagOwnPixels the surface keeps its own copy of what is written. Without a device
// WritePixels() returns false, as no texture received the data, but the copy holds it for a later
// upload.
TEST_F(SurfaceTest, PixelsWaitInTheOwnCopyUntilATextureExists)
{
    CD3D9DeviceHolder::Instance().ReleaseDevice();
    CSurface& surface = Make(4, 2);
    surface.SetFlags(CSurface::FlagOwnPixels);
    const std::vector<uint8_t> pixels(4 * 2 * 4, 0xC3);
    EXPECT_FALSE(surface.WritePixels(pixels.data(), pixels.size(), 4, 2));
    ASSERT_NE(surface.GetPixels(), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(surface.GetPixels(), surface.GetPixels() + pixels.size()), pixels);
    EXPECT_FALSE(surface.UploadPixels());

    // Once a device exists again, UploadPixels() sends the kept bytes without the caller supplying
    // them a second time.
    CD3D9DeviceHolder::Instance().CreateOrResetDevice(0, 0, 0, false);
    EXPECT_TRUE(surface.UploadPixels());
    const auto uploads = Recording().RecordsOf("WriteLevel");
    ASSERT_FALSE(uploads.empty());
    EXPECT_EQ(uploads.back().bytes, pixels);
}

// Follows the use list from least to most recent. Creating the surfaces links them as a, b, c.
TEST_F(SurfaceTest, TouchMovesOncePerFrameStampAndUnlinkKeepsTheEnds)
{
    NextFrame();
    CSurface& a = Make(4, 4);
    CSurface& b = Make(4, 4);
    CSurface& c = Make(4, 4);
    for (CSurface* surface : {&a, &b, &c})
    {
        surface->Create();
    }
    EXPECT_EQ(m_Factory.GetLeastRecent(), &a);
    EXPECT_EQ(m_Factory.GetMostRecent(), &c);

    a.Touch(); // same frame stamp: stays least recent
    EXPECT_EQ(m_Factory.GetLeastRecent(), &a);
    // A new stamp lets the touch take effect: the list becomes b, c, a.
    NextFrame();
    a.Touch();
    EXPECT_EQ(m_Factory.GetMostRecent(), &a);
    EXPECT_EQ(m_Factory.GetLeastRecent(), &b);
    EXPECT_EQ(a.GetLastUseTime(), m_Time.GetFrameTimeStamp());

    // Removes the old end, then the new end, then the sole remaining entry. The factory's two end
    // pointers must follow each time: c, a after the first, c alone after the second, empty after
    // the third.
    b.Unlink();
    EXPECT_EQ(m_Factory.GetLeastRecent(), &c);
    a.Unlink();
    EXPECT_EQ(m_Factory.GetMostRecent(), &c);
    c.Unlink();
    EXPECT_EQ(m_Factory.GetLeastRecent(), nullptr);
    EXPECT_EQ(m_Factory.GetMostRecent(), nullptr);
    c.Unlink(); // not in the list: nothing happens
    EXPECT_EQ(c.GetMoreRecent(), nullptr);
}

// When used memory reaches the high mark, surfaces are evicted from the least recently used end
// until the total is down to the low mark. Those that could not be filled again are passed over.
TEST_F(SurfaceTest, TrimmingEvictsLeastRecentlyUsedDownToTheLowMark)
{
    // 32 x 32 BGRA8 = 4 KiB each.
    m_Factory.m_LowMemoryMark = 3 * 4096;
    m_Factory.m_HighMemoryMark = 6 * 4096;
    // The two oldest are the ones that must survive: a render target, whose content exists nowhere
    // else, and a surface without a source path.
    CSurface& target = Make(32, 32, CSurface::FlagRenderTarget);
    CSurface& unrestorable = Make(32, 32);
    CSurface& first = Make(32, 32, 0, true);
    CSurface& second = Make(32, 32, 0, true);
    CSurface& third = Make(32, 32, 0, true);
    for (CSurface* surface : {&target, &unrestorable, &first, &second, &third})
    {
        // Separate frames give the surfaces distinct stamps and so a definite order of age.
        NextFrame();
        surface->Create();
    }
    EXPECT_EQ(m_Factory.GetUsedMemory(), 5u * 4096);
    NextFrame();
    CSurface& trigger = Make(32, 32, 0, true);
    // The sixth surface brings the total to 6 * 4096, the high mark. The walk skips the first two
    // and evicts the next three, which leaves 3 * 4096, the low mark.
    trigger.Create();

    EXPECT_NE(target.GetDeviceTexture(), nullptr);
    EXPECT_NE(unrestorable.GetDeviceTexture(), nullptr);
    EXPECT_EQ(first.GetDeviceTexture(), nullptr);
    EXPECT_EQ(second.GetDeviceTexture(), nullptr);
    EXPECT_EQ(third.GetDeviceTexture(), nullptr);
    EXPECT_NE(trigger.GetDeviceTexture(), nullptr);
    // The flag tells an evicted surface from one that never had a texture.
    EXPECT_EQ(first.GetFlags() & CSurface::FlagEvicted, CSurface::FlagEvicted);
    EXPECT_EQ(m_Factory.GetUsedMemory(), 3u * 4096);
}

TEST_F(SurfaceTest, TrimmingKeepsRenderTargetsMarkedEvicted)
{
    // A low mark of 0 asks trimming to remove all it can, so a surface that keeps its texture was
    // excluded by rule and not because enough memory had been freed.
    m_Factory.m_LowMemoryMark = 0;
    m_Factory.m_HighMemoryMark = 2 * 4096;
    CSurface& target = Make(32, 32, CSurface::FlagRenderTarget | CSurface::FlagEvicted);
    CSurface& video = Make(32, 32, CSurface::FlagEvicted);
    target.Create();
    NextFrame();
    video.Create();
    NextFrame();
    Make(32, 32).Create();
    EXPECT_NE(target.GetDeviceTexture(), nullptr);
    EXPECT_NE(video.GetDeviceTexture(), nullptr);
}

// Giving up a reference does not delete the surface. It stays listed and its 16 * 16 * 4 = 1024
// bytes stay counted until Update() runs, so code still holding the pointer earlier in the frame
// does not lose it.
TEST_F(SurfaceTest, ReleasedSurfacesAreDeletedOnlyByUpdate)
{
    CSurface* surface = m_Factory.CreateSurface(16, 16, false);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(m_Factory.GetLooseSurfaces().size(), 1u);
    surface->AddRef();
    surface->Release();
    EXPECT_EQ(m_Factory.GetLooseSurfaces().size(), 1u);
    EXPECT_EQ(m_Factory.GetUsedMemory(), 1024u);
    m_Factory.Update();
    EXPECT_TRUE(m_Factory.GetLooseSurfaces().empty());
    EXPECT_EQ(m_Factory.GetUsedMemory(), 0u);
    // One side over the device's limit is enough for the factory to return null.
    EXPECT_EQ(m_Factory.CreateSurface(4096, 16, true), nullptr);
}

// Loose surfaces made by the factory are known to it, so both unload calls reach them, unlike the
// ones that the fixture creates directly.
TEST_F(SurfaceTest, UnloadRenderTargetsLeavesOtherLooseSurfaces)
{
    CSurface* target = m_Factory.CreateSurface(16, 16, true);
    CSurface* plain = m_Factory.CreateSurface(16, 16, false);
    m_Factory.UnloadRenderTargets();
    EXPECT_EQ(target->GetDeviceTexture(), nullptr);
    EXPECT_NE(plain->GetDeviceTexture(), nullptr);
    // Render targets come back empty on their next use.
    EXPECT_NE(target->GetD3DTexture(), nullptr);
    // This also takes the plain surface, which UnloadRenderTargets() had spared.
    m_Factory.UnloadAllSurfaces();
    EXPECT_EQ(plain->GetDeviceTexture(), nullptr);
    target->Release();
    plain->Release();
}

// Direct3D 9 refuses a reset while a render target texture still exists, so the renderer has the
// factory unload them before it resets.
TEST_F(SurfaceTest, DeviceResetUnloadsRenderTargetsFirst)
{
    CRenderer renderer;
    renderer.InitGraphics();
    CSurface* target = m_Factory.CreateSurface(32, 32, true);
    ASSERT_NE(target->GetDeviceTexture(), nullptr);

    test::CLogCapture log;
    // The first BeginFrame() still finds the device lost, and the second finds it ready and resets
    // it.
    Recording().SimulateLoss(1);
    EXPECT_FALSE(renderer.BeginFrame()) << "lost: the frame is skipped";
    EXPECT_TRUE(renderer.BeginFrame()) << "reset in the same call";
    renderer.GetBatcher().EndScene();
    // The surface object survives the reset without a texture; the next request creates one.
    EXPECT_EQ(target->GetDeviceTexture(), nullptr);
    EXPECT_EQ(log.CountContaining("Reset D3D device failed"), 0u);

    // Something else still holding the render target's device texture makes the reset fail.
    const gfx::Ref<gfx::Texture> held(target->GetD3DTexture());
    // The request above created the texture anew, and this extra reference keeps it alive after
    // the surface has dropped its own. The reset then fails with 0x8876086c, the Direct3D code for
    // an invalid call.
    ASSERT_TRUE(held);
    Recording().SimulateLoss(1);
    EXPECT_FALSE(renderer.BeginFrame());
    renderer.BeginFrame();
    EXPECT_EQ(log.Count("graphics", 3, "Reset D3D device failed, result: 8876086c"), 1u);
    target->Release();
}

// Surfaces on headless OpenGL, where read-backs convert every format.
class SurfaceGlTest : public SurfaceTest
{
protected:
    SurfaceGlTest() : SurfaceTest(gfx::Backend::Headless) {}
};

// Whatever the texture's format, ReadPixels() fills the surface's copy with four bytes per pixel
// in the order blue, green, red, alpha.
TEST_F(SurfaceGlTest, ReadPixelsGivesBgraOfEveryFormat)
{
    struct Case
    {
        const char* name;
        uint16_t format;
        std::vector<uint8_t> unit; // repeated over the 4 x 4 level
        uint8_t bgra[4];
    };
    // The 16 bit units are little endian. In BGRA4 the value 0xF0F0 has alpha and green at 15,
    // which expand to 255. In RGB565 0xF800 is pure red, and in BGRA5551 0x801F is the alpha bit
    // plus full blue. The DXT blocks hold red as their first colour and index 0 throughout, so all
    // 16 pixels are red. DXT3 widens the alpha nibble 8 to 0x88, DXT5 takes its first alpha 0x80,
    // and A8 reads back as black.
    const Case cases[] = {
        {"BGRA8", 1, {0x10, 0x20, 0x30, 0x40}, {0x10, 0x20, 0x30, 0x40}},
        {"BGRA4", 3, {0xF0, 0xF0}, {0, 255, 0, 255}},
        {"RGB565", 5, {0x00, 0xF8}, {0, 0, 255, 255}},
        {"BGRA5551", 6, {0x1F, 0x80}, {255, 0, 0, 255}},
        {"DXT1", 11, {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}, {0, 0, 255, 255}},
        {"DXT3",
         13,
         {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0},
         {0, 0, 255, 0x88}},
        {"DXT5", 15, {0x80, 0x40, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}, {0, 0, 255, 0x80}},
        {"A8", 16, {0x7F}, {0, 0, 0, 0x7F}},
    };
    for (const Case& c : cases)
    {
        CSurface& surface = MakeWithFormat(4, 4, c.format);
        ASSERT_EQ(surface.Create(), res::ResOk) << c.name;
        const uint32_t bits = CSurface::GetBitsPerPixel(c.format);
        std::vector<uint8_t> level;
        // Fills exactly one level: 8 bytes for DXT1 at 4 bits per pixel, which is one block, and
        // 64 bytes for BGRA8.
        while (level.size() < 4u * 4 * bits / 8)
        {
            level.insert(level.end(), c.unit.begin(), c.unit.end());
        }
        ASSERT_TRUE(surface.WritePixels(level.data(), level.size(), 4, 4)) << c.name;
        // The read-back writes into the surface's copy, so that has to be allocated first.
        surface.AllocatePixels();
        surface.ReadPixels();
        for (int pixel = 0; pixel < 16; ++pixel)
        {
            const uint8_t* read = surface.GetPixels() + pixel * 4;
            EXPECT_EQ(std::vector<uint8_t>(read, read + 4), std::vector<uint8_t>(c.bgra, c.bgra + 4))
                << c.name << " pixel " << pixel;
        }
    }
}

// In two cases the copy in memory must not be overwritten from the texture, and a marker byte
// shows whether it was.
TEST_F(SurfaceGlTest, ReadPixelsLeavesRenderTargetsAndOwnCopiesAlone)
{
    CSurface* target = m_Factory.CreateSurface(4, 4, true);
    target->AllocatePixels();
    target->GetPixels()[0] = 0x55;
    target->ReadPixels(); // its texture cannot be read
    EXPECT_EQ(target->GetPixels()[0], 0x55);
    target->Release();

    CSurface& own = Make(4, 4);
    own.SetFlags(CSurface::FlagOwnPixels);
    own.AllocatePixels();
    own.GetPixels()[0] = 0x66;
    // The texture is created while the copy holds 0x66. The copy is then changed to 0x77, so a
    // read-back would bring the older byte back. With FlagOwnPixels the copy in memory is the one
    // that counts.
    ASSERT_NE(own.GetD3DTexture(), nullptr);
    own.GetPixels()[0] = 0x77;
    own.ReadPixels();
    EXPECT_EQ(own.GetPixels()[0], 0x77);
}

} // namespace
} // namespace vx::graphics
