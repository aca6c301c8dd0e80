/*
 * Writes GIF files from SGifPicture descriptions and checks the frames that CGifDecoder composes
 * from them. MakePicture and MakeFrame build a screen and solid rectangles whose colours follow
 * from their index, so Pixel and Bgra can compare a decoded pixel with the index that should be
 * visible there. The tests cover delays, accumulation over the background, transparency,
 * interlacing, indexes outside the map, broken files and the size limit.
 */
#include "vx/imagelib/GifDecoder.h"
#include "support/ImageWriters.h"

#include <gtest/gtest.h>

namespace vx::imagelib
{
namespace
{

using test::Bytes;
using test::SGifControl;
using test::SGifFrame;
using test::SGifPicture;

// Index i has colour (i, 2i, 3i) as red, green, blue.
std::vector<uint8_t> MakeMap(int count)
{
    // Three different multiples make a swap of red and blue visible. The 16 entries of MakePicture
    // end at (15, 30, 45), well inside a byte.
    std::vector<uint8_t> map;
    for (int i = 0; i < count; ++i)
        map.insert(map.end(), {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i)});
    return map;
}

SGifFrame MakeFrame(int left, int top, int width, int height, uint8_t index)
{
    SGifFrame frame;
    frame.m_Left = left;
    frame.m_Top = top;
    frame.m_Width = width;
    frame.m_Height = height;
    // The frame is one solid colour. Tests that need a pattern overwrite m_Pixels afterwards.
    frame.m_Pixels.assign(size_t(width) * height, index);
    return frame;
}

SGifPicture MakePicture(int width, int height, int background = 0)
{
    SGifPicture picture;
    picture.m_Width = width;
    picture.m_Height = height;
    picture.m_Background = background;
    picture.m_GlobalMap = MakeMap(16);
    return picture;
}

Bytes Pixel(const CDecodedImage& image, uint32_t frame, uint32_t x, uint32_t y)
{
    // Frames lie one after another. In a 4 × 3 image a frame has 48 bytes, so frame 2, x 3, y 2
    // starts at 2 × 48 + (2 × 4 + 3) × 4 = 140.
    const uint8_t* p =
        image.GetPixels() + image.GetFrameSize() * frame + (size_t(y) * image.GetWidth() + x) * 4;
    return Bytes(p, p + 4);
}

Bytes Bgra(int index, uint8_t alpha = 255)
{
    // The map entry in reverse order: index 4 is stored as red 4, green 8, blue 12 and comes out
    // as 12, 8, 4.
    return {uint8_t(3 * index), uint8_t(2 * index), uint8_t(index), alpha};
}

TEST(imagelibGifDecoder, EveryImageIsAFrameWithItsDelay)
{
    SGifPicture picture = MakePicture(4, 3);
    for (int i = 0; i < 3; ++i)
    {
        SGifFrame frame = MakeFrame(0, 0, 4, 3, uint8_t(i + 1));
        // GIF counts delays in hundredths of a second and the image reports milliseconds, so 5, 10
        // and 15 become 50, 100 and 150.
        frame.m_Control = SGifControl{0, uint16_t(5 * (i + 1)), 0};
        picture.m_Frames.push_back(frame);
    }
    CGifDecoder decoder;
    CDecodedImage image;
    ASSERT_TRUE(decoder.Decode(test::WriteGif(picture), image));
    EXPECT_EQ(image.GetFrameCount(), 3u);
    EXPECT_EQ(image.GetFrameSize() * image.GetFrameCount(), 3u * 4 * 3 * 4);
    EXPECT_EQ(image.GetFrameDelays(), (std::vector<int>{50, 100, 150}));
    for (uint32_t f = 0; f < 3; ++f)
        EXPECT_EQ(Pixel(image, f, 3, 2), Bgra(int(f) + 1));
}

// The second frame covers only the lower right quarter, so the upper left must still show the
// first frame, and the untouched corners show background index 5. Neither frame has a control
// block, hence no delays are reported.
TEST(imagelibGifDecoder, FramesAccumulateOverTheBackground)
{
    SGifPicture picture = MakePicture(4, 4, 5);
    picture.m_Frames.push_back(MakeFrame(0, 0, 2, 2, 1));
    picture.m_Frames.push_back(MakeFrame(2, 2, 2, 2, 2));
    CGifDecoder decoder;
    CDecodedImage image;
    ASSERT_TRUE(decoder.Decode(test::WriteGif(picture), image));
    ASSERT_EQ(image.GetFrameCount(), 2u);
    EXPECT_EQ(Pixel(image, 0, 0, 0), Bgra(1));
    EXPECT_EQ(Pixel(image, 0, 3, 3), Bgra(5));
    EXPECT_EQ(Pixel(image, 1, 0, 0), Bgra(1));
    EXPECT_EQ(Pixel(image, 1, 3, 3), Bgra(2));
    EXPECT_EQ(Pixel(image, 1, 3, 0), Bgra(5));
    EXPECT_TRUE(image.GetFrameDelays().empty());
}

// Both cases name index 3 as transparent, and only the flag bit differs. With the flag set the
// pixel keeps its colour and gets alpha 0; without it the index is ignored. Index 4 beside it
// stays opaque in both.
TEST(imagelibGifDecoder, TransparencyFollowsTheLatestControlFlag)
{
    struct SCase
    {
        uint8_t m_Flags;
        uint8_t m_Alpha;
    };
    for (const SCase c : {SCase{1, 0}, SCase{0, 255}})
    {
        SGifPicture picture = MakePicture(2, 1);
        SGifFrame frame = MakeFrame(0, 0, 2, 1, 3);
        frame.m_Pixels[1] = 4;
        frame.m_Control = SGifControl{c.m_Flags, 0, 3};
        picture.m_Frames.push_back(frame);
        CGifDecoder decoder;
        CDecodedImage image;
        ASSERT_TRUE(decoder.Decode(test::WriteGif(picture), image));
        EXPECT_EQ(Pixel(image, 0, 0, 0), Bgra(3, c.m_Alpha));
        EXPECT_EQ(Pixel(image, 0, 1, 0), Bgra(4));
    }
}

// Interlaced rows are stored in four passes: 0 and 8, then 4, then 2 and 6, then the odd rows. Ten
// rows reach all four, and as each row has its own index, a misplaced one shows up.
TEST(imagelibGifDecoder, InterlacedRowsLandInPlace)
{
    SGifPicture picture = MakePicture(1, 10);
    SGifFrame frame = MakeFrame(0, 0, 1, 10, 0);
    for (int y = 0; y < 10; ++y)
        frame.m_Pixels[size_t(y)] = uint8_t(y);
    frame.m_Interlaced = true;
    picture.m_Frames.push_back(frame);
    CGifDecoder decoder;
    CDecodedImage image;
    ASSERT_TRUE(decoder.Decode(test::WriteGif(picture), image));
    for (uint32_t y = 0; y < 10; ++y)
        EXPECT_EQ(Pixel(image, 0, 0, y), Bgra(int(y))) << y;
}

TEST(imagelibGifDecoder, IndexesOutsideTheColourMapAreTransparentBlack)
{
    // giflib writes codes of at least 2 bits, so a 2-colour map can carry the indexes 2 and 3.
    SGifPicture picture = MakePicture(3, 1, 200);
    picture.m_GlobalMap = MakeMap(2);
    SGifFrame frame = MakeFrame(0, 0, 2, 1, 1);
    // The frame is two pixels wide on a screen of three, so the third pixel is left to the
    // background index.
    frame.m_Pixels = {1, 3};
    picture.m_Frames.push_back(frame);
    CGifDecoder decoder;
    CDecodedImage image;
    ASSERT_TRUE(decoder.Decode(test::WriteGif(picture), image));
    EXPECT_EQ(Pixel(image, 0, 0, 0), Bgra(1));
    EXPECT_EQ(Pixel(image, 0, 1, 0), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Pixel(image, 0, 2, 0), (Bytes{0, 0, 0, 0})); // background 200
}

TEST(imagelibGifDecoder, BrokenFilesFail)
{
    SGifPicture outside = MakePicture(4, 4);
    // Left 3 plus width 2 ends at column 5 of a screen that is 4 wide.
    outside.m_Frames.push_back(MakeFrame(3, 0, 2, 2, 1));
    SGifPicture noMap = MakePicture(4, 4);
    noMap.m_GlobalMap.clear();
    noMap.m_Frames.push_back(MakeFrame(0, 0, 4, 4, 1));
    SGifPicture noImage = MakePicture(4, 4);
    SGifPicture good = MakePicture(8, 8);
    good.m_Frames.push_back(MakeFrame(0, 0, 8, 8, 1));
    const Bytes goodFile = test::WriteGif(good);

    // The last two entries cut the good file: one loses its final six bytes, the other ends inside
    // the six-byte signature.
    const Bytes cases[] = {test::WriteGif(outside), test::WriteGif(noMap), test::WriteGif(noImage),
                           Bytes(goodFile.begin(), goodFile.end() - 6),
                           Bytes(goodFile.begin(), goodFile.begin() + 5)};
    for (const Bytes& file : cases)
    {
        CGifDecoder decoder;
        CDecodedImage image;
        EXPECT_FALSE(decoder.Decode(file, image));
        EXPECT_EQ(image.GetPixels(), nullptr);
    }
}

TEST(imagelibGifDecoder, AScreenTooLargeForOneFrameIsRefusedBeforeAllocation)
{
    // One 16384 × 16384 frame is exactly 1 GiB: the screen matrix beside it passes the cap.
    SGifPicture picture = MakePicture(16384, 16384);
    // The frame is a single pixel, so the refusal must come from the screen size. The file itself
    // stays small.
    picture.m_Frames.push_back(MakeFrame(0, 0, 1, 1, 1));
    CGifDecoder decoder;
    CDecodedImage image;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(decoder.Decode(test::WriteGif(picture), image));
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("Image is too large: 16384 x 16384, 1 frames"), std::string::npos) << output;
}

TEST(imagelibGifDecoder, ReadInfoAnswersTheScreenSize)
{
    SGifPicture picture = MakePicture(21, 9);
    // The frame is smaller than the screen and offset from its corner, so an answer taken from the
    // frame would be 2 × 2.
    picture.m_Frames.push_back(MakeFrame(1, 1, 2, 2, 1));
    CGifDecoder decoder;
    uint32_t width = 0;
    uint32_t height = 0;
    ASSERT_TRUE(decoder.ReadInfo(test::WriteGif(picture), width, height));
    EXPECT_EQ(width, 21u);
    EXPECT_EQ(height, 9u);
}

} // namespace
} // namespace vx::imagelib
