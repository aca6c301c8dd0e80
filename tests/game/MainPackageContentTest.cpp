#include "GamePackFixture.h"

#include "support/LogCapture.h"
#include "support/TextFiles.h"

#include "vx/anim/Clip.h"
#include "vx/anim/ClipViewObject.h"
#include "vx/graphics/Font.h"
#include "vx/graphics/ParticleXml.h"
#include "vx/graphics/Texture.h"
#include "vx/res/StringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace vx;

// The built "game.pack" with "main_package" loaded, in the language.
class MainPackageContentTest : public game::test::CGamePackFixture
{
protected:
    explicit MainPackageContentTest(const char* language = "en") : CGamePackFixture(language, 960, 540) {}
};

TEST_F(MainPackageContentTest, LoadsSilentlyAndEveryImageReachesTheFactory)
{
    ASSERT_TRUE(m_Registered);
    for (const test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
    for (const char* id :
         {"bg_meadow", "windmill_frames", "windmill", "gui_cursors", "gui_cursors_pointer",
          "gui_cursors_hand", "gui_cursors_text", "gui_cursors_hourglass", "font_text_image", "bird_flap_frames",
         "bird_flap", "sun_glow", "pollen_dot", "sign_board", "butterfly_flap_frames", "butterfly_flap"})
        EXPECT_TRUE(m_Factory.HasResource(IdString(id))) << id;
    // The sky is a prebuilt block that builds its three objects, each with its image.
    EXPECT_TRUE(m_Clips.HasResource(IdString("meadow_sky")));
    anim::CClip sky;
    ASSERT_TRUE(sky.Load(IdString("meadow_sky")));
    ASSERT_EQ(sky.GetObjects().size(), 3u);
    for (const auto& object : sky.GetObjects())
        EXPECT_FALSE(object->GetAssetName().IsEmpty()) << object->GetId().CStr();
    // The meadow nests the sky and the three field clips, each compiled from XML at load.
    anim::CClip meadow;
    ASSERT_TRUE(meadow.Load(IdString("meadow")));
    ASSERT_EQ(meadow.GetObjects().size(), 4u);
    for (const auto& object : meadow.GetObjects())
    {
        ASSERT_EQ(object->GetTypeName(), "clip");
        EXPECT_FALSE(static_cast<const anim::CClipViewObject&>(*object).GetClip().GetObjects().empty())
            << object->GetId().CStr();
    }
    // "pollen" is packed as the record its source parses to; "sign_sparkle" stays XML.
    const std::string source = test::ReadTextFile(VX_DATA_SOURCE "/main_package/particles/pollen.xml");
    graphics::CParticleEmitterDesc parsed;
    ASSERT_TRUE(graphics::ParseParticleXml(source.data(), source.size(), IdString("pollen"), parsed));
    const graphics::CParticleEmitterDesc* packed = m_Particles.GetParticleSystem(IdString("pollen"));
    ASSERT_NE(packed, nullptr);
    std::vector<uint8_t> expected(graphics::CParticleEmitterDesc::RecordSize), actual(expected.size());
    parsed.Write(expected.data());
    packed->Write(actual.data());
    EXPECT_EQ(actual, expected);
    EXPECT_TRUE(m_Particles.HasResource(IdString("sign_sparkle")));
    for (const test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
    EXPECT_TRUE(m_Strings->HasResource(IdString("strings")));
    EXPECT_TRUE(m_Fonts.HasResource(IdString("font_text")));
    // The window title of "game.xml".
    EXPECT_EQ(m_Strings->ExpandReferences("$9000"), u"Meadowlark");
}

// Every character of every string of each language's table has a glyph in the game's font.
class MainPackageLanguageTest : public MainPackageContentTest, public testing::WithParamInterface<const char*>
{
protected:
    MainPackageLanguageTest() : MainPackageContentTest(GetParam()) {}
};

TEST_P(MainPackageLanguageTest, TheGameFontCoversEveryCharacterOfEveryString)
{
    const graphics::CFont* font = m_Fonts.GetFont(IdString("font_text"));
    ASSERT_NE(font, nullptr);
    // The ids of the language's table in the sources; the texts the loaded pack gives for them.
    const std::string source =
        test::ReadTextFile(std::string(VX_DATA_SOURCE "/main_package/strings/strings#") + GetParam() + ".xml");
    res::CStringTable table;
    ASSERT_TRUE(res::ParseStringTable(table, source.data(), source.size(), false));
    // The quit question, the damaged-profile notice and the menu's captions among them.
    for (const int32_t id : {956, 34, 9064, 9065, 9066, 9067, 9068, 9069})
        EXPECT_EQ(table.offsets.count(id), 1u) << id;
    for (const auto& [id, offset] : table.offsets)
    {
        const char16_t* text = m_Strings->FindString(id);
        ASSERT_NE(text, nullptr) << id;
        EXPECT_NE(*text, u'\0') << id;
        for (const char16_t* c = text; *c; ++c)
            EXPECT_NE(font->FindGlyph(*c), nullptr) << id << " U+" << int(*c);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, MainPackageLanguageTest, testing::Values("en", "de"));

// Glyph images lie inside the font's one texture and never overlap, so no glyph samples another.
TEST_F(MainPackageContentTest, FontGlyphRectanglesLieInsideTheTextureApart)
{
    const graphics::CFont* font = m_Fonts.GetFont(IdString("font_text"));
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->GetTexture(), nullptr);
    const int width = font->GetTexture()->GetWidth(), height = font->GetTexture()->GetHeight();
    EXPECT_LE(width, 1024);
    EXPECT_LE(height, 1024);
    const std::vector<graphics::FontGlyph>& glyphs = font->GetData()->GetGlyphs();
    ASSERT_GT(glyphs.size(), 95u);
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        const graphics::FontGlyph& a = glyphs[i];
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= width && a.y + a.height <= height) << a.code;
        for (size_t j = i + 1; j < glyphs.size(); ++j)
        {
            const graphics::FontGlyph& b = glyphs[j];
            const bool apart = a.width == 0 || b.width == 0 || a.height == 0 || b.height == 0 ||
                               a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << a.code << " and " << b.code;
        }
    }
}

} // namespace
