/*
 * Turns decoded pictures into textures and checks the path from the file on disk to the bytes
 * uploaded to the device. The frames of an animation are laid out in a grid with gaps of one
 * pixel, which the first tests check without any device. The fixture then writes small PNG and GIF
 * files, loads them with LoadTexture and compares the recorded WriteLevel uploads. A surface
 * remembers its path, so its pixels can be read from the file again after the device objects are
 * released.
 */
#include "vx/graphics/ImageTexture.h"

#include "support/ImageWriters.h"
#include "support/ManualClock.h"
#include "support/ResourceManagerScope.h"
#include "support/TempDir.h"
#include "support/TestGraphics.h"
#include "vx/core/TimeSystem.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/res/AnimImageAssetDescV3.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace vx::graphics
{
namespace
{

using Bytes = std::vector<uint8_t>;

// Delays may be fewer than the frames, which lets a test see how the missing ones are filled in. A
// failed allocation is reported with EXPECT, because ASSERT cannot be used in a function that
// returns a value.
imagelib::CDecodedImage MakeFrames(uint32_t width, uint32_t height, uint32_t frames,
                                   std::vector<int> delays = {})
{
    imagelib::CDecodedImage image;
    EXPECT_TRUE(image.Allocate(width, height, frames));
    std::fill(image.GetPixels(), image.GetPixels() + image.GetFrameSize() * frames, uint8_t(0x55));
    image.SetFrameDelays(std::move(delays));
    return image;
}

// The size of a grid counts the gaps: r rows of 10 pixels take 10 * r + (r - 1). Four frames in
// one column take 10 x 43 = 430 pixels and so beat 21 x 21 = 441. Two frames side by side would
// take 210 pixels, the same as one above the other, yet two rows are expected.
TEST(image_textureGrid, TheGridOfLeastAreaWinsAndASingleRowIsNeverTried)
{
    struct SCase
    {
        uint32_t m_Frames;
        uint32_t m_Rows;
        uint32_t m_Columns;
    };
    // 10 x 10 frames: 2 frames 10 x 21; 5 frames 10 x 54 (540) beats 21 x 32 (672), 32 x 21, 43 x 21.
    for (const SCase c : {SCase{2, 2, 1}, SCase{5, 5, 1}, SCase{4, 4, 1}})
    {
        uint32_t rows = 0;
        uint32_t columns = 0;
        ASSERT_TRUE(ChooseFrameGrid(MakeFrames(10, 10, c.m_Frames), rows, columns)) << c.m_Frames;
        EXPECT_EQ(rows, c.m_Rows) << c.m_Frames;
        EXPECT_EQ(columns, c.m_Columns) << c.m_Frames;
    }
    uint32_t rows = 0;
    uint32_t columns = 0;
    // A single frame needs no grid, so the choice reports false.
    EXPECT_FALSE(ChooseFrameGrid(MakeFrames(10, 10, 1), rows, columns));
}

TEST(image_textureGrid, DelaysRepeatTheLastOrDefaultToAHundred)
{
    struct SCase
    {
        std::vector<int> m_Delays;
        std::vector<uint16_t> m_Expected;
    };
    const SCase cases[] = {{{50}, {50, 50, 50}}, {{}, {100, 100, 100}}, {{10, 20, 30}, {10, 20, 30}}};
    for (const SCase& c : cases)
    {
        // The column count comes first here, whereas ChooseFrameGrid gives back the rows first.
        // One column of three rows is 10 wide and 3 * 10 + 2 = 32 high, and the third frame starts
        // at 2 * 11 = 22.
        const auto desc = MakeGridDescriptor(MakeFrames(10, 10, 3, c.m_Delays), 1, 3);
        ASSERT_EQ(desc->GetSequence().count, 3u);
        EXPECT_EQ(desc->GetSequence().type, res::CXmlAnimSequence::Loop);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(desc->GetSequence().items[k].delay, c.m_Expected[k]) << k;
        EXPECT_EQ(desc->GetImageSize(), res::CXmlSize(10, 32));
        EXPECT_EQ(desc->GetFrames().frames[2].y, 22u);
    }
    // The 9 x 8 grid has 72 cells, enough for all 70 frames, so it is the limit on described
    // frames that cuts the count.
    EXPECT_EQ(MakeGridDescriptor(MakeFrames(2, 2, 70), 9, 8)->GetFrames().count, kMaxGridFrames);
}

class image_textureTest : public testing::Test
{
protected:
    image_textureTest() { g_GraphicsFactory = &m_Factory; }
    // The texture is let go while the factory and the global pointer to it are still in place; the
    // pointer is cleared last.
    ~image_textureTest() override
    {
        m_Texture.reset();
        m_Factory.Update();
        g_GraphicsFactory = nullptr;
    }

    // The stream is a temporary, so the file is closed before the path is returned and can be
    // loaded at once. An existing file of the same name is replaced. Each char of the path is
    // widened by itself, which keeps ASCII paths unchanged.
    CPathString Write(const char* name, const Bytes& bytes) const
    {
        std::ofstream(m_Dir.Path() / name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        const std::string path = (m_Dir.Path() / name).string();
        return CPathString(std::u16string(path.begin(), path.end()));
    }

    // An RGBA PNG of 3 x 2 pixels of a pattern.
    static Bytes StillPng()
    {
        test::SPngPicture picture;
        picture.m_Width = 3;
        picture.m_Height = 2;
        picture.m_ColorType = 6; // RGBA
        picture.m_Rows = test::MakePattern(3, 2, 4);
        return test::WritePng(picture);
    }

    // A GIF of `frames` frames of w x h, frame k filled with colour index k % 4 + 1.
    static Bytes Gif(int width, int height, int frames)
    {
        test::SGifPicture picture;
        picture.m_Width = width;
        picture.m_Height = height;
        for (int i = 0; i < 8; ++i)
            picture.m_GlobalMap.insert(picture.m_GlobalMap.end(),
                                       {uint8_t(40 * i), uint8_t(40 * i), uint8_t(40 * i)});
        for (int k = 0; k < frames; ++k)
        {
            test::SGifFrame frame;
            frame.m_Width = width;
            frame.m_Height = height;
            frame.m_Pixels.assign(size_t(width) * height, uint8_t(k % 4 + 1));
            picture.m_Frames.push_back(frame);
        }
        return test::WriteGif(picture);
    }

    // Needs m_Graphics to hold a device, as does UploadCount; without any upload the result is
    // empty.
    Bytes LastUpload() const
    {
        const auto uploads = m_Graphics->Recording().RecordsOf("WriteLevel");
        return uploads.empty() ? Bytes() : uploads.back().bytes;
    }
    size_t UploadCount() const { return m_Graphics->Recording().CountOf("WriteLevel"); }

    test::CTempDir m_Dir;
    static constexpr uint32_t kMaxTextureSize = 2048;
    // Optional so that a test can take the device away and create it again while the factory and a
    // texture live on.
    std::optional<test::CTestGraphics> m_Graphics{std::in_place, platform::gfx::Backend::Recording, 256, 144,
                                                  kMaxTextureSize};
    test::CManualClock m_Clock;
    // The clock, the time system and the factory stand in this order because each is built from
    // the one before it.
    core::CTimeSystem m_Time{m_Clock};
    test::CResourceManagerScope m_Resources;
    CGraphicsFactory m_Factory{m_Time};
    std::shared_ptr<CTexture> m_Texture;
};

TEST_F(image_textureTest, AStillFileBecomesATextureThatRemembersItsPath)
{
    const CPathString path = Write("still.png", StillPng());
    m_Texture = LoadTexture(path);
    ASSERT_NE(m_Texture, nullptr);
    EXPECT_FALSE(m_Texture->IsAnimated());
    EXPECT_EQ(m_Texture->GetWidth(), 3u);
    EXPECT_EQ(m_Texture->m_Surface->GetSourcePath(), path);
    EXPECT_EQ(UploadCount(), 1u);
    // Once uploaded, the pixels are not kept in memory; the remembered path is what a later reload
    // has to go by.
    EXPECT_EQ(m_Texture->m_Surface->GetPixels(), nullptr);
    EXPECT_EQ(m_Factory.GetTextures().size(), 0u); // not an asset
}

// Before the window's device exists (the start-up loads its first pictures then) a file is read once: its
// pixels wait in the surface, which uploads them at its first use with a device, whatever asked it earlier.
TEST_F(image_textureTest, AFileReadBeforeTheDeviceExistsIsUploadedFromItsCopy)
{
    m_Graphics.reset();
    const CPathString path = Write("early.png", StillPng());
    m_Texture = LoadTexture(path);
    ASSERT_NE(m_Texture, nullptr);
    CSurface* surface = m_Texture->m_Surface;
    ASSERT_NE(surface->GetPixels(), nullptr);
    // 3 x 2 pixels of four bytes, copied now because the surface gives its own pixels up after the
    // upload.
    const Bytes copy(surface->GetPixels(), surface->GetPixels() + 3 * 2 * 4);
    // Gone from the disk: only the copy can fill the texture from here on.
    std::filesystem::remove(m_Dir.Path() / "early.png");
    EXPECT_EQ(surface->GetD3DTexture(), nullptr) << "still no device";
    ASSERT_NE(surface->GetPixels(), nullptr) << "an early use keeps the copy";

    m_Graphics.emplace(platform::gfx::Backend::Recording, 256, 144, kMaxTextureSize);
    ASSERT_NE(surface->GetD3DTexture(), nullptr);
    EXPECT_EQ(UploadCount(), 1u);
    EXPECT_EQ(LastUpload(), copy);
    EXPECT_EQ(surface->GetPixels(), nullptr) << "uploaded, the copy goes";
    EXPECT_FALSE(surface->IsRestoreFailed());
}

TEST_F(image_textureTest, FramesLieInTheGridWithTransparentGaps)
{
    m_Texture = LoadTexture(Write("anim.gif", Gif(2, 2, 2)));
    ASSERT_NE(m_Texture, nullptr);
    ASSERT_TRUE(m_Texture->IsAnimated());
    EXPECT_EQ(m_Texture->GetWidth(), 2u);
    EXPECT_EQ(m_Texture->m_Surface->GetWidth(), 2u);
    // Two frames of height 2 and one gap row make 5 rows.
    EXPECT_EQ(m_Texture->m_Surface->GetHeight(), 5u);
    const Bytes first = {40, 40, 40, 255, 40, 40, 40, 255};
    const Bytes second = {80, 80, 80, 255, 80, 80, 80, 255};
    Bytes expected;
    for (const Bytes* row : {&first, &first})
        expected.insert(expected.end(), row->begin(), row->end());
    // The gap is one row of two pixels at four bytes each, all zero and therefore transparent.
    expected.insert(expected.end(), 8, 0);
    for (const Bytes* row : {&second, &second})
        expected.insert(expected.end(), row->begin(), row->end());
    EXPECT_EQ(LastUpload(), expected);
}

TEST_F(image_textureTest, EvictedSurfacesAreReadAgainFromTheirFile)
{
    // 70 frames: only 64 are described, and the reload still matches.
    for (const int frames : {1, 3, 70})
    {
        const std::string name = "file" + std::to_string(frames) + ".gif";
        m_Texture = LoadTexture(Write(name.c_str(), Gif(2, 2, frames)));
        ASSERT_NE(m_Texture, nullptr) << frames;
        // Kept from the first load, since the reload below adds an upload of its own.
        const Bytes uploaded = LastUpload();
        CSurface* surface = m_Texture->m_Surface;
        // Releasing the device objects makes the next GetD3DTexture fill the texture from the file
        // again. The counts cover a still, a small grid and an animation above the frame limit.
        surface->ReleaseDeviceObjects();
        ASSERT_NE(surface->GetD3DTexture(), nullptr) << frames;
        EXPECT_EQ(LastUpload(), uploaded) << frames;
        EXPECT_FALSE(surface->IsRestoreFailed()) << frames;
    }
}

TEST_F(image_textureTest, AReplacedFileOfAnotherSizeIsNotReloaded)
{
    for (const int frames : {1, 3})
    {
        const std::string name = "replaced" + std::to_string(frames) + ".gif";
        m_Texture = LoadTexture(Write(name.c_str(), Gif(2, 2, frames)));
        ASSERT_NE(m_Texture, nullptr);
        // Same name and same number of frames, but 3 pixels wide instead of 2: the new pixels
        // would not fit the texture laid out for the old ones.
        Write(name.c_str(), Gif(3, 2, frames));
        CSurface* surface = m_Texture->m_Surface;
        surface->ReleaseDeviceObjects();
        // Counted after the release, so that only an upload made by LoadSurfaceData could change
        // it.
        const size_t uploads = UploadCount();
        EXPECT_EQ(m_Factory.LoadSurfaceData(surface), 0x80000000u) << frames;
        EXPECT_EQ(UploadCount(), uploads) << frames;
    }
}

TEST_F(image_textureTest, ImagesWithoutPixelsGiveNoTexture)
{
    EXPECT_EQ(MakeTexture(imagelib::CDecodedImage()), nullptr);
    EXPECT_EQ(LoadTexture(CPathString(u"/nonexistent/x.png")), nullptr);
}

} // namespace
} // namespace vx::graphics
