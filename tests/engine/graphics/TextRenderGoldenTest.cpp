/*
 * Renders one scene of text on a headless device and compares the captured picture with a stored
 * golden. SetUp builds a main font, a fallback and a scaled copy; Generate makes a font out of the
 * generator's PNG and geometry text. The test then paints a background, adds text and a frame
 * through Draw and Frame, ends the scene and reads the back buffer. Drawing order matters, since
 * later items lie over earlier ones.
 */
#include "vx/graphics/TextRender.h"

#include "support/GoldenImage.h"
#include "support/TestRendering.h"
#include "vx/fs/FileData.h"
#include "vx/graphics/Font.h"
#include "vx/graphics/FontBlock.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/TextFlags.h"
#include "vx/imagelib/DecodedImage.h"
#include "vx/imagelib/ImageLib.h"
#include "vxfontgen/FontGenerator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace vx::graphics
{
namespace
{

namespace gfx = platform::gfx;
using namespace TextFlags;

constexpr uint32_t s_Width = 640;
constexpr uint32_t s_Height = 360;
constexpr core::CColor s_None(0, 0, 0, 0);

constexpr char16_t s_Paragraph[] =
    u"To the west of the old barn, AV Tyler keeps a meadow where the wheat grows tall. Each morning the "
    u"tractor rolls out early and the caf\u00e9 opens its shutters. Visitors from Z\u00fcrich and "
    u"M\u00e1laga come for the honey and the quiet.";

// Text on headless OpenGL with DejaVu Sans 16 px from the font generator, against a golden. The golden's
// renderer text also names the generator's face and FreeType version, so that it is exact only when all
// of them match.
class textRenderGoldenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Rendering.Graphics().HasDevice());
        ASSERT_TRUE(Generate("U+0020-U+007E,U+00E1,U+00E9", m_Font, m_Versions));
        std::string unused;
        ASSERT_TRUE(Generate("U+0020,U+00DF,U+00FC", m_Fallback, unused));
        // The main font keeps a plain pointer to m_Fallback, so both must live equally long.
        // m_Scaled is copied after this line and so gets the fallback too.
        m_Font.m_ExtraFonts = {&m_Fallback};
        m_Scaled = m_Font;
        m_Scaled.m_Scale[0] = m_Scaled.m_Scale[1] = 1.5f;
    }

    // A font over a texture whose surface holds the generated glyph image as its own pixels.
    bool Generate(const char* chars, CFont& font, std::string& versions)
    {
        tools::SFontGenOptions options;
        options.m_FontPath = VX_DEJAVU_SANS;
        options.m_SizePx = 16;
        std::string error;
        tools::SFontGenOutput out;
        if (!tools::ParseCharRanges(chars, options.m_Codes, error) ||
            !tools::GenerateFont(options, out, error))
            return false;
        imagelib::CDecodedImage image;
        // The file data points into out.m_Png, so out has to stay alive and unchanged until the
        // image is decoded.
        const fs::CFileData data{out.m_Png.data(), uint32_t(out.m_Png.size()), fs::FileDataView};
        if (!imagelib::DecodeImage(CPathString(u"glyphs.png"), image, data))
            return false;
        CTexture* still = m_Rendering.Still(uint16_t(image.GetWidth()), uint16_t(image.GetHeight()));
        CSurface& surface = *still->m_Surface;
        surface.SetFlags(CSurface::FlagOwnPixels);
        surface.AllocatePixels();
        // The copy takes its length from the image alone. It relies on the surface having been
        // made with the image's width and height and using the same pixel layout.
        std::memcpy(surface.GetPixels(), image.GetPixels(), image.GetFrameSize());
        font.SetTexture(std::make_shared<CTexture>(*still));
        font.SetData(LoadFontBlock(BuildFontBlock(out.m_Geometry, image.GetWidth(), image.GetHeight())));
        // The versions are the text of the geometry's first XML comment. The 5 skips the opening
        // mark and its space: in "<!-- abc -->" from is 5, the end is found at 8, and 3 characters
        // are taken.
        const size_t from = out.m_Geometry.find("<!-- ") + 5;
        versions = out.m_Geometry.substr(from, out.m_Geometry.find(" -->", from) - from);
        return true;
    }

    // By default first and last are -1 and the selection colour is transparent, so nothing is
    // selected. The fixed dark colour is for selected glyphs only. A failed draw is reported but
    // the scene goes on.
    void Draw(const CFont& font, const char16_t* text, const CTextRect& rect, uint32_t flags,
              const core::CColor& color = core::CColor(), int32_t first = -1, int32_t last = -1,
              const core::CColor& selection = s_None)
    {
        EXPECT_TRUE(m_Renderer.GetTextRender().DrawText(
            m_Renderer, m_Renderer.GetContext(), font, text, 0, rect, flags, color, s_None,
            core::CColor(20, 20, 20, 255), selection, first, last));
    }

    void Frame(const CTextRect& r, const core::CColor& color)
    {
        const float x0 = float(r.x), y0 = float(r.y), x1 = float(r.x + r.width), y1 = float(r.y + r.height);
        m_Renderer.DrawLine({x0, y0}, {x1, y0}, color);
        m_Renderer.DrawLine({x1, y0}, {x1, y1}, color);
        m_Renderer.DrawLine({x1, y1}, {x0, y1}, color);
        m_Renderer.DrawLine({x0, y1}, {x0, y0}, color);
    }

    test::CTestRendering m_Rendering{gfx::Backend::Headless, s_Width, s_Height};
    CRenderer& m_Renderer = m_Rendering.Renderer();
    CFont m_Font;
    CFont m_Fallback;
    CFont m_Scaled;
    std::string m_Versions;
};

