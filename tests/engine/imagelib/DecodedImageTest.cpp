/*
 * Checks the size limit and the frame storage of CDecodedImage. IsImageSizeAllowed is tried on
 * both sides of the 1 GiB limit, Allocate must log a refused size and leave the image empty, and
 * AppendFrame must grow an allocated image without losing its first frame.
 */
#include "vx/imagelib/DecodedImage.h"

#include <gtest/gtest.h>

namespace vx::imagelib
{
namespace
{

TEST(imagelibDecodedImage, SizeCapsCountEveryFrameAndTheWorkMemory)
{
    struct SCase
    {
        uint32_t m_Width;
        uint32_t m_Height;
        uint32_t m_Frames;
        uint64_t m_Extra;
        bool m_Allowed;
    };
    // Pixels take four bytes, so 16384 × 16384 × 4 is exactly 1 GiB, and so are four frames of
    // 8192 × 8192. The extra work memory is added to that sum.
    const SCase cases[] = {
        {16384, 16384, 1, 0, true},  // exactly 1 GiB
        {16384, 16384, 1, 1, false}, // one byte of work memory more
        {16385, 1, 1, 0, false},     // a side above the cap
        {1, 16385, 1, 0, false},
        {70000, 70000, 1, 0, false}, // would wrap in 32 bits
        {8192, 8192, 4, 0, true},
        {8192, 8192, 4, 8192 * 8192, false}, // a GIF screen matrix beside four frames
        {8192, 8192, 5, 0, false},
        {1, 1, 0xFFFFFFFF, 0, false}, // a frame count that wraps 32-bit products
        {0, 0, 0, 0, true},
    };
    for (const SCase& c : cases)
    {
        // Captured only to keep the messages of refused sizes out of the test output; the text is
        // dropped.
        testing::internal::CaptureStderr();
        EXPECT_EQ(IsImageSizeAllowed(c.m_Width, c.m_Height, c.m_Frames, c.m_Extra), c.m_Allowed)
            << c.m_Width << " x " << c.m_Height << " x " << c.m_Frames;
        testing::internal::GetCapturedStderr();
    }
}

TEST(imagelibDecodedImage, RefusalIsLoggedWithTheSize)
{
    testing::internal::CaptureStderr();
    CDecodedImage image;
    EXPECT_FALSE(image.Allocate(70000, 70000, 1));
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("Image is too large: 70000 x 70000, 1 frames"), std::string::npos) << output;
    EXPECT_EQ(image.GetPixels(), nullptr);
    EXPECT_EQ(image.GetWidth(), 0u);
}

TEST(imagelibDecodedImage, AppendedFramesKeepEarlierOnes)
{
    CDecodedImage image;
    ASSERT_TRUE(image.Allocate(2, 1, 1));
    image.GetPixels()[0] = 42;
    uint8_t* second = image.AppendFrame(0);
    ASSERT_NE(second, nullptr);
    // A 2 × 1 frame has 8 bytes, so the second starts right behind it. GetPixels() is asked again
    // after the append, so the test does not rely on the storage staying at its old address.
    EXPECT_EQ(second, image.GetPixels() + 8);
    EXPECT_EQ(image.GetFrameCount(), 2u);
    EXPECT_EQ(image.GetPixels()[0], 42);
}

} // namespace
} // namespace vx::imagelib
