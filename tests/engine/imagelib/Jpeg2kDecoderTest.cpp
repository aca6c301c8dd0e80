/*
 * Encodes small JPEG 2000 images with test::WriteJ2k, decodes them with CJpeg2kDecoder and
 * compares each pixel with a value computed from the original samples. MakeComponent supplies the
 * sample planes and Expected repeats the mapping to 8 bits, so the two must agree about precision
 * and sign. Further tests cover subsampled planes, the message of each failing step, and the size
 * limit. The color_sycc_to_rgb tests bypass the decoder and work on OpenJPEG images that
 * CSyccImage builds by hand.
 */
#include "vx/imagelib/Jpeg2kDecoder.h"
#include "support/ImageWriters.h"
#include "vx/imagelib/Jpeg2kColor.h"

#include <gtest/gtest.h>
#include <openjpeg.h>

namespace vx::imagelib
{
namespace
{

using test::Bytes;
using test::SJ2kComponent;
using test::SJ2kPicture;

// Both sizes are odd, so planes sampled at half size end in cells that are only partly covered: 5
// × 3 needs 3 × 2 samples.
constexpr uint32_t kWidth = 5;
constexpr uint32_t kHeight = 3;

// The samples are a repeatable pattern inside the range of the precision, and salt makes the
// planes differ. With 8 bits, salt 1 and i = 10 the sum is 370 + 11 = 381, which modulo 256 is
// 125; a signed component stores 125 - 128 = -3.
SJ2kComponent MakeComponent(uint32_t precision, bool isSigned, int salt)
{
    SJ2kComponent c;
    c.m_Width = kWidth;
    c.m_Height = kHeight;
    c.m_Precision = precision;
    c.m_Signed = isSigned;
    const int32_t range = int32_t(1) << precision;
    for (uint32_t i = 0; i < kWidth * kHeight; ++i)
        c.m_Samples.push_back(int32_t((i * 37 + uint32_t(salt) * 11) % uint32_t(range)) -
                              (isSigned ? range / 2 : 0));
    return c;
}

// The 8-bit value each precision maps a stored sample to.
uint8_t Expected(const SJ2kComponent& c, size_t i)
{
    // Signed samples are first moved up by half the range, so -128 becomes 0 at 8 bits.
    const int32_t v = c.m_Samples[i] + (c.m_Signed ? int32_t(1) << (c.m_Precision - 1) : 0);
    const int p = int(c.m_Precision);
    // Higher precisions drop their low bits: the 12-bit value 4095 becomes 4095 >> 4 = 255.
    if (p > 8)
        return uint8_t(v >> (p - 8));
    // The value moves to the top, and its own high bits fill the gap below. The 4-bit value 10
    // gives 160 + 10 = 170, the 6-bit value 63 gives 252 + 3 = 255, and an 8-bit value stays as it
    // is.
    if (p >= 4)
        return uint8_t(((v << (8 - p)) & 0xFF) + (v >> (2 * p - 8)));
    // Below 4 bits the gap stays zero, so the largest 2-bit value, 3, becomes 192 and not 255.
    return uint8_t((v << (8 - p)) & 0xFF);
}

struct SCase
{
    const char* m_Name;
    int m_Components;
    uint32_t m_Precision;
    bool m_Signed;
    bool m_Jp2;
};

// Makes googletest print the case name when a parameterised test fails.
void PrintTo(const SCase& c, std::ostream* out)
{
    *out << c.m_Name;
}

class imagelibJpeg2kLayouts : public testing::TestWithParam<SCase>
{
};

TEST_P(imagelibJpeg2kLayouts, SamplesBecomeBgraBytes)
{
    const SCase& c = GetParam();
    SJ2kPicture picture;
    picture.m_Width = kWidth;
    picture.m_Height = kHeight;
    picture.m_Jp2 = c.m_Jp2;
    picture.m_ColorSpace = c.m_Components == 1 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB;
    // The index doubles as the salt, so each plane has different samples and a swapped channel
    // cannot pass unnoticed.
    for (int i = 0; i < c.m_Components; ++i)
        picture.m_Components.push_back(MakeComponent(c.m_Precision, c.m_Signed, i));
    const Bytes file = test::WriteJ2k(picture);
    ASSERT_FALSE(file.empty());

    CJpeg2kDecoder decoder(c.m_Jp2 ? CJpeg2kDecoder::Jp2File : CJpeg2kDecoder::Codestream);
    CDecodedImage image;
    ASSERT_TRUE(decoder.Decode(file, image));
    ASSERT_EQ(image.GetWidth(), kWidth);
    ASSERT_EQ(image.GetHeight(), kHeight);
    const auto& comps = picture.m_Components;
    for (size_t i = 0; i < kWidth * kHeight; ++i)
    {
        const uint8_t* pixel = image.GetPixels() + i * 4;
        const bool gray = c.m_Components == 1;
        // Components arrive as red, green, blue, so byte 0 comes from component 2. A gray image
        // has one component, which is used for all three colours.
        EXPECT_EQ(pixel[0], Expected(comps[gray ? 0 : 2], i)) << i;
        EXPECT_EQ(pixel[1], Expected(comps[gray ? 0 : 1], i)) << i;
        EXPECT_EQ(pixel[2], Expected(comps[0], i)) << i;
        // Alpha comes from the fourth component if there is one and is otherwise opaque.
        EXPECT_EQ(pixel[3], c.m_Components == 4 ? Expected(comps[3], i) : 255) << i;
    }
}

// The precisions 12, 8, 4 and 2 reach each branch of Expected. The signed case and the JP2 file
// vary one property each against rgb8.
INSTANTIATE_TEST_SUITE_P(
    Components, imagelibJpeg2kLayouts,
    testing::Values(SCase{"gray8", 1, 8, false, false}, SCase{"rgb8", 3, 8, false, false},
                    SCase{"rgba8", 4, 8, false, false}, SCase{"rgb4", 3, 4, false, false},
                    SCase{"rgb2", 3, 2, false, false}, SCase{"rgb12", 3, 12, false, false},
                    SCase{"rgbSigned8", 3, 8, true, false}, SCase{"rgbJp2File", 3, 8, false, true}),
    [](const auto& info) { return std::string(info.param.m_Name); });

// The colour space is sRGB, so the half-size planes must pass through as green and blue with no
// colour conversion, and any difference comes from the upsampling.
TEST(imagelibJpeg2kDecoder, SubsampledComponentsRepeatEachSampleOverTheirCells)
{
    SJ2kPicture picture;
    picture.m_Width = kWidth;
    picture.m_Height = kHeight;
    picture.m_ColorSpace = OPJ_CLRSPC_SRGB;
    picture.m_Components.push_back(MakeComponent(8, false, 0));
    for (int salt : {1, 2})
    {
        SJ2kComponent chroma;
        chroma.m_Width = (kWidth + 1) / 2;
        chroma.m_Height = (kHeight + 1) / 2;
        chroma.m_Dx = chroma.m_Dy = 2;
        // The largest sample is 5 × 40 + 2 = 202, which fits 8 bits, and the salt keeps the two
        // planes apart.
        for (uint32_t i = 0; i < chroma.m_Width * chroma.m_Height; ++i)
            chroma.m_Samples.push_back(int32_t(i * 40 + uint32_t(salt)));
        picture.m_Components.push_back(chroma);
    }
    const Bytes file = test::WriteJ2k(picture);
    ASSERT_FALSE(file.empty());
    CJpeg2kDecoder decoder(CJpeg2kDecoder::Codestream);
    CDecodedImage image;
    ASSERT_TRUE(decoder.Decode(file, image));
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            const uint8_t* pixel = image.GetPixels() + (y * kWidth + x) * 4;
            // Two rows and two columns share one sample, and a chroma row has three. The last
            // pixel, x 4 and y 2, reads 1 × 3 + 2 = 5, the last of the six samples.
            const size_t cell = (y / 2) * ((kWidth + 1) / 2) + x / 2;
            EXPECT_EQ(pixel[1], picture.m_Components[1].m_Samples[cell]) << x << "," << y;
            EXPECT_EQ(pixel[0], picture.m_Components[2].m_Samples[cell]) << x << "," << y;
        }
}

struct SFailure
{
    const char* m_Name;
    Bytes m_Data;
    CJpeg2kDecoder::CodecKind m_Kind;
    const char* m_Message;
};

// Each case gets one step further than the previous kind of damage would allow or stops at its own
// step, and the message must name that step. In no case may pixels be left in the image.
TEST(imagelibJpeg2kDecoder, FailuresLogTheirStep)
{
    SJ2kPicture twoComponents;
    twoComponents.m_Width = kWidth;
    twoComponents.m_Height = kHeight;
    twoComponents.m_ColorSpace = OPJ_CLRSPC_UNSPECIFIED;
    twoComponents.m_Components = {MakeComponent(8, false, 0), MakeComponent(8, false, 1)};
    SJ2kPicture good = twoComponents;
    // The third component is the only difference from the refused picture, so the count alone
    // decides.
    good.m_Components.push_back(MakeComponent(8, false, 2));
    const Bytes goodFile = test::WriteJ2k(good);

    // The JPT case uses an intact file and fails only through the codec kind. Twenty bytes end
    // inside the size marker of the header, while losing the last ten leaves the header whole and
    // damages the data.
    const SFailure cases[] = {
        {"two components", test::WriteJ2k(twoComponents), CJpeg2kDecoder::Codestream,
         "Unsupported input data."},
        {"jpt stream", goodFile, CJpeg2kDecoder::JptStream, "Failed to setup the decoder."},
        {"damaged header", Bytes(goodFile.begin(), goodFile.begin() + 20), CJpeg2kDecoder::Codestream,
         "Failed to read the header."},
        {"truncated data", Bytes(goodFile.begin(), goodFile.end() - 10), CJpeg2kDecoder::Codestream,
         "Failed to decode image."},
    };
    for (const SFailure& c : cases)
    {
        CJpeg2kDecoder decoder(c.m_Kind);
        CDecodedImage image;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(decoder.Decode(c.m_Data, image)) << c.m_Name;
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_NE(output.find(c.m_Message), std::string::npos) << c.m_Name << ": " << output;
        EXPECT_EQ(image.GetPixels(), nullptr) << c.m_Name;
    }
}

TEST(imagelibJpeg2kDecoder, OversizedImagesAreRefusedBeforeDecoding)
{
    SJ2kPicture picture;
    picture.m_Width = kWidth;
    picture.m_Height = kHeight;
    picture.m_ColorSpace = OPJ_CLRSPC_GRAY;
    picture.m_Components = {MakeComponent(8, false, 0)};
    Bytes file = test::WriteJ2k(picture);
    ASSERT_GE(file.size(), 30u);
    // The image and tile size marker after FF 4F FF 51: length, capabilities, then Xsiz, Ysiz, XOsiz, YOsiz,
    // XTsiz, YTsiz (big-endian). One tile of 70000 × 70000.
    for (const size_t offset : {8, 12, 24, 28})
    {
        // 0x00011170 is 70000, written with the high byte first.
        file[offset] = 0x00;
        file[offset + 1] = 0x01;
        file[offset + 2] = 0x11;
        file[offset + 3] = 0x70;
    }
    CJpeg2kDecoder decoder(CJpeg2kDecoder::Codestream);
    CDecodedImage image;
    uint32_t width = 0;
    uint32_t height = 0;
    testing::internal::CaptureStderr();
    // Reading the size is not subject to the limit, so ReadInfo still answers 70000. Only Decode
    // refuses, and the capture covers both calls.
    EXPECT_TRUE(decoder.ReadInfo(file, width, height));
    EXPECT_FALSE(decoder.Decode(file, image));
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(width, 70000u);
    EXPECT_NE(output.find("Image is too large: 70000 x 70000, 1 frames"), std::string::npos) << output;
}

TEST(imagelibJpeg2kDecoder, ReadInfoAnswersTheImageArea)
{
    SJ2kPicture picture;
    picture.m_Width = kWidth;
    picture.m_Height = kHeight;
    picture.m_Jp2 = true;
    picture.m_ColorSpace = OPJ_CLRSPC_GRAY;
    picture.m_Components = {MakeComponent(8, false, 0)};
    // The kind must match the container that the writer was asked for, here a JP2 file and not a
    // bare codestream.
    CJpeg2kDecoder decoder(CJpeg2kDecoder::Jp2File);
    uint32_t width = 0;
    uint32_t height = 0;
    ASSERT_TRUE(decoder.ReadInfo(test::WriteJ2k(picture), width, height));
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
}

// A hand-built sYCC image: planes of exactly the stated sizes, so ASan sees any walk past them.
class CSyccImage
{
public:
    // The chroma size is passed in and not derived from dx and dy, so a test can make planes that
    // are too short for the image.
    CSyccImage(uint32_t width, uint32_t height, uint32_t dx, uint32_t dy, uint32_t chromaWidth,
               uint32_t chromaHeight)
    {
        // Zeroing leaves the offsets at 0 and the samples unsigned for the fields that the loop
        // does not set.
        opj_image_cmptparm_t parameters[3] = {};
        const uint32_t sizes[3][4] = {
            {width, height, 1, 1}, {chromaWidth, chromaHeight, dx, dy}, {chromaWidth, chromaHeight, dx, dy}};
        for (int i = 0; i < 3; ++i)
        {
            parameters[i].w = sizes[i][0];
            parameters[i].h = sizes[i][1];
            parameters[i].dx = sizes[i][2];
            parameters[i].dy = sizes[i][3];
            parameters[i].prec = 8;
        }
        m_Image = opj_image_create(3, parameters, OPJ_CLRSPC_SYCC);
        // opj_image_create sets up the components but not the extent of the image, so it is filled
        // in here.
        m_Image->x1 = width;
        m_Image->y1 = height;
    }
    // The object owns the image, and destroying it also frees the component planes, including
    // those a conversion has put in place.
    ~CSyccImage() { opj_image_destroy(m_Image); }

