/*
 * Tests picture descriptors from declaration to record. XML or setters supply the sizes, Validate
 * turns them into a texture rectangle in fractions of the picture and repairs what does not fit,
 * and Equals compares validated results. Records are written with WriteRecord and read with
 * FromRecord, which also draws on the record's head and not just on its bytes.
 */
#include "vx/res/ImageAssetDesc.h"

#include "support/FactoryTestSupport.h"
#include "support/LogCapture.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/XmlBinding.h"

#include <gtest/gtest.h>

namespace vx::res
{
namespace
{

const std::string s_DeclarationError = "Error in resource declaration: \"img\"";

// The two sizes and the position go into the XML; the remaining values are what Validate must make
// of them. The rectangle is left, top, right and bottom as fractions of the picture.
struct RepairCase
{
    const char* name;
    CXmlSize image;
    CXmlSize logical;
    uint16_t x, y;
    CImageAssetDesc::Rect rect;
    CXmlSize logicalAfter;
    bool logs;
};

void PrintTo(const RepairCase& c, std::ostream* out)
{
    *out << c.name;
}

class ImageValidateTest : public testing::TestWithParam<RepairCase>
{
};

TEST_P(ImageValidateTest, RepairsAndCompletesTheDeclaration)
{
    const RepairCase& c = GetParam();
    CImageAssetDesc desc(AssetTypeImage, IdString("img"), IdString("p"));
    const std::string xml = test::XmlText(
        "<Image><image_size width=\"" + std::to_string(c.image.width) + "\" height=\"" +
        std::to_string(c.image.height) + "\"/><logical_size width=\"" + std::to_string(c.logical.width) +
        "\" height=\"" + std::to_string(c.logical.height) + "\"/><logical_pos x=\"" + std::to_string(c.x) +
        "\" y=\"" + std::to_string(c.y) + "\"/></Image>");
    ASSERT_EQ(LoadXmlObject(desc, IdString("Image"), xml), ResOk);
    // Opened after loading, so it counts lines from Validate alone.
    test::CLogCapture log;
    desc.Validate({});
    EXPECT_EQ(log.Count("res", 3, s_DeclarationError), c.logs ? 1u : 0u);
    EXPECT_EQ(desc.GetTexRect(), c.rect);
    EXPECT_EQ(desc.GetLogicalSize(), c.logicalAfter);
    EXPECT_EQ(desc.GetInitialSize(), c.logicalAfter);
    EXPECT_TRUE(desc.IsValidated());
}

// A logical size of 50 by 25 at 10, 20 in a 200 by 100 picture gives 10/200, 20/100, 60/200 and
// 45/100. A position without a size is reported, and the whole picture is used. A picture width of
// 0 allows no fractions, so the rectangle becomes whole while the declared logical size stays.
INSTANTIATE_TEST_SUITE_P(
    Declarations, ImageValidateTest,
    testing::Values(
        RepairCase{
            "NoLogicalSizeIsTheWholePicture", {200, 100}, {0, 0}, 0, 0, {0, 0, 1, 1}, {200, 100}, false},
        RepairCase{"APositionWithoutSizeIsAnError", {200, 100}, {0, 0}, 5, 0, {0, 0, 1, 1}, {200, 100}, true},
        RepairCase{"ALogicalRectangleGivesItsFractions",
                   {200, 100},
                   {50, 25},
                   10,
                   20,
                   {0.05f, 0.2f, 0.3f, 0.45f},
                   {50, 25},
                   false},
        RepairCase{"AZeroPictureSizeGivesTheWholeRectangle",
                   {0, 100},
                   {50, 25},
                   0,
                   0,
                   {0, 0, 1, 1},
                   {50, 25},
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// The second size is set after validation and must not reach the logical size, which stays 64 by
// 32.
TEST(ImageAssetDescTest, ValidatingTwiceChangesNothing)
{
    CImageAssetDesc desc(AssetTypeImage, IdString("img"), IdString("p"));
    desc.SetImageSize(CXmlSize(64, 32));
    desc.Validate({});
    desc.SetImageSize(CXmlSize(128, 128));
    desc.Validate({});
    EXPECT_EQ(desc.GetLogicalSize(), CXmlSize(64, 32));
}

TEST(ImageAssetDescTest, AWrittenRecordReadsBackEqual)
{
    CImageAssetDesc desc(AssetTypeAtlas, IdString("img"), IdString("p"));
    desc.OnDescAttribute("atlas", "sheet");
    desc.OnDescAttribute("internal_format", "DXT5");
    desc.SetImageSize(CXmlSize(64, 32));
    desc.Validate({});
    test::CFactoryRecord record(AssetTypeAtlas, "img", "", CImageAssetDesc::RecordSize);
    desc.WriteRecord(record.bytes.data());
    // WriteRecord fills the bytes but not the head, so the atlas name is put there by hand. It is
    // the one id CollectLookups then returns.
    record.head.secondFile = "sheet";

    const auto read = CImageAssetDesc::FromRecord(record.View());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->Equals(desc));
    EXPECT_EQ(read->GetInternalFormat(), 15);
    EXPECT_EQ(read->GetTexRect(), desc.GetTexRect());
    std::vector<IdString> lookups;
    read->CollectLookups(lookups);
    EXPECT_EQ(lookups, std::vector<IdString>{IdString("sheet")});
}

// A record one byte short is refused with null instead of being read in part.
TEST(ImageAssetDescTest, AShortRecordIsRefused)
{
    test::CLogCapture log;
    const test::CFactoryRecord record(AssetTypeImage, "img", "a.png", CImageAssetDesc::RecordSize - 1);
    EXPECT_EQ(CImageAssetDesc::FromRecord(record.View()), nullptr);
    EXPECT_EQ(log.CountContaining("Image asset 'img' has a short record"), 1u);
}

// Equal sizes do not make two descriptors equal until both are validated. The ids differ and do
// not count. A format changed later counts at once, without another Validate.
TEST(ImageAssetDescTest, EqualityNeedsValidationAndComparesSizesAndFormat)
{
    CImageAssetDesc a(AssetTypeImage, IdString("a"), IdString("p"));
    CImageAssetDesc b(AssetTypeImage, IdString("b"), IdString("p"));
    a.SetImageSize(CXmlSize(8, 8));
    b.SetImageSize(CXmlSize(8, 8));
    EXPECT_FALSE(a.Equals(b));
    a.Validate({});
    b.Validate({});
    EXPECT_TRUE(a.Equals(b));
    b.SetInternalFormat(2);
    EXPECT_FALSE(a.Equals(b));
}

// The numbers travel in written records, so changing one would alter the meaning of existing data.
// Names are case sensitive: "bgra8" is unknown and gives 0.
TEST(ImageAssetDescTest, InternalFormatNamesHaveTheirValues)
{
    EXPECT_EQ(CImageAssetDesc::ParseInternalFormat("BGRA8"), 1);
    EXPECT_EQ(CImageAssetDesc::ParseInternalFormat("ETC1"), 10);
    EXPECT_EQ(CImageAssetDesc::ParseInternalFormat("A8"), 16);
    EXPECT_EQ(CImageAssetDesc::ParseInternalFormat("bgra8"), 0);
}

} // namespace
} // namespace vx::res
