#include "SampleScreen.h"

#include "support/GoldenImage.h"
#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/TestGraphics.h"

#include "vx/anim/Clip.h"
#include "vx/anim/ClipsFactory.h"
#include "vx/app/Application.h"
#include "vx/app/D3D9AppGraphics.h"
#include "vx/core/TimeSystem.h"
#include "vx/core/Timer.h"
#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/GamePackManager.h"
#include "vx/graphics/Font.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/FontsFactory.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/res/PackagesHolder.h"
#include "vx/res/ResourceManager.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/factories/StringsFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{

using namespace vx;

constexpr uint32_t kWidth = 960;
constexpr uint32_t kHeight = 540;

// The built "game.pack" with "main_package" loaded into the graphics and clips factories, on headless
// OpenGL with the device's own texture limit (the background is 2732 wide); the windmill's clock and the
// sky's time are set by hand.
class SampleScreenTest : public testing::Test
{
protected:
    explicit SampleScreenTest(const char* language = "en")
        : m_Strings(std::make_unique<res::CStringsFactory>(IdString(language)))
    {
        g_GraphicsFactory = &m_Factory;
        g_ClipsFactory = &m_Clips;
        g_StringsFactory = m_Strings.get();
        g_FontsFactory = &m_Fonts;
        fs::CFileAccessProviders::SRoots roots;
        roots.workingDir = CPathString(u"" VX_GAME_DIR);
        m_Providers = std::make_unique<fs::CFileAccessProviders>(roots, m_Packs);
        m_Packs.Init(*m_Providers);
        m_Packs.SetPackageRegistrar(g_ResourceManager);
        m_Registered = m_Packs.RegisterPackages(res::GamePackName);
        m_Holder.SetPackages(res::MainPackageName.Text());
        m_Holder.WaitForPackages();
        m_Renderer.InitGraphics();
        m_Renderer.m_Width = kWidth;
        m_Renderer.m_Height = kHeight;
    }

    ~SampleScreenTest() override
    {
        m_Screen = nullptr;
        m_Holder.ReleasePackages();
        m_Packs.UnregisterPackages(res::GamePackName);
        m_Factory.Update();
        g_GraphicsFactory = nullptr;
        g_StringsFactory = nullptr;
        g_FontsFactory = nullptr;
    }

    // One frame of the screen on a virtual screen of the width, as the application renders it.
    std::vector<uint8_t> Frame(int sourceWidth, bool keepAspect, int64_t timeMs, int32_t skyMs = 0)
    {
        if (!keepAspect)
            m_Renderer.DisableAspectKeeping();
        m_Renderer.SetSourceSize(sourceWidth, 1536);
        m_Screen = std::make_unique<game::CSampleScreen>(core::CTimeSystem::Instance());
        if (m_Screen->m_Windmill.m_Timer)
            m_Screen->m_Windmill.m_Timer->SetTotal(static_cast<int32_t>(timeMs));
        m_Screen->m_Sky.SetTime(skyMs);
        EXPECT_TRUE(m_Renderer.BeginFrame());
        m_Screen->Draw(m_Renderer);
        app::CApplication::DrawLetterbox(m_AppGraphics, m_Renderer);
        m_Renderer.GetBatcher().EndScene();
        return m_Graphics.Gl().CaptureBackBuffer();
    }

    test::CLogCapture m_Log;
    test::CTestGraphics m_Graphics{platform::gfx::Backend::Headless, kWidth, kHeight};
    test::CResourceManagerScope m_Manager;
    graphics::CGraphicsFactory m_Factory{core::CTimeSystem::Instance()};
    anim::CClipsFactory m_Clips;
    std::unique_ptr<res::CStringsFactory> m_Strings;
    graphics::CFontsFactory m_Fonts;
    fs::CGamePackManager m_Packs;
    std::unique_ptr<fs::CFileAccessProviders> m_Providers;
    bool m_Registered = false;
    res::CPackagesHolder m_Holder;
    graphics::CRenderer m_Renderer;
    app::CD3D9AppGraphics m_AppGraphics;
    std::unique_ptr<game::CSampleScreen> m_Screen;
};