    opj_image_t* operator->() { return m_Image; }
    opj_image_t* Get() { return m_Image; }

    void Fill(int component, int32_t value)
    {
        const opj_image_comp_t& c = m_Image->comps[component];
        // Uses the current size of the component and not the size of the image, so short planes
        // are not overrun.
        std::fill(c.data, c.data + size_t(c.w) * c.h, value);
    }

private:
    opj_image_t* m_Image = nullptr;
};

TEST(imagelibJpeg2kColor, Sycc420WithOddSizesConvertsEveryPixel)
{
    CSyccImage image(5, 3, 2, 2, 3, 2);
    image.Fill(0, 100);
    image.Fill(1, 128);
    image.Fill(2, 228); // cr' = 100
    color_sycc_to_rgb(image.Get());
    EXPECT_EQ(image->color_space, OPJ_CLRSPC_SRGB);
    // The chroma planes started as 3 × 2 with a step of 2. After the conversion all three must
    // have the full size and a step of 1.
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_EQ(image->comps[c].w, 5u);
        EXPECT_EQ(image->comps[c].h, 3u);
        EXPECT_EQ(image->comps[c].dx, 1u);
    }
    // red = 100 + trunc(140.2), green = 100 - trunc(71.4), blue = 100 + 0
    for (size_t i = 0; i < 15; ++i)
    {
        EXPECT_EQ(image->comps[0].data[i], 240);
        EXPECT_EQ(image->comps[1].data[i], 29);
        EXPECT_EQ(image->comps[2].data[i], 100);
    }
}

