/*
 * Checks CPngDecoder against PNG data that test::WritePng encodes from generated rows, or that is
 * put together byte by byte. Valid pictures of several colour types are compared with the BGRA
 * output of libpng's simplified reader, or with bytes worked out by hand. The failing inputs are
 * truncated data, 16-bit colour, oversized dimensions and a chunk with a huge stated length. Where
 * a header is patched its checksum is computed again, so that the refusal comes from the values
 * and not from a bad CRC.
 */
#include "vx/imagelib/PngDecoder.h"
#include "support/HeapWatch.h"
#include "support/ImageWriters.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

namespace vx::imagelib
{
namespace
{

using test::Bytes;
using test::SPngPicture;

Bytes OracleBgra(const Bytes& file, uint32_t& width, uint32_t& height)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
    // The format must be set between the two calls: begin_read fills in the file's own format, and
    // PNG_IMAGE_SIZE and finish_read both work from the one set here. A row stride of 0 below
    // means tightly packed rows.
    image.format = PNG_FORMAT_BGRA;
    Bytes out(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.data(), 0, nullptr));
    width = image.width;
    height = image.height;
    png_image_free(&image);
    return out;
}

Bytes Pixels(const CDecodedImage& image)
{
    return Bytes(image.GetPixels(), image.GetPixels() + image.GetFrameSize() * image.GetFrameCount());
}

SPngPicture MakePicture(uint32_t width, uint32_t height, int colorType, int channels)
{
    SPngPicture picture;
    picture.m_Width = width;
    picture.m_Height = height;
    picture.m_ColorType = colorType;
    // The last argument differs by colour type, so the types don't all share one set of arguments.
    // `channels` is really bytes per pixel: the 16-bit colour test passes twice the channel count.
    picture.m_Rows = test::MakePattern(width, height, channels, uint32_t(colorType) + 7);
    return picture;
}

struct SOracleCase
{
    const char* m_Name;
    int m_ColorType;
    int m_Channels;
};

void PrintTo(const SOracleCase& c, std::ostream* out)
{
    *out << c.m_Name;
}

class imagelibPngOracle : public testing::TestWithParam<SOracleCase>
{
};