TEST_F(SampleScreenTest, MainPackageLoadsSilentlyAndEveryImageReachesTheFactory)
{
    ASSERT_TRUE(m_Registered);
    for (const test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
    for (const char* id :
         {"bg_meadow", "windmill_frames", "windmill", "gui_cursors", "gui_cursors_pointer",
          "gui_cursors_hand", "gui_cursors_text", "gui_cursors_hourglass", "font_text_image", "bird_flap_frames",
         "bird_flap", "sun_glow"})
        EXPECT_TRUE(m_Factory.HasResource(IdString(id))) << id;
    // The sky is a prebuilt block that builds its three objects, each with its image.
    EXPECT_TRUE(m_Clips.HasResource(IdString("meadow_sky")));
    anim::CClip sky;
    ASSERT_TRUE(sky.Load(IdString("meadow_sky")));
    ASSERT_EQ(sky.GetObjects().size(), 3u);
    for (const auto& object : sky.GetObjects())
        EXPECT_FALSE(object->GetAssetName().IsEmpty()) << object->GetId().CStr();
    for (const test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
    EXPECT_TRUE(m_Strings->HasResource(IdString("strings")));
    EXPECT_TRUE(m_Fonts.HasResource(IdString("font_text")));
    // The window title of "game.xml".
    EXPECT_EQ(m_Strings->ExpandReferences("$9000"), u"Meadowlark");
}

// Every character of each language's strings has a glyph in the game's font.
class SampleScreenLanguageTest : public SampleScreenTest, public testing::WithParamInterface<const char*>
{
protected:
    SampleScreenLanguageTest() : SampleScreenTest(GetParam()) {}
};

TEST_P(SampleScreenLanguageTest, TheGameFontCoversEveryCharacterOfTheStrings)
{
    const graphics::CFont* font = m_Fonts.GetFont(IdString("font_text"));
    ASSERT_NE(font, nullptr);
    for (const int id : {9000, 9001})
    {
        const std::u16string text = m_Strings->ExpandReferences("$" + std::to_string(id));
        ASSERT_FALSE(text.empty()) << id;
        for (const char16_t c : text)
            EXPECT_NE(font->FindGlyph(c), nullptr) << id << " U+" << int(c);
    }
}

// Glyph images lie inside the font's one texture and never overlap, so no glyph samples another.
TEST_F(SampleScreenTest, FontGlyphRectanglesLieInsideTheTextureApart)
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

INSTANTIATE_TEST_SUITE_P(Languages, SampleScreenLanguageTest, testing::Values("en", "de"));

struct SGoldenCase
{
    const char* m_Name;
    const char* m_Language;
    const char* m_Golden;
    int m_SourceWidth;
    bool m_KeepAspect;
    int64_t m_TimeMs;
    int32_t m_SkyMs = 0;
};

void PrintTo(const SGoldenCase& c, std::ostream* out)
{
    *out << c.m_Name;
}

class SampleScreenGoldenTest : public SampleScreenTest, public testing::WithParamInterface<SGoldenCase>
{
protected:
    SampleScreenGoldenTest() : SampleScreenTest(GetParam().m_Language) {}
};

TEST_P(SampleScreenGoldenTest, FrameMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    const SGoldenCase& c = GetParam();
    const std::vector<uint8_t> frame = Frame(c.m_SourceWidth, c.m_KeepAspect, c.m_TimeMs, c.m_SkyMs);
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);
    EXPECT_TRUE(m_Fonts.HasResource(IdString("font_text")));
    platform::gfx::GlDevice& gl = m_Graphics.Gl();
    EXPECT_TRUE(
        test::MatchesGolden(c.m_Golden, frame, kWidth, kHeight, gl.GetGlRenderer(), gl.GetGlVersion()));
}

// The game's virtual screen (stretched) at the start of the windmill's loop and of the sky (no bird in the
// band yet, the glow transparent), the square one kept in aspect behind bars, in the loop's fourth frame,
// and the sky 4 s on: both birds in the band and the glow over the sun.
INSTANTIATE_TEST_SUITE_P(Screens, SampleScreenGoldenTest,
                         testing::Values(SGoldenCase{"en", "en", "sample_screen_en", 2730, false, 0},
                                         SGoldenCase{"de", "de", "sample_screen_de", 2730, false, 0},
                                         // A language without a table falls back to the first one.
                                         SGoldenCase{"fr", "fr", "sample_screen_en", 2730, false, 0},
                                         SGoldenCase{"letterbox", "en", "sample_screen_letterbox", 2048, true,
                                                     300},
                                         SGoldenCase{"sky", "en", "sample_screen_sky", 2730, false, 0, 4000}),
                         [](const auto& info) { return std::string(info.param.m_Name); });

TEST_F(SampleScreenTest, LetterboxBarsAreBlackThoughTheBackgroundExtendsUnderThem)
{
    // 2048 x 1536 in 960 x 540: scale 540 / 1536, bars of 120 pixels.
    const std::vector<uint8_t> frame = Frame(2048, true, 0);
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);
    size_t coloured = 0;
    for (uint32_t y = 0; y < kHeight; ++y)
    {
        for (const auto& [from, to] : {std::pair{0u, 120u}, std::pair{840u, 960u}})
        {
            for (uint32_t x = from; x < to; ++x)
            {
                const uint8_t* p = &frame[(size_t(y) * kWidth + x) * 4];
                coloured += p[0] != 0 || p[1] != 0 || p[2] != 0;
            }
        }
    }
    EXPECT_EQ(coloured, 0u);
    const uint8_t* inside = &frame[(size_t(10) * kWidth + 121) * 4];
    EXPECT_NE(inside[0] + inside[1] + inside[2], 0);
}

