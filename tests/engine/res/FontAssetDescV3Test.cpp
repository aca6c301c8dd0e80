/*
 * Tests font descriptors filled from attributes through OnDescAttribute and from binary records
 * through FromRecord. Attribute text is parsed and repaired as it arrives, so no Validate call
 * stands between setting a value and reading it. The record tests write a font with WriteRecord,
 * alter or cut the bytes and check which fields survive.
 */
#include "vx/res/FontAssetDescV3.h"

#include "support/FactoryTestSupport.h"
#include "support/LogCapture.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

namespace vx::res
{
namespace
{

CFontAssetDescV3 Font()
{
    return CFontAssetDescV3(AssetTypeFont3, IdString("font"), IdString("p"));
}

struct ScaleCase
{
    const char* text;
    float x, y;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class FontScaleTest : public testing::TestWithParam<ScaleCase>
{
};

// The axes are repaired one by one: in "0 2" only x becomes 1, and in "2" the missing y does.
TEST_P(FontScaleTest, NonPositiveOrMissingScalesBecomeOne)
{
    CFontAssetDescV3 font = Font();
    font.OnDescAttribute("scale", GetParam().text);
    EXPECT_EQ(font.GetScaleX(), GetParam().x);
    EXPECT_EQ(font.GetScaleY(), GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(Texts, FontScaleTest,
                         testing::Values(ScaleCase{"0 2", 1, 2}, ScaleCase{"-1 -1", 1, 1},
                                         ScaleCase{"2", 2, 1}, ScaleCase{"1.5 0.5", 1.5f, 0.5f}));

// The null marking id and the unset texture size mean that nothing was declared, which is not the
// same as a size of zero.
TEST(FontAssetDescTest, DefaultsAreWhiteUnscaledAndAlone)
{
    const CFontAssetDescV3 font = Font();
    EXPECT_EQ(font.GetColor(), core::CColor(255, 255, 255, 255));
    EXPECT_EQ(font.GetScaleX(), 1.0f);
    EXPECT_EQ(font.GetMarkingAssetId(), nullptr);
    EXPECT_FALSE(font.GetTexSize());
    EXPECT_TRUE(font.GetExtraFonts().IsEmpty());
}

// One dimension is enough to make the size present; the other then counts as 0.
TEST(FontAssetDescTest, ATextureHeightAloneGivesZeroWidth)
{
    CFontAssetDescV3 font = Font();
    font.OnDescAttribute("tex_height", "512");
    ASSERT_TRUE(font.GetTexSize());
    EXPECT_EQ(*font.GetTexSize(), std::make_pair(0, 512));
}

// After the $ the parts are hexadecimal with alpha first: 80 is alpha 128, ff and 0 are the first
// two channels, and the third, left out, is 255. The decimal form is one packed signed number:
// -16777216 is 0xFF000000, opaque black.
TEST(FontAssetDescTest, ColourTakesTheFontForms)
{
    CFontAssetDescV3 font = Font();
    font.OnDescAttribute("color", "$80 ff 0");
    EXPECT_EQ(font.GetColor(), core::CColor(255, 0, 255, 128));
    font.OnDescAttribute("color", "-16777216");
    EXPECT_EQ(font.GetColor(), core::CColor(0, 0, 0, 255));
}

// 248 characters are already one too many, so 247 are kept. The log line quotes the full text, not
// the cut one.
TEST(FontAssetDescTest, OverlongExtraFontsAreCutAndLogged)
{
    test::CLogCapture log;
    CFontAssetDescV3 font = Font();
    const std::string fonts(248, 'f');
    font.OnDescAttribute("extra_fonts", fonts);
    EXPECT_EQ(font.GetExtraFonts().Length(), 247u);
    EXPECT_EQ(log.Count("xml", 3, "String length '" + fonts + "' is too long, must be 248 chars"), 1u);
}

TEST(FontAssetDescTest, ScalesCloserThanEpsilonAreEqual)
{
    CFontAssetDescV3 a = Font();
    CFontAssetDescV3 b = Font();
    a.OnDescAttribute("scale", "1.5 1");
    b.OnDescAttribute("scale", "1.50000001 1");
    EXPECT_TRUE(a.Equals(b));
    b.OnDescAttribute("scale", "1.6 1");
    EXPECT_FALSE(a.Equals(b));
}

// Writes the current layout whatever type is passed, so a test of an older type has to cut the
// bytes to that size itself.
test::CFactoryRecord WrittenFont(const IdString& type, const CFontAssetDescV3& font)
{
    test::CFactoryRecord record(type, "font", "font.xml", CFontAssetDescV3::RecordSize);
    font.WriteRecord(record.bytes.data());
    return record;
}

TEST(FontAssetDescTest, ACurrentRecordReadsBackEqualAndIgnoresItsReferenceFields)
{
    CFontAssetDescV3 font = Font();
    font.OnDescAttribute("image_asset_id", "glyphs");
    font.OnDescAttribute("color", "#128 1 2 3");
    font.OnDescAttribute("scale", "2 3");
    font.OnDescAttribute("extra_fonts", "a b");
    test::CFactoryRecord record = WrittenFont(AssetTypeFont3, font);
    // Non-zero bytes in the two slots imitate leftover pointers. The reader must not take them for
    // a marking id or a texture size.
    record.bytes[CFontAssetDescV3::MarkingSlotOffset] = 0x78;
    record.bytes[CFontAssetDescV3::TexSizeSlotOffset + 1] = 0x56;

    const auto read = CFontAssetDescV3::FromRecord(record.View());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->Equals(font));
    EXPECT_EQ(read->GetMarkingAssetId(), nullptr);
    EXPECT_FALSE(read->GetTexSize());
    std::vector<IdString> lookups;
    // The image id comes first, then the extra fonts, split at the space.
    read->CollectLookups(lookups);
    EXPECT_EQ(lookups, (std::vector<IdString>{IdString("glyphs"), IdString("a"), IdString("b")}));
}

TEST(FontAssetDescTest, AnOldRecordDropsScaleAndExtraFonts)
{
    CFontAssetDescV3 font = Font();
    font.OnDescAttribute("image_asset_id", "glyphs");
    font.OnDescAttribute("scale", "2 3");
    font.OnDescAttribute("extra_fonts", "a");
    test::CFactoryRecord record = WrittenFont(AssetTypeFont2, font);
    // The old layout is read from the leading bytes of the current one. After the cut the image id
    // is still found, while scale and extra fonts fall back to 1 and empty.
    record.bytes.resize(CFontAssetDescV3::OldRecordSize);

    const auto read = CFontAssetDescV3::FromRecord(record.View());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::string(read->GetImageAssetId().CStr()), "glyphs");
    EXPECT_EQ(read->GetScaleX(), 1.0f);
    EXPECT_EQ(read->GetScaleY(), 1.0f);
    EXPECT_TRUE(read->GetExtraFonts().IsEmpty());
}

// One byte below the size of the type is refused with null and a log line that names the font.
TEST(FontAssetDescTest, AShortRecordIsRefused)
{
    test::CLogCapture log;
    test::CFactoryRecord record = WrittenFont(AssetTypeFont3, Font());
    record.bytes.resize(CFontAssetDescV3::RecordSize - 1);
    EXPECT_EQ(CFontAssetDescV3::FromRecord(record.View()), nullptr);
    EXPECT_EQ(log.CountContaining("Font asset 'font' has a short or unknown record"), 1u);
}

} // namespace
} // namespace vx::res
