/*
 * Checks the memory layout of texture levels and the decoding of Dxt1 blocks against values worked
 * out by hand.
 */
#include "platform/gfx/PixelFormat.h"

#include <gtest/gtest.h>

#include <vector>

namespace vx::platform::gfx
{
namespace
{

TEST(PixelFormatTest, LayoutsAreRowsOfPixelsOrOfBlocks)
{
    struct Case
    {
        Format format;
        uint32_t width, height, pitch, rows;
    };
    // Block formats count in 4 by 4 blocks, rounded up. Dxt1 at 8 by 6 has two 8-byte blocks per
    // row and two rows; Dxt5 at 5 by 4 has two 16-byte blocks, so a pitch of 32.
    const Case cases[] = {
        {Format::A8R8G8B8, 5, 3, 20, 3}, {Format::A4R4G4B4, 5, 3, 10, 3}, {Format::A8, 5, 3, 5, 3},
        {Format::Dxt1, 8, 6, 16, 2},     {Format::Dxt5, 5, 4, 32, 1},
    };
    for (const Case& c : cases)
    {
        const LevelLayout layout = LayoutOf(c.format, c.width, c.height);
        EXPECT_EQ(layout.pitch, c.pitch) << static_cast<uint32_t>(c.format);
        EXPECT_EQ(layout.rows, c.rows) << static_cast<uint32_t>(c.format);
    }
    EXPECT_FALSE(IsTextureFormat(Format::X8R8G8B8));
}

TEST(PixelFormatTest, Dxt1DecodesBothPaletteModes)
{
    // c0 = pure red, c1 = pure blue; indices 0, 1, 2, 3 along the first row.
    const uint8_t fourColours[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0};
    // 0xE4 is 11 10 01 00 in binary and is read from the low bits up. Index 2 is two thirds red
    // and one third blue: 170 and 85.
    std::vector<uint8_t> out(4 * 4 * 4);
    ConvertToBgra8(Format::Dxt1, 4, 4, fourColours, out.data());
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 16),
              (std::vector<uint8_t>{0, 0, 255, 255, 255, 0, 0, 255, 85, 0, 170, 255, 170, 0, 85, 255}));

    // c0 < c1: three colours and transparent black.
    const uint8_t threeColours[8] = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0};
    // Index 2 is now the midpoint, 255 / 2 = 127 rounded down.
    ConvertToBgra8(Format::Dxt1, 4, 4, threeColours, out.data());
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 8, out.begin() + 16),
              (std::vector<uint8_t>{127, 0, 127, 255, 0, 0, 0, 0}));
}

} // namespace
} // namespace vx::platform::gfx