TEST_F(SampleScreenTest, TheWindmillTurnsWhileTheRestStandsStill)
{
    const std::vector<uint8_t> first = Frame(2730, false, 0);
    const std::vector<uint8_t> later = Frame(2730, false, 300);
    // The windmill's rectangle in back-buffer pixels: the virtual screen is scaled to 960 x 540.
    const graphics::CFloatRect mill = game::CSampleScreen::WindmillRect(2730);
    const float k = float(kHeight) / 1536;
    size_t inside = 0, outside = 0;
    for (uint32_t y = 0; y < kHeight; ++y)
    {
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            const size_t at = (size_t(y) * kWidth + x) * 4;
            const bool differs = std::equal(&first[at], &first[at] + 4, &later[at]) == false;
            const bool inMill = x + 1 >= mill.m_X * k && x <= (mill.m_X + mill.m_Width) * k + 1 &&
                                y + 1 >= mill.m_Y * k && y <= (mill.m_Y + mill.m_Height) * k + 1;
            (inMill ? inside : outside) += differs;
        }
    }
    EXPECT_GT(inside, 100u);
    EXPECT_EQ(outside, 0u);
}

TEST_F(SampleScreenTest, TheSkyMovesInItsBandOnly)
{
    const std::vector<uint8_t> first = Frame(2730, false, 0, 0);
    const std::vector<uint8_t> later = Frame(2730, false, 0, 4000);
    // The band is the background's top 560 rows, scaled to 540 / 1536 of the back buffer.
    const float bandBottom = 560.0f * float(kHeight) / 1536;
    size_t inside = 0, outside = 0;
    for (uint32_t y = 0; y < kHeight; ++y)
    {
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            const size_t at = (size_t(y) * kWidth + x) * 4;
            const bool differs = std::equal(&first[at], &first[at] + 4, &later[at]) == false;
            (y <= bandBottom + 1 ? inside : outside) += differs;
        }
    }
    EXPECT_GT(inside, 1000u);
    EXPECT_EQ(outside, 0u);
}

} // namespace
