/*
 * Checks the conversion of I420 pictures to BGRA, with opaque alpha or with alpha from the luma of
 * a second picture. Flat or random planes are wrapped into images with a chosen stride alignment,
 * converted, and compared with fixed values or with a plain reference conversion. Buffers
 * prefilled with 0xAB reveal which bytes a conversion left alone.
 */
#include "vx/graphics/I420Conversion.h"

#include "support/TestVideo.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace vx::graphics
{
namespace
{

using tools::art::SI420Picture;

// With constant planes the result does not depend on which chroma sample a pixel uses, so one
// expected colour is enough.
SI420Picture Flat(uint32_t width, uint32_t height, uint8_t y, uint8_t u, uint8_t v)
{
    SI420Picture picture(width, height);
    std::fill(picture.y.begin(), picture.y.end(), y);
    std::fill(picture.u.begin(), picture.u.end(), u);
    std::fill(picture.v.begin(), picture.v.end(), v);
    return picture;
}

// The standard fixes the output of mt19937 for a seed, so a failing picture can be reproduced. The
// planes draw from one generator in turn and therefore differ.
SI420Picture Noise(uint32_t width, uint32_t height, uint32_t seed)
{
    SI420Picture picture(width, height);
    std::mt19937 random(seed);
    for (auto* plane : {&picture.y, &picture.u, &picture.v})
    {
        for (uint8_t& value : *plane)
            value = static_cast<uint8_t>(random());
    }
    return picture;
}

TEST(videoI420ConversionTest, ConvertsColoursWithTheFixedPointFormulaAndClamps)
{
    struct SCase
    {
        uint8_t y, u, v;
        std::array<uint8_t, 4> bgra;
    };
    // Luma 16 and 235 are the ends of the video range and give 0 and 255. With chroma 128 the
    // three colours depend on luma alone. For (0, 0, 0) blue and red fall below zero and clamp to
    // 0, while green comes to 135.
    const SCase cases[] = {
        {16, 128, 128, {0, 0, 0, 255}},  {235, 128, 128, {255, 255, 255, 255}},
        {0, 0, 0, {0, 135, 0, 255}},     {255, 255, 255, {255, 125, 255, 255}},
        {81, 90, 240, {0, 0, 255, 255}}, {128, 128, 128, {130, 130, 130, 255}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.y) << " " << int(c.u) << " " << int(c.v));
        const test::ImagePtr image = test::MakeImage(Flat(2, 2, c.y, c.u, c.v), 1);
        std::array<uint8_t, 16> out{};
        ConvertI420ToBgra(out.data(), image.get(), 2, 2);
        // Looks at the last pixel, (1, 1), which shares the single chroma sample of the 2 x 2
        // block.
        EXPECT_EQ((std::array<uint8_t, 4>{out[12], out[13], out[14], out[15]}), c.bgra);
    }
}

TEST(videoI420ConversionTest, AlphaComesFromTheMaskLumaWithoutRounding)
{
    // The values fit 298 * (luma - 16) / 256 cut to an integer and clamped: 128 gives 130.4, so
    // 130, and 235 gives 254.9, so 254. The colour path yields 255 for that same luma, so the two
    // must not share their rounding.
    const std::pair<uint8_t, uint8_t> cases[] = {{0, 0},     {16, 0},    {17, 1},   {128, 130},
                                                 {235, 254}, {236, 255}, {255, 255}};
    const test::ImagePtr colour = test::MakeImage(Flat(2, 2, 235, 128, 128), 1);
    for (const auto& [luma, alpha] : cases)
    {
        SCOPED_TRACE(int(luma));
        const test::ImagePtr mask = test::MakeImage(Flat(2, 2, luma, 128, 128), 1);
        std::array<uint8_t, 16> out{};
        ConvertI420AlphaToBgra(out.data(), colour.get(), mask.get(), 2, 2);
        EXPECT_EQ(out[3], alpha);
        // The colour is white throughout, so 255 here shows that the mask affects alpha and not
        // blue.
        EXPECT_EQ(out[0], 255);
    }
}

TEST(videoI420ConversionTest, OddSizesAndPaddedStridesMatchThePlainLoop)
{
    for (const unsigned align : {1u, 16u, 64u})
    {
        SCOPED_TRACE(align);
        // Odd sizes leave a last column and row whose chroma sample has no full 2 x 2 block.
        // Different seeds keep the mask's luma distinct from the colour's, so mixing them up is
        // noticed.
        const SI420Picture colour = Noise(33, 17, 1);
        const SI420Picture mask = Noise(33, 17, 2);
        const test::ImagePtr colourImage = test::MakeImage(colour, align);
        const test::ImagePtr maskImage = test::MakeImage(mask, align);
        std::vector<uint8_t> out(33 * 17 * 4);
        ConvertI420ToBgra(out.data(), colourImage.get(), 33, 17);
        EXPECT_EQ(out, test::ReferenceBgra(colour));
        // Writes over the opaque result of the first call, so its alpha of 255 has to be replaced.
        ConvertI420AlphaToBgra(out.data(), colourImage.get(), maskImage.get(), 33, 17);
        EXPECT_EQ(out, test::ReferenceBgra(colour, &mask));
    }
}

TEST(videoI420ConversionTest, MissingPictureLeavesTheBufferUntouched)
{
    const test::ImagePtr image = test::MakeImage(Flat(4, 4, 100, 100, 100), 1);
    const std::vector<uint8_t> before(4 * 4 * 4, 0xAB);
    std::vector<uint8_t> out = before;
    // A missing colour picture or mask makes the whole call do nothing; colour alone is not
    // converted with a default alpha.
    ConvertI420ToBgra(out.data(), nullptr, 4, 4);
    ConvertI420AlphaToBgra(out.data(), image.get(), nullptr, 4, 4);
    ConvertI420AlphaToBgra(out.data(), nullptr, image.get(), 4, 4);
    EXPECT_EQ(out, before);
}

// The top-left part of a picture, from an even corner.
SI420Picture CropPicture(const SI420Picture& picture, uint32_t width, uint32_t height)
{
    // The requested size must not exceed the source. Rows are read at the source's width and
    // written at the narrower one, so the planes cannot be copied in one piece.
    SI420Picture out(width, height);
    for (uint32_t row = 0; row < height; ++row)
        std::copy_n(picture.y.begin() + row * picture.width, width, out.y.begin() + row * width);
    // Chroma rows round up: 17 luma rows need 9.
    for (uint32_t row = 0; row < (height + 1) / 2; ++row)
    {
        std::copy_n(picture.u.begin() + row * picture.ChromaWidth(), out.ChromaWidth(),
                    out.u.begin() + row * out.ChromaWidth());
        std::copy_n(picture.v.begin() + row * picture.ChromaWidth(), out.ChromaWidth(),
                    out.v.begin() + row * out.ChromaWidth());
    }
    return out;
}

TEST(videoI420ConversionTest, PicturesOfAnotherSizeConvertOnlyTheOverlap)
{
    const SI420Picture large = Noise(40, 20, 3);
    const SI420Picture small = Noise(20, 10, 4);
    const test::ImagePtr largeImage = test::MakeImage(large, 16);
    const test::ImagePtr smallImage = test::MakeImage(small, 16);

    std::vector<uint8_t> out(33 * 17 * 4, 0xAB);
    ConvertI420ToBgra(out.data(), largeImage.get(), 33, 17);
    EXPECT_EQ(out, test::ReferenceBgra(CropPicture(large, 33, 17)));

    // A smaller colour picture or mask converts its 20 x 10 corner; the rest keeps its bytes.
    const SI420Picture corner = CropPicture(large, 20, 10);
    const std::vector<uint8_t> converted = test::ReferenceBgra(corner, &small);
    std::vector<uint8_t> expected(33 * 17 * 4, 0xAB);
    // Row 1 moves from byte 80 of the 20-pixel picture to byte 132 of the 33-pixel buffer.
    for (uint32_t row = 0; row < 10; ++row)
        std::copy_n(converted.begin() + row * 20 * 4, 20 * 4, expected.begin() + row * 33 * 4);

    const test::ImagePtr cornerImage = test::MakeImage(corner, 16);
    // In the first pair only the mask is small, in the second both are, yet the overlap is 20 x 10
    // either way and one expected buffer serves both.
    for (const auto& [colour, mask] :
         {std::pair{largeImage.get(), smallImage.get()}, std::pair{cornerImage.get(), smallImage.get()}})
    {
        // Refilled so that bytes from the previous conversion cannot pass for untouched ones.
        std::fill(out.begin(), out.end(), 0xAB);
        ConvertI420AlphaToBgra(out.data(), colour, mask, 33, 17);
        EXPECT_EQ(out, expected);
    }
}

} // namespace
} // namespace vx::graphics
