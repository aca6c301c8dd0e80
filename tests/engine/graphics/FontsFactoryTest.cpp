/*
 * Feeds font descriptors to the fonts factory and checks the fonts, result codes and log lines
 * that come out. The fixture registers and loads a package with one glyph image; the tests then
 * offer a font as a serialised record with one data block, which holds either geometry XML or a
 * prebuilt block. The factory joins that table to the image's texture, found by its id. Further
 * tests cover reference fonts, fallback lists and release order, and the last one loads the game's
 * own package and draws with its fonts.
 */
#include "vx/graphics/factories/FontsFactory.h"

#include "support/ImageWriters.h"
#include "support/ManualClock.h"
#include "support/ResTestSupport.h"
#include "support/TestFont.h"
#include "support/TestGraphics.h"
#include "support/TestImageDescs.h"
#include "support/TestRendering.h"
#include "vx/core/TimeSystem.h"
#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/GamePackManager.h"
#include "vx/graphics/FontBlock.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/res/FontAssetDescV3.h"
#include "vx/res/Package.h"
#include "vx/res/PackagesHolder.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <limits>
#include <optional>

namespace vx::graphics
{
namespace
{

using Bytes = std::vector<uint8_t>;

Bytes GlyphPng(uint32_t size)
{
    test::SPngPicture picture;
    picture.m_Width = picture.m_Height = size;
    picture.m_ColorType = PNG_COLOR_TYPE_RGBA;
    // Four bytes per pixel, all 255, make an opaque white square. Widening to size_t first keeps
    // the product from overflowing 32 bits.
    picture.m_Rows.assign(size_t(size) * size * 4, 255);
    return test::WritePng(picture);
}

std::unique_ptr<res::CFontAssetDescV3>
FontDesc(const char* id, const std::vector<std::pair<const char*, std::string>>& attributes)
{
    auto desc =
        std::make_unique<res::CFontAssetDescV3>(res::AssetTypeFont3, IdString(id), IdString("Windows"));
    desc->SetPackageId(IdString("pkg"));
    // Attributes reach the descriptor one by one in the order given, as name and text.
    for (const auto& [name, value] : attributes)
        desc->OnDescAttribute(name, value);
    return desc;
}

class fontsFactoryTest : public test::CResTest
{
protected:
    fontsFactoryTest()
    {
        // The globals point at members of this fixture, so they are set before the package loads
        // and cleared again in the destructor.
        g_GraphicsFactory = &m_Graphics;
        g_FontsFactory = &m_Fonts;
        auto image = test::ImageDesc(R"(file="glyphs.png")", R"(<image_size width="256" height="256"/>)");
        image->SetId(IdString("glyphs"));
        image->SetType(res::AssetTypeImage);
        image->SetPackageId(IdString("images"));
        tools::SPackageAsset asset;
        asset.record.resize(image->GetDescSize());
        image->WriteRecord(asset.record.data());
        // The picture is as large as the surface size used for m_Block, so prebuilt and XML fonts
        // get the same texture coordinates.
        asset.blocks[0] = GlyphPng(test::TestFontSurfaceSize);
        IdString id;
        EXPECT_EQ(Manager().RegisterPackage(m_Env.MapReadOnly(tools::CPackageWriter::Write(
                                                test::MakePackage("images", {std::move(asset)}))),
                                            id),
                  res::ResOk);
        EXPECT_EQ(Manager().GetPackages().back()->Load(false), res::ResOk);
        // Drops whatever the setup logged, so that each test counts only its own lines.
        m_Log.Clear();
    }
    ~fontsFactoryTest() override
    {
        // Fonts hold on to textures, so they are released before the graphics factory. Clearing
        // the globals comes last, while the factories are still alive, because members are
        // destroyed only after this body ends.
        m_Fonts.ReleaseAll();
        m_Graphics.ReleaseAll();
        m_Graphics.Update();
        g_FontsFactory = nullptr;
        g_GraphicsFactory = nullptr;
    }

    // Offers a descriptor's record with one block, as a package would.
    // `scaleX` replaces the record's horizontal scale when given.
    res::Result Offer(const res::CXmlAssetDesc& desc, const Bytes* block,
                      std::optional<float> scaleX = std::nullopt)
    {
        Bytes record(desc.GetDescSize());
        desc.WriteRecord(record.data());
        // Writing into the finished record lets values such as NaN reach the factory without
        // passing through the descriptor's attribute parsing.
        if (scaleX)
            std::memcpy(record.data() + res::CFontAssetDescV3::ScaleOffset, &*scaleX, sizeof(float));
        res::SAssetDescHead head;
        EXPECT_TRUE(head.Read(misc::CByteView(record.data(), record.size())));
        auto data = std::make_unique<res::CAssetData>();
        if (block)
        {
            data->blockCount = 1;
            // The block is a view of the caller's bytes and not a copy, so they must stay alive
            // during the call. Without a block the data object is still passed, but with a count
            // of 0.
            data->blocks[0] = {block->data(), uint32_t(block->size()), fs::FileDataView};
        }
        return m_Fonts.OnNewResource(
            res::CAssetRecordView(misc::CByteView(record.data(), record.size()), head), std::move(data));
    }