TEST_F(textRenderGoldenTest, Paragraphs)
{
    // The opaque background is painted first so that it lies under the text and covers the whole
    // target.
    m_Renderer.FillQuad(
        {{{0, 0}, {float(s_Width), 0}, {float(s_Width), float(s_Height)}, {0, float(s_Height)}}},
        core::CColor(34, 40, 49, 255));
    const core::CColor cream(250, 240, 210, 255);
    // The three 200 px columns start at 10, 220 and 430, so they end at 210, 420 and 630 and leave
    // 10 px between them.
    Draw(m_Font, s_Paragraph, {10, 8, 200, 200}, WordWrap, cream);
    Draw(m_Font, s_Paragraph, {220, 8, 200, 200}, WordWrap | Center, cream);
    Draw(m_Font, s_Paragraph, {430, 8, 200, 200}, WordWrap | Justify, cream);

    Draw(m_Font, u"Underlined and struck through", {10, 230, 300, 20}, Underline | Strikethrough,
         core::CColor(255, 200, 120, 255));
    // Both ends of the selection are inclusive: 2 to 10 covers the nine letters of "selection".
    Draw(m_Font, u"A selection in the middle", {10, 262, 300, 20}, 0, core::CColor(), 2, 10,
         core::CColor(120, 180, 255, 255));
    const CTextRect box{330, 226, 150, 40};
    Frame(box, core::CColor(140, 200, 140, 255));
    Draw(m_Font, u"Centred line", box, VCenter | Center, core::CColor(180, 255, 180, 255));
    Draw(m_Font, u"Right aligned", {330, 276, 300, 20}, Right, core::CColor(255, 160, 160, 255));
    Draw(m_Scaled, u"Scaled 1.5x: Today", {10, 296, 400, 40}, 0, cream);
    Draw(m_Font, u"Fallback: \u00fc \u00df \u00fcber Stra\u00dfe", {330, 316, 300, 30}, 0, cream);

    // The scene is ended before the back buffer is captured, so that the picture is complete.
    m_Renderer.GetBatcher().EndScene();
    gfx::GlDevice& gl = m_Rendering.Graphics().Gl();
    EXPECT_TRUE(test::MatchesGolden("text_paragraphs", gl.CaptureBackBuffer(), s_Width, s_Height,
                                    gl.GetGlRenderer() + " | " + m_Versions, gl.GetGlVersion()));
}

} // namespace
} // namespace vx::graphics
