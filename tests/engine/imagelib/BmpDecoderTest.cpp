/*
 * Builds small BMP files in memory, runs them through CBmpDecoder and compares the result with
 * hand-written bytes. Make fills a 2 × 2 SBmpPicture, test::WriteBmp turns it into a file, and the
 * decoder fills a CDecodedImage. DepthCases pairs stored layouts with the top-down BGRA bytes they
 * must give, and the parameterised test runs once for each pair. The other tests break a good file
 * and expect a logged refusal with no pixels, or ask for the size alone.
 */
#include "vx/imagelib/BmpDecoder.h"
#include "support/ImageWriters.h"

#include <gtest/gtest.h>

namespace vx::imagelib
{
namespace
{

using test::Bytes;
using test::SBmpPicture;

// The 2 × 2 picture every case stores, top row first, as blue, green, red.
constexpr uint8_t kA[3] = {10, 20, 30};
constexpr uint8_t kB[3] = {40, 50, 60};
constexpr uint8_t kC[3] = {70, 80, 90};
constexpr uint8_t kD[3] = {100, 110, 120};

// Builds the expected output in the decoder's order, top row first, with the same alpha in each
// pixel.
Bytes Bgra(std::initializer_list<const uint8_t*> colours, uint8_t alpha = 255)
{
    Bytes out;
    for (const uint8_t* c : colours)
        out.insert(out.end(), {c[0], c[1], c[2], alpha});
    return out;
}

Bytes Palette(std::initializer_list<const uint8_t*> colours, bool core = false)
{
    Bytes out;
    for (const uint8_t* c : colours)
    {
        // Blue, green, red, and a zero byte unless the entries are the core header's three bytes.
        const uint8_t entry[] = {c[0], c[1], c[2], 0};
        for (size_t i = 0; i < (core ? 3u : 4u); ++i)
            out.push_back(entry[i]);
    }
    return out;
}

// Rows are taken exactly as they lie in the file, so callers supply the row order and the padding
// to four bytes themselves. Width and height are 2 here; a case that needs another size changes
// the field afterwards.
SBmpPicture Make(uint16_t bits, Bytes rows, Bytes palette = {}, uint32_t headerSize = 40)
{
    SBmpPicture picture;
    picture.m_Width = 2;
    picture.m_Height = 2;
    picture.m_BitsPerPixel = bits;
    picture.m_HeaderSize = headerSize;
    picture.m_Palette = std::move(palette);
    picture.m_Rows = std::move(rows);
    return picture;
}

struct SDepthCase
{
    const char* m_Name;
    SBmpPicture m_Picture;
    Bytes m_Expected;
};

// googletest calls this when it prints the parameter, so a failure shows the case name instead of
// a dump of the struct.
void PrintTo(const SDepthCase& c, std::ostream* out)
{
    *out << c.m_Name;
}

// A positive height stores the bottom row first, so the rows begin with C and D while the expected
// bytes begin with A. At 24 bits a row has 2 × 3 = 6 bytes and two bytes of padding.
std::vector<SDepthCase> DepthCases()
{
    const Bytes abcd = Bgra({kA, kB, kC, kD});
    std::vector<SDepthCase> cases;
    cases.push_back(
        {"bits24", Make(24, {70, 80, 90, 100, 110, 120, 0, 0, 10, 20, 30, 40, 50, 60, 0, 0}), abcd});
    // A negative height means the rows are stored top first, so here the file order already equals
    // the expected order.
    SBmpPicture topDown = Make(24, {10, 20, 30, 40, 50, 60, 0, 0, 70, 80, 90, 100, 110, 120, 0, 0});
    topDown.m_Height = -2;
    cases.push_back({"bits24TopDown", topDown, abcd});
    cases.push_back({"bits32StoredAlphaZero",
                     Make(32, {70, 80, 90, 0, 100, 110, 120, 0, 10, 20, 30, 0, 40, 50, 60, 0}), abcd});
    // The fourth byte is stored as the complement of alpha: 255 - 0x40 = 0xBF. The case above is
    // the other end of the rule, where a stored 0 becomes an opaque 255.
    cases.push_back({"bits32AlphaIsInverted",
                     Make(32, {70, 80, 90, 0x40, 100, 110, 120, 0x40, 10, 20, 30, 0x40, 40, 50, 60, 0x40}),
                     Bgra({kA, kB, kC, kD}, 0xBF)});
    cases.push_back({"bits8", Make(8, {2, 3, 0, 0, 0, 1, 0, 0}, Palette({kA, kB, kC, kD})), abcd});
    // The left pixel is in the high four bits: 0x23 gives the indexes 2 and 3, the bottom row.
    cases.push_back({"bits4", Make(4, {0x23, 0, 0, 0, 0x01, 0, 0, 0}, Palette({kA, kB, kC, kD})), abcd});
    // The left pixel is the top bit: 0x80 starts with 1, 0, so the bottom row is B, A, and 0x40
    // starts with 0, 1, so the top row is A, B.
    cases.push_back(
        {"bits1", Make(1, {0x80, 0, 0, 0, 0x40, 0, 0, 0}, Palette({kA, kB})), Bgra({kA, kB, kB, kA})});
    cases.push_back(
        {"coreHeader", Make(8, {2, 3, 0, 0, 0, 1, 0, 0}, Palette({kA, kB, kC, kD}, true), 12), abcd});
    cases.push_back({"v4Header",
                     Make(24, {70, 80, 90, 100, 110, 120, 0, 0, 10, 20, 30, 40, 50, 60, 0, 0}, {}, 108),
                     abcd});
    cases.push_back({"v5Header",
                     Make(24, {70, 80, 90, 100, 110, 120, 0, 0, 10, 20, 30, 40, 50, 60, 0, 0}, {}, 124),
                     abcd});

    // 16 bits: blue, green, red, white at full intensity.
    const uint8_t blue[3] = {255, 0, 0};
    const uint8_t green[3] = {0, 255, 0};
    const uint8_t red[3] = {0, 0, 255};
    const uint8_t white[3] = {255, 255, 255};
    const Bytes primaries = Bgra({blue, green, red, white});
    // Words are little-endian and need no padding, as two of them fill four bytes. The bottom row
    // is 0x7C00 (red) and 0x7FFF (white), the top row 0x001F (blue) and 0x03E0 (green). A full
    // field of 31 must widen to 255, not to 248.
    cases.push_back({"bits16Rgb555", Make(16, {0x00, 0x7C, 0xFF, 0x7F, 0x1F, 0x00, 0xE0, 0x03}), primaries});
    SBmpPicture fields = Make(16, {0x00, 0xF8, 0xFF, 0xFF, 0x1F, 0x00, 0xE0, 0x07});
    fields.m_Compression = 3;
    // The masks give green six bits, so full green is 0x07E0 here and not 0x03E0. A decoder that
    // ignored them would read these words as 5-5-5.
    fields.m_Masks = {0xF800, 0x07E0, 0x001F};
    cases.push_back({"bits16BitFields565", fields, primaries});
    fields.m_HeaderSize = 124;
    cases.push_back({"bits16BitFieldsInV5Header", fields, primaries});
    SBmpPicture fields32 = Make(32, {70, 80, 90, 0, 100, 110, 120, 0, 10, 20, 30, 0, 40, 50, 60, 0});
    fields32.m_Compression = 3;
    fields32.m_Masks = {0xFF0000, 0x00FF00, 0x0000FF};
    cases.push_back({"bits32BitFields", fields32, abcd});
    return cases;
}

class imagelibBmpDepths : public testing::TestWithParam<SDepthCase>
{
};

TEST_P(imagelibBmpDepths, DecodesTheStoredPicture)
{
    const Bytes file = test::WriteBmp(GetParam().m_Picture);
    CBmpDecoder decoder;
    CDecodedImage image;
    ASSERT_TRUE(decoder.Decode(file, image));
    ASSERT_EQ(image.GetWidth(), 2u);
    ASSERT_EQ(image.GetHeight(), 2u);
    EXPECT_EQ(image.GetFrameCount(), 1u);
    // 16 bytes are 2 × 2 pixels of four bytes. The size assertions above end the test first if the
    // image is smaller, so this range stays inside the pixels.
    EXPECT_EQ(Bytes(image.GetPixels(), image.GetPixels() + 16), GetParam().m_Expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, imagelibBmpDepths, testing::ValuesIn(DepthCases()),
                         [](const auto& info) { return std::string(info.param.m_Name); });

TEST(imagelibBmpDecoder, DamagedOrUnsupportedFilesAreRefused)
{
    const SBmpPicture good = Make(8, {2, 3, 0, 0, 0, 1, 0, 0}, Palette({kA, kB, kC, kD}));
    SBmpPicture rle = good;
    rle.m_Compression = 1;
    SBmpPicture badIndex = good;
    // The rows still use the indexes 2 and 3, which a palette of two entries does not have.
    badIndex.m_Palette = Palette({kA, kB});
    SBmpPicture badDepth = Make(24, Bytes(16, 0));
    badDepth.m_BitsPerPixel = 7;
    SBmpPicture empty = Make(24, {});
    empty.m_Width = 0;
    Bytes truncatedRows = test::WriteBmp(good);
    truncatedRows.resize(truncatedRows.size() - 1);
    Bytes badOffset = test::WriteBmp(good);
    // Byte 10 is the low byte of the pixel data offset. 0xF0 moves it to 240, past the end of this
    // small file.
    badOffset[10] = 0xF0;
    Bytes badHeaderSize = test::WriteBmp(good);
    // Byte 14 is the low byte of the info header size, which turns 40 into 41.
    badHeaderSize[14] = 41;
    Bytes truncatedPalette = test::WriteBmp(good);
    // Keeps the 14-byte file header, the 40-byte info header and six palette bytes, which is one
    // and a half entries of four.
    truncatedPalette.resize(14 + 40 + 6);

    const std::pair<const char*, Bytes> cases[] = {
        {"rle8", test::WriteBmp(rle)},
        {"palette index out of range", test::WriteBmp(badIndex)},
        {"unsupported depth", test::WriteBmp(badDepth)},
        {"zero width", test::WriteBmp(empty)},
        {"truncated rows", truncatedRows},
        {"pixel offset past the end", badOffset},
        {"unknown header size", badHeaderSize},
        {"truncated palette", truncatedPalette},
        {"not a bmp", Bytes{'B', 'M', 0, 0}},
    };
    for (const auto& [name, file] : cases)
    {
        CBmpDecoder decoder;
        CDecodedImage image;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(decoder.Decode(file, image)) << name;
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_NE(output.find("BMP refused"), std::string::npos) << name;
        EXPECT_EQ(image.GetPixels(), nullptr) << name;
    }
}

TEST(imagelibBmpDecoder, ReadInfoAnswersTheSizeOfBothRowOrders)
{
    for (const int32_t height : {3, -3})
    {
        // Three rows of 2 × 3 bytes, each padded to 8. The same rows serve both signs of the
        // height, and the answer must be 3 without the sign.
        SBmpPicture picture = Make(24, Bytes(3 * 8, 0));
        picture.m_Height = height;
        CBmpDecoder decoder;
        uint32_t width = 0;
        uint32_t answered = 0;
        ASSERT_TRUE(decoder.ReadInfo(test::WriteBmp(picture), width, answered));
        EXPECT_EQ(width, 2u);
        EXPECT_EQ(answered, 3u);
    }
}

} // namespace
} // namespace vx::imagelib