// Blue is luma plus 1.772 × cb'. The first pixel would be 250 + 225 = 475 and is held at 255; the
// second would be 5 - 226 = -221 and is held at 0.
TEST(imagelibJpeg2kColor, ResultsAreClampedToThePrecision)
{
    CSyccImage image(2, 1, 1, 1, 2, 1);
    image->comps[0].data[0] = 250;
    image->comps[0].data[1] = 5;
    image->comps[1].data[0] = 255; // cb' = 127
    image->comps[1].data[1] = 0;   // cb' = -128
    // 128 is the neutral value, cr' = 0, so only cb' shifts the colours.
    image.Fill(2, 128);
    color_sycc_to_rgb(image.Get());
    EXPECT_EQ(image->comps[2].data[0], 255);
    EXPECT_EQ(image->comps[2].data[1], 0);
}

TEST(imagelibJpeg2kColor, ShortOrUnknownChromaPlanesAreLeftUnchanged)
{
    struct SCase
    {
        const char* m_Name;
        uint32_t m_Dx, m_Dy, m_ChromaWidth, m_ChromaHeight;
    };
    // For a 5 × 3 image, 4:2:0 needs chroma planes of 3 × 2 and 4:2:2 needs 3 × 3, so the first
    // two entries lack a column or a row. The third has planes large enough for its step, but the
    // sampling itself is not one that gets converted.
    const SCase cases[] = {
        {"420 plane one column short", 2, 2, 2, 2},
        {"422 plane one row short", 2, 1, 3, 2},
        {"sampling 4 x 1", 4, 1, 2, 3},
    };
    for (const SCase& c : cases)
    {
        CSyccImage image(5, 3, c.m_Dx, c.m_Dy, c.m_ChromaWidth, c.m_ChromaHeight);
        image.Fill(1, 7);
        testing::internal::CaptureStderr();
        color_sycc_to_rgb(image.Get());
        const std::string output = testing::internal::GetCapturedStderr();
        // The whole log is compared, so the text must match to the character and nothing else may
        // be written.
        EXPECT_EQ(output, "misc\\imagelib\\jpeg2k\\jpeg2k_color:261:color_sycc_to_rgb\n\tCAN NOT CONVERT\n")
            << c.m_Name;
        // The colour space must stay sYCC, since relabelling planes that were not converted would
        // make them pass for RGB.
        EXPECT_EQ(image->color_space, OPJ_CLRSPC_SYCC) << c.m_Name;
        EXPECT_EQ(image->comps[1].w, c.m_ChromaWidth) << c.m_Name;
        EXPECT_EQ(image->comps[1].data[0], 7) << c.m_Name;
    }
}

TEST(imagelibJpeg2kColor, FewerThanThreeComponentsAreMarkedGray)
{
    opj_image_cmptparm_t parameter = {};
    parameter.w = parameter.h = parameter.dx = parameter.dy = 1;
    parameter.prec = 8;
    // CSyccImage builds three components, so this image is made directly and has to be destroyed
    // by hand at the end.
    opj_image_t* image = opj_image_create(1, &parameter, OPJ_CLRSPC_SYCC);
    color_sycc_to_rgb(image);
    EXPECT_EQ(image->color_space, OPJ_CLRSPC_GRAY);
    opj_image_destroy(image);
}

} // namespace
} // namespace vx::imagelib
