/*
 * Checks CJpegDecoder against JPEG data encoded on the spot from generated patterns. MakePicture
 * describes a picture, test::WriteJpeg encodes it, and the decoder's pixels are compared with what
 * TurboJPEG makes of the same bytes. Other tests cut or patch the encoded bytes and look at the
 * result and at the text left on stderr. CaptureStderr and GetCapturedStderr must come in pairs,
 * since gtest allows one stderr capture at a time.
 */
#include "vx/imagelib/JpegDecoder.h"
#include "support/ImageWriters.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

namespace vx::imagelib
{
namespace
{

using test::Bytes;
using test::SJpegPicture;

SJpegPicture MakePicture(uint32_t width, uint32_t height, int components, bool subsampled)
{
    SJpegPicture picture;
    picture.m_Width = width;
    picture.m_Height = height;
    picture.m_Components = components;
    picture.m_Subsampled = subsampled;
    picture.m_Pixels = test::MakePattern(width, height, components, 3);
    return picture;
}

Bytes OracleBgra(const Bytes& file, int width, int height)
{
    tjhandle handle = tjInitDecompress();
    Bytes out(size_t(width) * height * 4);
    // A pitch of 0 tells TurboJPEG that rows are packed without padding, width * 4 bytes each,
    // which matches the size of `out`. EXPECT_EQ is used because the ASSERT macros return without
    // a value and so don't compile in a function that returns Bytes.
    EXPECT_EQ(tjDecompress2(handle, file.data(), file.size(), out.data(), width, 0, height, TJPF_BGRA, 0), 0);
    tjDestroy(handle);
    return out;
}

Bytes Pixels(const CDecodedImage& image)
{
    return Bytes(image.GetPixels(), image.GetPixels() + image.GetFrameSize());
}

struct SOracleCase
{
    const char* m_Name;
    int m_Components;
    bool m_Subsampled;
};

void PrintTo(const SOracleCase& c, std::ostream* out)
{
    *out << c.m_Name;
}

class imagelibJpegOracle : public testing::TestWithParam<SOracleCase>
{
};

TEST_P(imagelibJpegOracle, DecodesLikeTurboJpegToBgra)
{
    const SOracleCase& c = GetParam();
    // Odd sizes exercise the partial blocks at the right and bottom edges.
    const Bytes file = test::WriteJpeg(MakePicture(45, 29, c.m_Components, c.m_Subsampled));
    CJpegDecoder decoder;
    CDecodedImage image;
    ASSERT_TRUE(decoder.Decode(file, image));
    ASSERT_EQ(image.GetWidth(), 45u);
    ASSERT_EQ(image.GetHeight(), 29u);
    EXPECT_EQ(image.GetFrameCount(), 1u);
    // Compares every byte, alpha included: 45 * 29 * 4 = 5220 bytes. A decoder that padded its
    // rows would fail here too.
    EXPECT_EQ(Pixels(image), OracleBgra(file, 45, 29));
}

INSTANTIATE_TEST_SUITE_P(Samplings, imagelibJpegOracle,
                         testing::Values(SOracleCase{"colour420", 3, true},
                                         SOracleCase{"colour444", 3, false}, SOracleCase{"gray", 1, false}),
                         [](const auto& info) { return std::string(info.param.m_Name); });

TEST(imagelibJpegDecoder, AlphaIsOpaque)
{
    CJpegDecoder decoder;
    CDecodedImage image;
    ASSERT_TRUE(decoder.Decode(test::WriteJpeg(MakePicture(9, 5, 3, true)), image));
    // Alpha is the fourth byte of each BGRA pixel, so the loop visits bytes 3, 7, 11 and so on up
    // to 179 of the 9 * 5 * 4 = 180.
    for (size_t i = 3; i < image.GetFrameSize(); i += 4)
        ASSERT_EQ(image.GetPixels()[i], 255);
}

TEST(imagelibJpegDecoder, CmykIsRefused)
{
    CJpegDecoder decoder;
    CDecodedImage image;
    testing::internal::CaptureStderr();
    // Four components make the file CMYK. The refusal must also leave the image without pixels, so
    // a caller can't pick up a half-made result.
    EXPECT_FALSE(decoder.Decode(test::WriteJpeg(MakePicture(8, 8, 4, false)), image));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(image.GetPixels(), nullptr);
}

TEST(imagelibJpegDecoder, TruncatedDataDecodesWithTheWarning)
{
    const Bytes file = test::WriteJpeg(MakePicture(64, 64, 3, true));
    CJpegDecoder decoder;
    CDecodedImage image;
    testing::internal::CaptureStderr();
    // Half the file still holds the headers, so the size is known. The decode counts as a success,
    // and the only sign of the missing data is the warning.
    const bool decoded = decoder.Decode(std::span(file).first(file.size() / 2), image);
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(decoded);
    EXPECT_EQ(image.GetWidth(), 64u);
    EXPECT_NE(output.find("Premature end of JPEG file"), std::string::npos) << output;
}

TEST(imagelibJpegDecoder, EmptyOrHeaderlessDataFails)
{
    const Bytes file = test::WriteJpeg(MakePicture(8, 8, 3, true));
    CJpegDecoder decoder;
    CDecodedImage image;
    uint32_t width = 0;
    uint32_t height = 0;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(decoder.Decode(std::span<const uint8_t>(), image));
    EXPECT_FALSE(decoder.ReadInfo(std::span(file).first(3), width, height));
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("Empty input file"), std::string::npos) << output;
}

TEST(imagelibJpegDecoder, OversizedFramesAreRefusedBeforeDecoding)
{
    Bytes file = test::WriteJpeg(MakePicture(8, 8, 3, true));
    // The baseline frame header: FF C0, length, precision, height, width (big-endian).
    size_t sof = 2;
    while (!(file[sof] == 0xFF && file[sof + 1] == 0xC0))
        ++sof;
    // Counted from the marker, the height sits in bytes 5 and 6 and the width in bytes 7 and 8.
    // High byte 0x80 and low byte 0x00 give 0x8000 = 32768 for both, while the compressed data
    // still belongs to an 8 x 8 picture.
    file[sof + 5] = file[sof + 7] = 0x80;
    file[sof + 6] = file[sof + 8] = 0x00;
    CJpegDecoder decoder;
    CDecodedImage image;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(decoder.Decode(file, image));
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("Image is too large: 32768 x 32768, 1 frames"), std::string::npos) << output;
}

TEST(imagelibJpegDecoder, ReadInfoAnswersTheOutputSize)
{
    CJpegDecoder decoder;
    uint32_t width = 0;
    uint32_t height = 0;
    // More than one 4096-byte input step.
    ASSERT_TRUE(decoder.ReadInfo(test::WriteJpeg(MakePicture(300, 200, 3, true)), width, height));
    EXPECT_EQ(width, 300u);
    EXPECT_EQ(height, 200u);
}

} // namespace
} // namespace vx::imagelib