TEST_P(imagelibPngOracle, DecodesLikeTheLibrarysSimplifiedReader)
{
    const SOracleCase& c = GetParam();
    SPngPicture picture = MakePicture(37, 21, c.m_ColorType, c.m_Channels);
    if (c.m_ColorType == PNG_COLOR_TYPE_PALETTE)
    {
        // Pattern bytes serve as palette indices and may take any value, so all 256 entries are
        // filled. The blue value wraps: entry 40 gets 280 - 256 = 24.
        for (int i = 0; i < 256; ++i)
            picture.m_Palette.insert(picture.m_Palette.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
        // Only the first 100 entries get an alpha, from 0 to 198. PNG treats entries beyond the
        // transparency table as opaque, so both cases are covered.
        for (int i = 0; i < 100; ++i)
            picture.m_Transparency.push_back(uint8_t(i * 2));
    }
    const Bytes file = test::WritePng(picture);
    uint32_t width = 0;
    uint32_t height = 0;
    const Bytes expected = OracleBgra(file, width, height);

    CPngDecoder decoder;
    CDecodedImage image;
    ASSERT_TRUE(decoder.Decode(file, image));
    EXPECT_EQ(image.GetWidth(), width);
    EXPECT_EQ(image.GetHeight(), height);
    EXPECT_EQ(image.GetFrameCount(), 1u);
    EXPECT_EQ(Pixels(image), expected);
}

INSTANTIATE_TEST_SUITE_P(ColourTypes, imagelibPngOracle,
                         testing::Values(SOracleCase{"rgb", PNG_COLOR_TYPE_RGB, 3},
                                         SOracleCase{"rgba", PNG_COLOR_TYPE_RGBA, 4},
                                         SOracleCase{"gray", PNG_COLOR_TYPE_GRAY, 1},
                                         SOracleCase{"grayAlpha", PNG_COLOR_TYPE_GRAY_ALPHA, 2},
                                         SOracleCase{"paletteWithTransparency", PNG_COLOR_TYPE_PALETTE, 1}),
                         [](const auto& info) { return std::string(info.param.m_Name); });

TEST(imagelibPngDecoder, PaletteTransparencyBecomesAlpha)
{
    SPngPicture picture = MakePicture(2, 1, PNG_COLOR_TYPE_PALETTE, 1);
    picture.m_Palette = {10, 20, 30, 40, 50, 60};
    picture.m_Transparency = {0x80};
    picture.m_Rows = {0, 1};
    CPngDecoder decoder;
    CDecodedImage image;
    ASSERT_TRUE(decoder.Decode(test::WritePng(picture), image));
    // Index 0 is RGB 10, 20, 30 with alpha 0x80 and comes out as 30, 20, 10, 0x80. Index 1 has no
    // transparency entry, so its alpha is 255.
    EXPECT_EQ(Pixels(image), (Bytes{30, 20, 10, 0x80, 60, 50, 40, 255}));
}

TEST(imagelibPngDecoder, InterlacedDecodesLikeNonInterlaced)
{
    SPngPicture picture = MakePicture(19, 13, PNG_COLOR_TYPE_RGBA, 4);
    CPngDecoder decoder;
    CDecodedImage plain;
    CDecodedImage interlaced;
    ASSERT_TRUE(decoder.Decode(test::WritePng(picture), plain));
    // Only the interlace flag changes between the two files, so any difference in the pixels comes
    // from putting the passes back together.
    picture.m_Interlaced = true;
    ASSERT_TRUE(decoder.Decode(test::WritePng(picture), interlaced));
    EXPECT_EQ(Pixels(interlaced), Pixels(plain));
}

TEST(imagelibPngDecoder, SixteenBitGrayIsScaledToEightBits)
{
    SPngPicture picture = MakePicture(2, 1, PNG_COLOR_TYPE_GRAY, 1);
    picture.m_BitDepth = 16;
    // PNG stores 16-bit samples with the high byte first, so these are 0x1234 and 0xFFFF. They
    // become 0x12 and 0xFF, each repeated for blue, green and red.
    picture.m_Rows = {0x12, 0x34, 0xFF, 0xFF};
    CPngDecoder decoder;
    CDecodedImage image;
    ASSERT_TRUE(decoder.Decode(test::WritePng(picture), image));
    EXPECT_EQ(Pixels(image), (Bytes{0x12, 0x12, 0x12, 255, 0xFF, 0xFF, 0xFF, 255}));
}

TEST(imagelibPngDecoder, SixteenBitColourIsRefused)
{
    for (const auto& [type, channels] : {std::pair{PNG_COLOR_TYPE_RGB, 3}, {PNG_COLOR_TYPE_RGBA, 4}})
    {
        SPngPicture picture = MakePicture(2, 2, type, channels * 2);
        picture.m_BitDepth = 16;
        CPngDecoder decoder;
        CDecodedImage image;
        uint32_t width = 0;
        uint32_t height = 0;
        const Bytes file = test::WritePng(picture);
        // The header by itself is acceptable, so ReadInfo succeeds; the refusal belongs to Decode.
        // A successful ReadInfo is therefore no promise that the pixels can be decoded.
        EXPECT_TRUE(decoder.ReadInfo(file, width, height));
        EXPECT_FALSE(decoder.Decode(file, image));
        EXPECT_EQ(image.GetPixels(), nullptr);
    }
}

TEST(imagelibPngDecoder, TruncatedOrOversizedDataFails)
{
    Bytes file = test::WritePng(MakePicture(16, 16, PNG_COLOR_TYPE_RGB, 3));
    CPngDecoder decoder;
    CDecodedImage image;
    // The closing IEND chunk takes 12 bytes, so dropping 30 cuts into what comes before it. The 20
    // bytes of the next case end right after the width: 8 of signature, 4 of length, 4 of type and
    // 4 of width.
    EXPECT_FALSE(decoder.Decode(std::span(file).first(file.size() - 30), image));
    EXPECT_FALSE(decoder.Decode(std::span(file).first(20), image));

    // 70000 × 70000 in a header chunk with a valid checksum: refused before any pixel memory is taken.
    for (const size_t offset : {16, 20})
    {
        // Offset 16 holds the width and offset 20 the height, both big-endian: 0x00011170 = 70000.
        file[offset] = 0x00;
        file[offset + 1] = 0x01;
        file[offset + 2] = 0x11;
        file[offset + 3] = 0x70;
    }
    // A chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes from offset 12.
    // It is stored high byte first at offsets 29 to 32.
    const uint32_t crc = uint32_t(crc32(0, file.data() + 12, 17));
    for (int i = 0; i < 4; ++i)
        file[29 + i] = uint8_t(crc >> (24 - 8 * i));
    uint32_t width = 0;
    uint32_t height = 0;
    EXPECT_FALSE(decoder.ReadInfo(file, width, height));
    EXPECT_FALSE(decoder.Decode(file, image));
}

void PutU32Be(Bytes& out, uint32_t value)
{
    // Pushes the highest byte first, as PNG wants it: 0x74000000 becomes 74 00 00 00.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

// 42 bytes: the signature, a valid header of a 16 × 16 RGBA picture, then the start of an sPLT chunk whose
// stated length is 0x74000000.
Bytes HugeSuggestedPaletteChunk()
{
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutU32Be(file, 13);
    const size_t typeAt = file.size();
    for (const char c : {'I', 'H', 'D', 'R'})
        file.push_back(uint8_t(c));
    PutU32Be(file, 16);
    PutU32Be(file, 16);
    file.insert(file.end(), {8, PNG_COLOR_TYPE_RGBA, 0, 0, 0});
    PutU32Be(file, uint32_t(crc32(0, file.data() + typeAt, uInt(file.size() - typeAt))));
    PutU32Be(file, 0x74000000);
    // The chunk type is followed by a single data byte, and there the file ends, far short of the
    // stated length.
    for (const char c : {'s', 'P', 'L', 'T', '\0'})
        file.push_back(uint8_t(c));
    return file;
}

// libpng takes such a length for a warning and allocates it; the read must end there instead.
TEST(imagelibPngDecoder, AChunkClaimingGigabytesIsRefusedWithinAFewMiB)
{
    if (!test::CHeapWatch::IsAvailable())
        GTEST_SKIP() << "heap use is read from the sanitizer runtime's allocation hooks";
    const Bytes file = HugeSuggestedPaletteChunk();
    ASSERT_EQ(file.size(), 42u);
    CPngDecoder decoder;
    CDecodedImage image;
    uint32_t width = 0;
    uint32_t height = 0;
    // Created right before the two reads it is meant to measure, after the input has been built.
    // The stated chunk length is about 1.8 GiB, so honouring it even once would break the limit
    // below.
    const test::CHeapWatch heap;
    EXPECT_FALSE(decoder.ReadInfo(file, width, height));
    EXPECT_FALSE(decoder.Decode(file, image));
    EXPECT_LT(heap.PeakBytes(), test::kFewMiB);
}

TEST(imagelibPngDecoder, ReadInfoAnswersTheHeaderSize)
{
    CPngDecoder decoder;
    uint32_t width = 0;
    uint32_t height = 0;
    ASSERT_TRUE(decoder.ReadInfo(test::WritePng(MakePicture(33, 7, PNG_COLOR_TYPE_GRAY, 1)), width, height));
    EXPECT_EQ(width, 33u);
    EXPECT_EQ(height, 7u);
}

} // namespace
} // namespace vx::imagelib
