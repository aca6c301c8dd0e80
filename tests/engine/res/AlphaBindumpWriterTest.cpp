/*
 * Checks how an opacity mask is derived from a decoded picture and the asset description that says
 * which part of it is shown. Descriptions are loaded from XML and validated, pictures are
 * generated from a function of x and y, and BuildAlphaMask combines the two. The expected masks
 * come from the same kind of function, written in mask coordinates, so a wrong offset or scale
 * shows up as a different pattern.
 */
#include "vx/res/AlphaBindumpWriter.h"

#include "support/FactoryTestSupport.h"
#include "vx/res/AnimImageAssetDescV3.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/XmlBinding.h"

#include <gtest/gtest.h>

namespace vx::res
{
namespace
{

using imagelib::CDecodedImage;

// A picture whose alpha at (x, y) is opaque(x, y) ? 255 : 0.
CDecodedImage MakePicture(uint32_t width, uint32_t height, bool (*opaque)(uint32_t x, uint32_t y))
{
    CDecodedImage picture;
    EXPECT_TRUE(picture.Allocate(width, height, 1));
    uint8_t* pixel = picture.GetPixels();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x, pixel += 4)
        {
            pixel[0] = pixel[1] = pixel[2] = 9;
            pixel[3] = opaque(x, y) ? 255 : 0;
        }
    return picture;
}

// Uneven steps in x and y, so that shifted or swapped coordinates give another pattern: (0, 0) and
// (1, 1) are opaque, (1, 0) and (0, 1) are not.
bool Diagonal(uint32_t x, uint32_t y)
{
    return (x * 3 + y * 5) % 7 < 3;
}

// Row by row from the top, the order in which masks keep their pixels.
std::vector<uint8_t> Expected(uint32_t width, uint32_t height,
                              const std::function<bool(uint32_t, uint32_t)>& opaque)
{
    std::vector<uint8_t> out;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            out.push_back(opaque(x, y));
    return out;
}

std::unique_ptr<CImageAssetDesc> MakeImage(const std::string& body)
{
    auto desc = std::make_unique<CImageAssetDesc>(AssetTypeImage, IdString("img"), IdString("p"));
    EXPECT_EQ(LoadXmlObject(*desc, AssetTypeImage, test::XmlText("<Image>" + body + "</Image>")), ResOk);
    // Validated after loading, as the description must be complete before a mask is built from it.
    desc->Validate({});
    return desc;
}

TEST(alphamasksWriter, AStillImageMaskIsItsAlpha)
{
    const auto desc = MakeImage("<image_size width=\"9\" height=\"5\"/>");
    SAlphaMask mask;
    ASSERT_TRUE(BuildAlphaMask(*desc, MakePicture(9, 5, Diagonal), mask));
    EXPECT_EQ(std::string(mask.m_Id.Text()), "img");
    EXPECT_EQ(mask.m_Width, 9u);
    EXPECT_EQ(mask.m_Height, 5u);
    EXPECT_EQ(mask.m_Opaque, Expected(9, 5, Diagonal));
}

TEST(alphamasksWriter, AnAtlasRectangleIsSampledOverItsInitialSize)
{
    // Logical 6 × 4 at (2, 1) shown at an initial size of 3 × 2: every second picture pixel.
    const auto desc = MakeImage("<image_size width=\"10\" height=\"8\"/><logical_size width=\"6\" "
                                "height=\"4\"/><logical_pos x=\"2\" y=\"1\"/><initial_size "
                                "width=\"3\" height=\"2\"/>");
    SAlphaMask mask;
    ASSERT_TRUE(BuildAlphaMask(*desc, MakePicture(10, 8, Diagonal), mask));
    EXPECT_EQ(mask.m_Width, 3u);
    EXPECT_EQ(mask.m_Height, 2u);
    // Mask pixel (x, y) reads the picture at (2 + 2x, 1 + 2y). For example (2, 0) reads (6, 1),
    // where (18 + 5) % 7 = 2 makes it opaque, and (1, 1) reads (4, 3), where 27 % 7 = 6 does not.
    EXPECT_EQ(mask.m_Opaque,
              Expected(3, 2, [](uint32_t x, uint32_t y) { return Diagonal(2 + 2 * x, 1 + 2 * y); }));
}

TEST(alphamasksWriter, AnAnimationUsesFrameZeroAtItsDrawPosition)
{
    CAnimImageAssetDescV3 desc(AssetTypeAnimatedImage3, IdString("anim"), IdString("p"));
    ASSERT_TRUE(desc.LoadAnimationData(test::XmlText(
        "<AnimationData><image_size width=\"8\" height=\"4\"/><initial_frame_size width=\"6\" "
        "height=\"5\"/><frames width=\"4\" height=\"4\"><frame x=\"4\" y=\"0\" draw_x=\"1\" "
        "draw_y=\"1\"/><frame x=\"0\" y=\"0\"/></frames><sequence type=\"loop\"><frame number=\"0\" "
        "delay=\"10\"/></sequence></AnimationData>")));
    desc.Validate({});
    SAlphaMask mask;
    // The picture is opaque throughout, so transparent pixels can only come from the space around
    // the drawn frame.
    ASSERT_TRUE(BuildAlphaMask(desc, MakePicture(8, 4, [](uint32_t, uint32_t) { return true; }), mask));
    EXPECT_EQ(mask.m_Width, 6u);
    EXPECT_EQ(mask.m_Height, 5u);
    // The mask has the initial frame size of 6 x 5. The 4 x 4 frame drawn at (1, 1) covers columns
    // and rows 1 to 4, leaving row 0 and columns 0 and 5 transparent.
    EXPECT_EQ(mask.m_Opaque,
              Expected(6, 5, [](uint32_t x, uint32_t y) { return x >= 1 && x < 5 && y >= 1 && y < 5; }));
}

TEST(alphamasksWriter, APictureSmallerThanTheImageIsTransparentBeyondIt)
{
    const auto desc = MakeImage("<image_size width=\"4\" height=\"4\"/>");
    SAlphaMask mask;
    ASSERT_TRUE(BuildAlphaMask(*desc, MakePicture(2, 2, [](uint32_t, uint32_t) { return true; }), mask));
    // The mask keeps the described 4 x 4 size; pixels the 2 x 2 picture cannot supply count as
    // transparent.
    EXPECT_EQ(mask.m_Opaque, Expected(4, 4, [](uint32_t x, uint32_t y) { return x < 2 && y < 2; }));
    // A picture with no pixels at all is a failure, not a fully transparent mask.
    EXPECT_FALSE(BuildAlphaMask(*desc, CDecodedImage(), mask));
}

} // namespace
} // namespace vx::res
