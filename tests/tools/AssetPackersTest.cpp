/*
 * Feeds small XML manifests to the package builder and checks the asset records and data blocks
 * that come out. A test first writes its source files into a temporary directory, then calls
 * Describe, which wraps the given elements in a manifest and fills the shared m_Content. Only
 * after that can the lookup helpers find an asset by id and decode its record. The parameterised
 * suite at the end reuses the same fixture for manifests that must be refused, matching a fragment
 * of the builder's error text.
 */
#include "vxpkg/AssetPackers.h"
#include "vxpkg/PackageBuilder.h"

#include "support/ImageWriters.h"
#include "support/OggWriter.h"
#include "support/TempDir.h"
#include "vx/graphics/FontBlock.h"
#include "vx/graphics/ParticleXml.h"
#include "vx/res/AnimImageAssetDescV3.h"
#include "vx/res/AssetDescHead.h"
#include "vx/res/AssetRecordView.h"
#include "vx/res/ImageAssetDesc.h"
#include "vx/res/PackedStringTable.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/StringsContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vx::tools
{
namespace
{

namespace fsys = std::filesystem;
using namespace vx::res;

// Makes a PNG whose raw rows are all zero. Each row takes three bytes per pixel plus one leading
// filter byte, so an 8 by 8 picture needs 8 * 8 * 3 + 8 = 200 bytes. Tests depend on the size
// alone, never on the pixels.
std::string Png(uint32_t width, uint32_t height)
{
    test::SPngPicture picture;
    picture.m_Width = width;
    picture.m_Height = height;
    // Widening the first factor to size_t keeps the whole product from being computed in 32 bits.
    picture.m_Rows.assign(size_t{width} * height * 3 + height, 0);
    const test::Bytes bytes = test::WritePng(picture);
    return std::string(bytes.begin(), bytes.end());
}

class AssetPackersTest : public testing::Test
{
protected:
    // The name may contain folders, as in "gen/fonts/f_geometry.xml"; they are created first
    // because an ofstream does not create them. An existing file of that name is overwritten.
    void Write(const std::string& name, const std::string& bytes)
    {
        const fsys::path path = m_Temp.Path() / name;
        fsys::create_directories(path.parent_path());
        // Binary mode keeps PNG and Ogg bytes free of newline translation. The stream is a
        // temporary, so it is flushed and closed at the end of this statement, before the builder
        // opens the file.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Returns the builder's verdict; on false the reason is in m_Builder.GetError(). The manifest
    // sits in the root of the temporary directory, so file names in the elements are relative to
    // that. It declares a single profile, and the lookups below read only assets[0].
    bool Describe(const std::string& assets)
    {
        Write("manifest.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<package id=\"p\"><profile name=\"W\"/>" + assets +
                  "</package>");
        return m_Builder.Describe(m_Temp.Path() / "manifest.xml", m_Content);
    }
    // The ids in package order.
    std::vector<std::string> Order() const
    {
        std::vector<std::string> ids;
        for (const SPackageAsset& asset : m_Content.assets[0])
            ids.push_back(Head(asset).id.CStr());
        return ids;
    }
    static SAssetDescHead Head(const SPackageAsset& asset)
    {
        SAssetDescHead head;
        // A non-void function can not use ASSERT_TRUE, so an unreadable record marks the test as
        // failed and the caller still gets the head.
        EXPECT_TRUE(head.Read(misc::CByteView(asset.record.data(), asset.record.size())));
        return head;
    }
    // Decodes the head of one record after another until the id matches. An unknown id throws,
    // which GoogleTest reports as a failure, so callers can use the result unchecked. The
    // reference points into m_Content and must not be kept across another Describe.
    const SPackageAsset& Asset(const char* id) const
    {
        for (const SPackageAsset& asset : m_Content.assets[0])
        {
            if (Head(asset).id == IdString(id))
                return asset;
        }
        throw std::runtime_error(id);
    }
    // Decodes the full description in two stages: the head first, then the typed part from the
    // same bytes with that head. Desc has to be the type matching the element, such as
    // CAnimImageAssetDescV3 for AnimatedImage_3.
    template <typename Desc> std::unique_ptr<Desc> Read(const char* id) const
    {
        const SPackageAsset& asset = Asset(id);
        const SAssetDescHead head = Head(asset);
        return Desc::FromRecord(
            CAssetRecordView(misc::CByteView(asset.record.data(), asset.record.size()), head));
    }

    // Declared first and therefore destroyed last, after the builder and the content.
    test::CTempDir m_Temp;
    CPackageBuilder m_Builder;
    SPackageContent m_Content;
};

TEST_F(AssetPackersTest, ImagesFollowTheImagesTheyNameAndCarryValidatedRecords)
{
    Write("sheet.png", Png(128, 64));
    Write("walk.xml",
          "<?xml version=\"1.0\"?>\n<AnimationData><frames width=\"32\" height=\"32\"><frame x=\"0\"/>"
          "<frame x=\"32\"/></frames><sequence><frame delay=\"5\"/><frame delay=\"5\"/></sequence>"
          "</AnimationData>");
    // Both users are listed before the sheet they name, one through "image" and the other through
    // "atlas", so manifest order alone would give the wrong result. The sheet has to move to the
    // front while walk and seed keep their relative order.
    ASSERT_TRUE(Describe("<AnimatedImage_3 id=\"walk\" file=\"walk.xml\" image=\"sheet\"/>"
                         "<Image id=\"seed\" atlas=\"sheet\"><logical_pos x=\"32\" y=\"16\"/>"
                         "<logical_size width=\"32\" height=\"16\"/></Image>"
                         "<Atlas id=\"sheet\" file=\"sheet.png\"/>"))
        << m_Builder.GetError();
    EXPECT_EQ(Order(), (std::vector<std::string>{"sheet", "walk", "seed"}));

    const auto sheet = Read<CImageAssetDesc>("sheet");
    EXPECT_TRUE(sheet->IsValidated());
    EXPECT_EQ(sheet->GetImageSize(), CXmlSize(128, 64));
    EXPECT_EQ(sheet->GetInternalFormat(), 1);
    EXPECT_EQ(sheet->GetTexRect(), CImageAssetDesc::WholePicture);

    const auto seed = Read<CImageAssetDesc>("seed");
    // An image cut from an atlas carries no data block of its own; its record reports the size of
    // the whole sheet.
    EXPECT_FALSE(Asset("seed").blocks[0]);
    EXPECT_EQ(seed->GetImageSize(), CXmlSize(128, 64));
    // The rectangle holds edges as fractions of the sheet, not a position and a size: left 32/128,
    // top 16/64, right (32+32)/128, bottom (16+16)/64.
    EXPECT_EQ(seed->GetTexRect(), (CImageAssetDesc::Rect{0.25f, 0.25f, 0.5f, 0.5f}));

    const auto walk = Read<CAnimImageAssetDescV3>("walk");
    EXPECT_TRUE(walk->IsValidated());
    EXPECT_TRUE(walk->IsAnimationValidated());
    // The second frame starts at x 32 and states no y, which counts as 0: left 32/128, right
    // 64/128, bottom 32/64.
    EXPECT_EQ(walk->GetFrames().rects[1], (CXmlAnimPartsV2::Rect{0.25f, 0.0f, 0.5f, 0.5f}));
    // The total is the sum of the two delays of 5.
    EXPECT_EQ(walk->GetSequence().total, 10u);
}

TEST_F(AssetPackersTest, AFontFollowsItsImageAndExtraFonts)
{
    Write("glyphs.png", Png(16, 16));
    Write("a.xml", "<Font/>");
    // The manifest lists the assets in the reverse of the order they need: title refers to body
    // through "extra_fonts", and both refer to glyphs.
    ASSERT_TRUE(
        Describe("<Font_3 id=\"title\" file=\"a.xml\" image_asset_id=\"glyphs\" extra_fonts=\"body\"/>"
                 "<Font_3 id=\"body\" file=\"a.xml\" image_asset_id=\"glyphs\"/>"
                 "<Image id=\"glyphs\" file=\"glyphs.png\"/>"))
        << m_Builder.GetError();
    EXPECT_EQ(Order(), (std::vector<std::string>{"glyphs", "body", "title"}));
}

TEST_F(AssetPackersTest, APrebuiltFontIsTheBlockBuiltOverItsImageSize)
{
    Write("glyphs.png", Png(64, 32));
    const std::string geometry =
        "<?xml version=\"1.0\"?>\n<Font Version=\"2\" PixHeight=\"12\"/>"
        "<Char Code=\"A\" Rect=\"1 2 9 12\" Width=\"8\"/><Pair Chars=\"AA\" Value=\"-1\"/>";
    Write("gen/fonts/f_geometry.xml", geometry);
    // The part of the name after "_b_" is looked up under this root, so "_b_fonts/f_geometry.xml"
    // is read from gen/fonts/f_geometry.xml. It has to be set before Describe.
    m_Builder.SetSourceRoot(m_Temp.Path() / "gen");
    ASSERT_TRUE(Describe("<Image id=\"glyphs\" file=\"glyphs.png\"/>"
                         "<Font_3 id=\"f\" file=\"_b_fonts/f_geometry.xml\" image_asset_id=\"glyphs\"/>"))
        << m_Builder.GetError();
    // 64 and 32 are the size of glyphs.png, which the font reaches through "image_asset_id". The
    // two blocks must agree byte for byte.
    EXPECT_EQ(*Asset("f").blocks[0], graphics::BuildFontBlock(geometry, 64, 32));
}

TEST_F(AssetPackersTest, StringsArePackedForPrebuiltNamesAndKeptAsXmlOtherwise)
{
    const std::string xml = "<?xml version=\"1.0\"?>\n<Strings><s id=\"4\">four</s></Strings>";
    Write("ui.xml", xml);
    // The part between '#' and the extension becomes the language of the table, here "de".
    Write("menu#de.xml", xml);
    // With no source root set, "_b_ui.xml" is read as ui.xml beside the manifest. No file exists
    // for "_b_box", since a container takes its content from the nested string elements.
    ASSERT_TRUE(Describe("<Strings id=\"plain\" file=\"ui.xml\"/><Strings id=\"packed\" file=\"_b_ui.xml\"/>"
                         "<Strings_2 id=\"box\" file=\"_b_box\"><string file=\"menu#de.xml\"/></Strings_2>"))
        << m_Builder.GetError();
    EXPECT_EQ(std::string(Asset("plain").blocks[0]->begin(), Asset("plain").blocks[0]->end()), xml);

    const std::vector<uint8_t>& packed = *Asset("packed").blocks[0];
    CPackedStringTable table;
    ASSERT_TRUE(table.Read(packed.data(), static_cast<uint32_t>(packed.size()), IdString("packed")));
    EXPECT_EQ(std::u16string(table.Find(4)), u"four");

    const std::vector<uint8_t>& box = *Asset("box").blocks[0];
    CStringsContainer container;
    ASSERT_EQ(container.Read(box.data(), static_cast<uint32_t>(box.size()), IdString("box")),
              CStringsContainer::EResult::Ok);
    EXPECT_EQ(container.Tables().front().language, IdString("de"));
}

// The expected block comes from running the same XML through ParseParticleXml and Write, which
// ties the builder's output to the library's own record layout.
TEST_F(AssetPackersTest, ParticlesArePackedAsTheParsedRecordAndKeptAsXmlOtherwise)
{
    const std::string xml = "<?xml version=\"1.0\"?>\n<particle tex_id=\"dot\" emission=\"12.5\" flags=\"512\""
                            " life_time_min=\"300\" start_color=\"-1\"/>";
    Write("fx/dust.xml", xml);
    ASSERT_TRUE(Describe("<ParticlesSystem id=\"packed\" file=\"_b_fx/dust.xml\"/>"
                         "<ParticlesSystem id=\"plain\" file=\"fx/dust.xml\"/>"))
        << m_Builder.GetError();
    EXPECT_EQ(std::string(Asset("plain").blocks[0]->begin(), Asset("plain").blocks[0]->end()), xml);

    graphics::CParticleEmitterDesc parsed;
    ASSERT_TRUE(graphics::ParseParticleXml(xml.data(), xml.size(), IdString("packed"), parsed));
    // Write receives only a bare pointer, so the buffer must already have its full size.
    std::vector<uint8_t> record(graphics::CParticleEmitterDesc::RecordSize);
    parsed.Write(record.data());
    EXPECT_EQ(*Asset("packed").blocks[0], record);
}

TEST_F(AssetPackersTest, SoundsWithoutAConcurrencyLimitAreWarnedAbout)
{
    const std::vector<uint8_t> tone = test::COggWriter(1, 22050).Tone(0.1);
    Write("a.ogg", std::string(tone.begin(), tone.end()));
    // Neither sound is refused. One leaves the limit out and the other states 300, above the
    // largest accepted count of 255; each yields one warning, in manifest order.
    ASSERT_TRUE(Describe("<Sound id=\"quiet\" file=\"a.ogg\"/>"
                         "<Sound id=\"loud\" file=\"a.ogg\" max_concurrent_sound_play=\"300\"/>"))
        << m_Builder.GetError();
    ASSERT_EQ(m_Builder.GetWarnings().size(), 2u);
    EXPECT_NE(m_Builder.GetWarnings()[0].find("'quiet': no 'max_concurrent_sound_play'"), std::string::npos);
    EXPECT_NE(m_Builder.GetWarnings()[1].find("'loud': a count lies outside 0-255"), std::string::npos);
}

// One manifest that must be refused. The name becomes part of the test's name, so it must be
// unique and consist of letters and digits; the error is a fragment that the builder's message has
// to contain.
struct RefusalCase
{
    const char* name;
    const char* assets;
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusalCase. Without it a parameter would be printed as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

// The base fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AssetPackersRefusalTest : public AssetPackersTest, public testing::WithParamInterface<RefusalCase>
{
};

TEST_P(AssetPackersRefusalTest, RefusesNamingTheAsset)
{
    // All cases share these three sources. The XML is well formed but has a Strings root, which is
    // why "_b_a.xml" fails as a particle system; none.xml is never written, so it serves as the
    // missing source.
    Write("a.xml", "<?xml version=\"1.0\"?>\n<Strings/>");
    Write("a.bin", "not an image");
    Write("small.png", Png(8, 8));
    EXPECT_FALSE(Describe(GetParam().assets));
    EXPECT_NE(m_Builder.GetError().find(GetParam().error), std::string::npos) << m_Builder.GetError();
}

// Apart from the unknown element, each expected text starts with the element and the asset id. In
// the last case a stated 9 by 8 contradicts the 8 by 8 header of small.png.
INSTANTIATE_TEST_SUITE_P(
    Manifests, AssetPackersRefusalTest,
    testing::Values(
        RefusalCase{"ContainerWithoutPrebuiltName",
                    "<Strings_2 id=\"s\" file=\"a.xml\"><string file=\"a.xml\"/></Strings_2>",
                    "Strings_2 's': a container needs a file name beginning with '_b_'"},
        RefusalCase{"ReferenceFont", "<Font_3 id=\"f\" file=\"a.xml\" marking_asset_id=\"g\"/>",
                    "Font_3 'f': 'marking_asset_id' can not be stored"},
        RefusalCase{"TextureSize", "<Font_3 id=\"f\" file=\"a.xml\" tex_width=\"5\"/>",
                    "Font_3 'f': 'tex_width' and 'tex_height' can not be stored"},
        RefusalCase{"PrebuiltFontWithoutImage", "<Font_3 id=\"f\" file=\"_b_a.xml\" image_asset_id=\"g\"/>",
                    "Font_3 'f': image 'g' is not in the package"},
        RefusalCase{"PrebuiltFontOnAnAtlasRectangle",
                    "<Atlas id=\"s\" file=\"small.png\"/><Image id=\"g\" atlas=\"s\"/>"
                    "<Font_3 id=\"f\" file=\"_b_a.xml\" image_asset_id=\"g\"/>",
                    "Font_3 'f': image 'g' is not one whole still image"},
        RefusalCase{"PrebuiltFontWithoutSource",
                    "<Image id=\"g\" file=\"small.png\"/><Font_3 id=\"f\" file=\"_b_none.xml\" "
                    "image_asset_id=\"g\"/>",
                    "Font_3 'f': missing source 'none.xml'"},
        RefusalCase{"ParticlesWithoutAParticle", "<ParticlesSystem id=\"p\" file=\"_b_a.xml\"/>",
                    "ParticlesSystem 'p': particle system 'a.xml' is not XML with a \"particle\" element"},
        RefusalCase{"ParticlesWithoutSource", "<ParticlesSystem id=\"p\" file=\"_b_none.xml\"/>",
                    "ParticlesSystem 'p': missing source 'none.xml'"},
        RefusalCase{"OldAnimationGeneration", "<AnimatedImage_2 id=\"a\" file=\"a.xml\"/>",
                    "unknown element 'AnimatedImage_2'"},
        RefusalCase{"ImageWithoutASize", "<Image id=\"i\" file=\"a.bin\"/>", "Image 'i': image has no size"},
        RefusalCase{"StatedSizeContradictsTheHeader",
                    "<Image id=\"i\" file=\"small.png\"><image_size width=\"9\" height=\"8\"/></Image>",
                    "Image 'i': stated image size contradicts 'small.png'"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vx::tools
