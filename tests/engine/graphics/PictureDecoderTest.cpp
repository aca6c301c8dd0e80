/*
 * Checks the decoder that queues encoded pictures under a surface and hands each decoded image
 * over once. Every test runs with the pool's workers started and again without them, and must see
 * the same results either way. Each picture is filled with its own shade, so a decoded pixel tells
 * which queued picture it came from.
 */
#include "vx/graphics/PictureDecoder.h"

#include "support/ImageWriters.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <vector>

namespace vx::graphics
{
namespace
{

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kWidth = 4;
constexpr uint32_t kHeight = 2;
// Also the length of the key array, so keys run from 0 to 11.
constexpr int kPictures = 12;

// The decoder only uses surfaces as keys: distinct addresses that are never followed.
const CSurface* Key(int n)
{
    static const char s_Keys[kPictures] = {};
    return reinterpret_cast<const CSurface*>(&s_Keys[n]);
}

// Opaque grey pixels of the picture's own shade.
Bytes PicturePng(int n)
{
    test::SPngPicture picture;
    picture.m_Width = kWidth;
    picture.m_Height = kHeight;
    picture.m_ColorType = PNG_COLOR_TYPE_RGBA;
    // Eight pixels of four bytes: picture 5 is 5, 5, 5, 255 repeated. With equal colour channels,
    // byte 0 gives the picture number whatever the channel order.
    for (uint32_t i = 0; i < kWidth * kHeight; ++i)
        picture.m_Rows.insert(picture.m_Rows.end(), {uint8_t(n), uint8_t(n), uint8_t(n), 255});
    return test::WritePng(picture);
}

const CPathString s_PngName(u"picture.png");

class PictureDecoder : public ::testing::TestWithParam<bool>
{
protected:
    // Workers started or not: without them, each picture is decoded by its Take.
    void SetUp() override
    {
        if (GetParam())
        {
            ASSERT_TRUE(m_Pool.Start());
        }
    }
    void QueueAll()
    {
        for (int n = 0; n < kPictures; ++n)
            m_Decoder.Queue(Key(n), s_PngName, PicturePng(n));
    }

    // The decoder refers to the pool, so the pool is declared first and outlives it.
    mt::CThreadPool m_Pool{3};
    CPictureDecoder m_Decoder{m_Pool};
};

// Pictures are taken in the reverse of the order they were queued in, so a Take has to find its
// own entry and cannot rely on the front of the queue. A second Take fails because the first one
// removed the entry.
TEST_P(PictureDecoder, EverySurfaceTakesItsOwnPictureOnce)
{
    QueueAll();
    for (int n = kPictures - 1; n >= 0; --n)
    {
        EXPECT_TRUE(m_Decoder.IsQueued(Key(n)));
        imagelib::CDecodedImage decoded;
        ASSERT_TRUE(m_Decoder.Take(Key(n), decoded)) << n;
        ASSERT_EQ(decoded.GetWidth(), kWidth);
        ASSERT_EQ(decoded.GetHeight(), kHeight);
        EXPECT_EQ(decoded.GetPixels()[0], uint8_t(n));
        EXPECT_EQ(decoded.GetPixels()[decoded.GetFrameSize() - 1], 255);
        EXPECT_FALSE(m_Decoder.IsQueued(Key(n)));
        EXPECT_FALSE(m_Decoder.Take(Key(n), decoded));
    }
}

// The second Queue for a surface that is still waiting changes nothing: shade 10 comes out, not
// 20.
TEST_P(PictureDecoder, AQueuedSurfaceKeepsItsFirstPicture)
{
    m_Decoder.Queue(Key(0), s_PngName, PicturePng(10));
    m_Decoder.Queue(Key(0), s_PngName, PicturePng(20));
    imagelib::CDecodedImage decoded;
    ASSERT_TRUE(m_Decoder.Take(Key(0), decoded));
    EXPECT_EQ(decoded.GetPixels()[0], 10);
}

// Take returns false for a failed decode as it does for an unknown surface. The failed entry is
// still removed, and its neighbour is not affected.
TEST_P(PictureDecoder, ADamagedPictureIsTakenAsFailed)
{
    Bytes damaged = PicturePng(1);
    damaged.resize(damaged.size() / 2);
    m_Decoder.Queue(Key(0), s_PngName, damaged);
    m_Decoder.Queue(Key(1), s_PngName, PicturePng(1));
    imagelib::CDecodedImage decoded;
    EXPECT_FALSE(m_Decoder.Take(Key(0), decoded));
    EXPECT_FALSE(m_Decoder.IsQueued(Key(0)));
    EXPECT_TRUE(m_Decoder.Take(Key(1), decoded));
}

// Forgetting the even keys must leave the six odd ones queued. The second decoder reuses the same
// keys on the same pool and is destroyed at the end of the scope with all twelve pictures untaken.
TEST_P(PictureDecoder, ForgottenAndUntakenPicturesAreDropped)
{
    QueueAll();
    for (int n = 0; n < kPictures; n += 2)
        m_Decoder.Forget(Key(n));
    for (int n = 0; n < kPictures; ++n)
        EXPECT_EQ(m_Decoder.IsQueued(Key(n)), n % 2 == 1) << n;
    // The rest goes with the decoder, running decodes included.
    CPictureDecoder other(m_Pool);
    for (int n = 0; n < kPictures; ++n)
        other.Queue(Key(n), s_PngName, PicturePng(n));
}

INSTANTIATE_TEST_SUITE_P(Workers, PictureDecoder, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "Started" : "NotStarted"; });

} // namespace
} // namespace vx::graphics