    res::Result OfferGeometry(const char* id,
                              std::vector<std::pair<const char*, std::string>> attributes = {})
    {
        // The defaults go in front, so the caller's attributes are applied after them.
        attributes.insert(attributes.begin(), {{"file", "geometry.xml"}, {"image_asset_id", "glyphs"}});
        return Offer(*FontDesc(id, attributes), &m_Geometry);
    }

    test::CTestGraphics m_Device{platform::gfx::Backend::Recording, 256, 144, 2048};
    test::CManualClock m_Clock;
    // Members are built in the order declared: the clock before the time system that refers to it,
    // and that before the graphics factory. The same holds below, where the geometry text must
    // exist before the bytes and the block made from it.
    core::CTimeSystem m_Time{m_Clock};
    CGraphicsFactory m_Graphics{m_Time};
    CFontsFactory m_Fonts;
    const std::string m_GeometryText = test::TestFontGeometry();
    const Bytes m_Geometry{m_GeometryText.begin(), m_GeometryText.end()};
    const Bytes m_Block =
        BuildFontBlock(m_GeometryText, test::TestFontSurfaceSize, test::TestFontSurfaceSize);
};

TEST_F(fontsFactoryTest, BuildsAFontFromGeometryOverItsImage)
{
    ASSERT_EQ(OfferGeometry("text", {{"color", "#128 255 0 0"}, {"scale", "1.5 2"}}), res::ResOk);
    CFont* font = m_Fonts.GetFont(IdString("text"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetTexture(), m_Graphics.GetTexture(IdString("glyphs")));
    EXPECT_EQ(font->m_PixHeight, 14);
    EXPECT_EQ(font->m_BaselineOffset, 4);
    // The first number of "#128 255 0 0" is the alpha.
    EXPECT_EQ(font->m_Color.a, 128);
    EXPECT_EQ(font->m_Scale[0], 1.5f);
    const FontGlyph* glyph = font->FindGlyph('B');
    ASSERT_NE(glyph, nullptr);
    // The glyph B starts 16 pixels from the left of the 256 pixel wide image.
    EXPECT_EQ(glyph->left, 16.0f * (1.0f / 256.0f));
    std::vector<IdString> ids;
    EXPECT_EQ(m_Fonts.CollectDependencies(ids, IdString("text")), res::ResOk);
    EXPECT_EQ(ids, std::vector<IdString>{IdString("glyphs")});
}

TEST_F(fontsFactoryTest, APrebuiltBlockGivesTheSameTable)
{
    ASSERT_EQ(OfferGeometry("xml"), res::ResOk);
    // The "_b_" in front of the file name marks the data as a prebuilt block; the other font,
    // without it, is read as XML.
    ASSERT_EQ(Offer(*FontDesc("bin", {{"file", "_b_geometry.xml"}, {"image_asset_id", "glyphs"}}), &m_Block),
              res::ResOk);
    const CFont* xml = m_Fonts.GetFont(IdString("xml"));
    const CFont* bin = m_Fonts.GetFont(IdString("bin"));
    ASSERT_TRUE(xml && bin);
    ASSERT_EQ(xml->GetData()->GetGlyphs().size(), bin->GetData()->GetGlyphs().size());
    EXPECT_EQ(bin->FindGlyph('o')->pairs[0].amount, -3);
    EXPECT_EQ(bin->m_Baseline, xml->m_Baseline);
}

TEST_F(fontsFactoryTest, RefusesUnusableData)
{
    Bytes damaged = m_Block;
    // One flipped bit in the magic number is enough for the block to be refused.
    damaged[0] ^= 1;
    const struct
    {
        const char* file;
        const Bytes* block;
        res::Result result;
        const char* line;
    } cases[] = {
        {"_b_font", &damaged, res::ResNoData, "Can not use passed data"},
        {"font.xml", nullptr, res::ResNotFound, "Font 'f' has incomplete declaration."},
    };
    for (const auto& c : cases)
    {
        m_Log.Clear();
        EXPECT_EQ(Offer(*FontDesc("f", {{"file", c.file}, {"image_asset_id", "glyphs"}}), c.block), c.result);
        EXPECT_EQ(m_Log.Count("res", 3, c.line), 1u) << c.line;
        EXPECT_FALSE(m_Fonts.HasResource(IdString("f")));
    }
}

TEST_F(fontsFactoryTest, ANullPrebuiltBlockIsRefused)
{
    auto data = std::make_unique<res::CAssetData>();
    // One block is announced but its entry is left as constructed. Offer would fill that entry in,
    // so the test calls OnNewFont directly.
    data->blockCount = 1;
    EXPECT_EQ(
        m_Fonts.OnNewFont(*FontDesc("f", {{"file", "_b_f"}, {"image_asset_id", "glyphs"}}), std::move(data)),
        res::ResNoData);
    EXPECT_EQ(m_Log.Count("res", 3, "Can not use passed data"), 1u);
}

TEST_F(fontsFactoryTest, AMissingImageIsReported)
{
    // The geometry itself is good; only the image id is unknown, so the refusal comes from the
    // texture lookup.
    EXPECT_EQ(Offer(*FontDesc("f", {{"file", "f.xml"}, {"image_asset_id", "nothing"}}), &m_Geometry),
              res::ResNoProfile);
    EXPECT_EQ(m_Log.Count("res", 3, "Error loading texture 'nothing' for font 'f'"), 1u);
}

TEST_F(fontsFactoryTest, AnotherTypeIsLogged)
{
    auto desc = FontDesc("f", {{"file", "f.xml"}, {"image_asset_id", "glyphs"}});
    // The attributes are set while it is still a font, so the record differs from a usable one
    // only in its type.
    desc->SetType(res::AssetTypeImage);
    EXPECT_EQ(Offer(*desc, &m_Geometry), res::ResNotFound);
    EXPECT_EQ(m_Log.Count("res", 3, "CCFontsFactory::OnNewResource called with invalid asset: f"), 1u);
}

TEST_F(fontsFactoryTest, ASecondFontWithTheSameIdLeavesTheFirst)
{
    ASSERT_EQ(OfferGeometry("f", {{"scale", "2 2"}}), res::ResOk);
    EXPECT_EQ(OfferGeometry("f"), res::ResAlreadyPresent);
    // The second offer carried no scale, so a value of 2 shows that the first font was not
    // replaced.
    EXPECT_EQ(m_Fonts.GetFont(IdString("f"))->m_Scale[0], 2.0f);
}

TEST_F(fontsFactoryTest, AReferenceFontIsCopiedWithItsFallbacksFirst)
{
    ASSERT_EQ(OfferGeometry("a"), res::ResOk);
    ASSERT_EQ(OfferGeometry("b"), res::ResOk);
    ASSERT_EQ(OfferGeometry("base", {{"extra_fonts", "a"}}), res::ResOk);
    // A font that names a reference in marking_asset_id needs no data of its own. It shares the
    // table and texture of "base" and takes over its fallbacks.
    ASSERT_EQ(
        m_Fonts.OnNewFont(*FontDesc("copy", {{"marking_asset_id", "base"}, {"extra_fonts", "b"}}), nullptr),
        res::ResOk);
    const CFont* copy = m_Fonts.GetFont(IdString("copy"));
    const CFont* base = m_Fonts.GetFont(IdString("base"));
    ASSERT_TRUE(copy && base);
    EXPECT_EQ(copy->GetData(), base->GetData());
    EXPECT_EQ(copy->GetTexture(), base->GetTexture());
    // The inherited fallback a comes before the font's own b, and the order matters because
    // fallbacks are searched from the front.
    EXPECT_EQ(copy->m_ExtraFonts,
              (std::vector<CFont*>{m_Fonts.GetFont(IdString("a")), m_Fonts.GetFont(IdString("b"))}));

    EXPECT_EQ(m_Fonts.OnNewFont(*FontDesc("lost", {{"marking_asset_id", "none"}}), nullptr),
              res::ResNotRegistered);
    EXPECT_EQ(m_Log.Count("res", 3, "Specified reference font 'none' does not exists"), 1u);
}

TEST_F(fontsFactoryTest, ExtraFontsSkipEmptyAndUnknownNames)
{
    ASSERT_EQ(OfferGeometry("a"), res::ResOk);
    ASSERT_EQ(OfferGeometry("b"), res::ResOk);
    // The double space yields an empty name and "later" is not a registered font; both are passed
    // over without a log line.
    ASSERT_EQ(OfferGeometry("f", {{"extra_fonts", "a  later b"}}), res::ResOk);
    EXPECT_EQ(m_Fonts.GetFont(IdString("f"))->m_ExtraFonts,
              (std::vector<CFont*>{m_Fonts.GetFont(IdString("a")), m_Fonts.GetFont(IdString("b"))}));
    EXPECT_EQ(m_Log.Lines().size(), 0u);
}

TEST_F(fontsFactoryTest, ReleasingAFallbackTakesItOutOfEveryList)
{
    ASSERT_EQ(OfferGeometry("a"), res::ResOk);
    ASSERT_EQ(OfferGeometry("f", {{"extra_fonts", "a"}}), res::ResOk);
    EXPECT_EQ(m_Fonts.ReleaseResource(IdString("a")), res::ResOk);
    // The list holds plain pointers, so an entry left behind would point at a destroyed font.
    EXPECT_TRUE(m_Fonts.GetFont(IdString("f"))->m_ExtraFonts.empty());
    EXPECT_EQ(m_Fonts.ReleaseResource(IdString("a")), res::ResNotFound);
}

TEST_F(fontsFactoryTest, ARecordScaleThatIsNotPositiveIsOne)
{
    for (const float scale :
         {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        m_Log.Clear();
        ASSERT_EQ(
            Offer(*FontDesc("f", {{"file", "f.xml"}, {"image_asset_id", "glyphs"}}), &m_Geometry, scale),
            res::ResOk);
        EXPECT_EQ(m_Fonts.GetFont(IdString("f"))->m_Scale[0], 1.0f) << scale;
        EXPECT_EQ(m_Log.Count("font", 2, "Font 'f' has a scale that is not a positive number; 1.0 is used"),
                  1u);
        // The next round offers the same id again, which would be refused as already present if
        // the font were kept.
        m_Fonts.ReleaseAll();
    }
}

TEST_F(fontsFactoryTest, TheEmptyIdIsNoFont)
{
    EXPECT_EQ(m_Fonts.GetFont(IdString()), nullptr);
    std::vector<IdString> ids;
    // The empty id and an id that is merely unknown give different results.
    EXPECT_EQ(m_Fonts.CollectDependencies(ids, IdString()), res::ResNotLoaded);
    EXPECT_EQ(m_Fonts.CollectDependencies(ids, IdString("none")), res::ResNotFound);
}

TEST_F(fontsFactoryTest, TheImageMayUnloadFirst)
{
    ASSERT_EQ(OfferGeometry("f"), res::ResOk);
    // The font shares ownership of the texture, so texture and surface remain after the package
    // has been unloaded and the graphics factory has run its update.
    ASSERT_EQ(Manager().GetPackages().back()->Unload(true, false), res::ResOk);
    m_Graphics.Update();
    const CFont* font = m_Fonts.GetFont(IdString("f"));
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->GetTexture(), nullptr);
    EXPECT_NE(font->GetTexture()->m_Surface, nullptr);
}

} // namespace
} // namespace vx::graphics

namespace vx::graphics
{
namespace
{

// The built "game.pack": its "main_package" carries the generated fonts as prebuilt blocks, drawn here
// through the manager, the graphics factory and the fonts factory.
TEST(fontsFactoryMainPackage, TheShippedFontsDrawText)
{
    test::CInstalledManager installed;
    test::CTestRendering rendering(platform::gfx::Backend::Recording, 512, 256);
    CFontsFactory fonts;
    // Set before any package loads, since loading is what brings the fonts into this factory. It
    // is reset at the end because it points at a local object.
    g_FontsFactory = &fonts;

    fs::CGamePackManager packs;
    fs::CFileAccessProviders::SRoots roots;
    // The empty u"" in front turns the path macro into a UTF-16 literal when the two are joined.
    roots.workingDir = CPathString(u"" VX_GAME_DIR);
    const fs::CFileAccessProviders providers(roots, packs);
    packs.Init(providers);
    // The registrar has to be in place before RegisterPackages, so that the packages found in the
    // pack reach the manager.
    packs.SetPackageRegistrar(installed.manager.get());
    ASSERT_TRUE(packs.RegisterPackages(res::GamePackName));
    {
        res::CPackagesHolder holder;
        ASSERT_TRUE(holder.SetPackages(res::MainPackageName.Text()));
        // Loading may still be running after SetPackages, so the fonts are looked up only after
        // this wait.
        holder.WaitForPackages();
        for (const char* id : {"font_text", "number_font", "cheatfont"})
        {
            const CFont* font = fonts.GetFont(IdString(id));
            ASSERT_NE(font, nullptr) << id;
            EXPECT_NE(font->FindGlyph('7'), nullptr) << id;
            rendering.Renderer().DrawText(*font, u"To 42", 10, 10, core::CColor(), core::CColor(0, 0, 0, 0));
            // Four of the five characters are drawn, with six entries each, which makes 24.
            EXPECT_EQ(rendering.Drawn().size(), 4u * 6) << id; // the space has no image
        }
        // Given up before the pack is unregistered below; after both steps the fonts must be gone
        // from the factory.
        holder.ReleasePackages();
    }
    packs.UnregisterPackages(res::GamePackName);
    EXPECT_FALSE(fonts.HasResource(IdString("font_text")));
    g_FontsFactory = nullptr;
}

} // namespace
} // namespace vx::graphics
