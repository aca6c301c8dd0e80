/*
 * Checks text layout, measuring, hit testing and drawing with exact numbers from a synthetic font.
 * The fixture's CharRect, Hit and Draw wrap CTextRender with default arguments, so a test names
 * only what it varies. Layout tests compare returned rectangles; drawing tests read the recorded
 * vertices from Drawn(), where fills and lines come before glyphs. Tests that need another gap or
 * scale change a copy of the font.
 */
#include "vx/graphics/TextRender.h"

#include "support/LogCapture.h"
#include "support/TestFont.h"
#include "support/TestRendering.h"
#include "vx/graphics/D3D9Batcher.h"
#include "vx/graphics/Font.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/TextFlags.h"
#include "vx/graphics/shaders/D3D9Shader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace vx::graphics
{
namespace
{

namespace gfx = platform::gfx;
using namespace TextFlags;

// The default colour is opaque white, which the drawing tests see as 0xFFFFFFFF.
constexpr core::CColor s_White;
constexpr core::CColor s_None(0, 0, 0, 0);

// The synthetic font (advance 10, images 8 x 12 at top offset 2, padding 1, stored height 14, baseline 10,
// offset 4, line height 16) over a 256 x 256 surface, on the recording device.
class textRenderTest : public ::testing::Test
{
protected:
    // The font needs a texture with a surface, because glyphs of a texture without one are not
    // drawn.
    textRenderTest() { m_Font.SetTexture(std::make_shared<CTexture>(*m_Rendering.Still(256, 256))); }

    // Returns the rectangle in the coordinates of rect, not relative to its corner. The -1 values
    // make a result that was never written stand out, and a null font means m_Font.
    CTextRect CharRect(const char16_t* text, int32_t index, uint32_t flags = 0,
                       CTextRect rect = {0, 0, 1000, 1000}, const CFont* font = nullptr)
    {
        CTextRect out{-1, -1, -1, -1};
        EXPECT_TRUE(m_Text.GetCharRect(font ? *font : m_Font, text, 0, rect, flags, index, out)) << index;
        return out;
    }

    struct SHit
    {
        int32_t index;
        bool before;
        bool upper;
    };
    // The point is relative to the corner of rect, which is why a rectangle at (100, 100) is still
    // hit at (15, 5). The index starts at -2 because -1 is a real answer, "no character here".
    SHit Hit(const CFont& font, const char16_t* text, int32_t x, int32_t y,
             CTextRect rect = {100, 100, 1000, 1000})
    {
        SHit hit{-2, false, false};
        EXPECT_TRUE(m_Text.HitTest(font, text, 0, rect, 0, x, y, hit.index, hit.before, &hit.upper));
        return hit;
    }

    // Hands back the result instead of checking it, so that a test can also expect a refusal.
    // Selected glyphs are red, which tells them from the white ones.
    bool Draw(const char16_t* text, uint32_t flags, CTextRect rect = {0, 0, 200, 100}, int32_t first = -1,
              int32_t last = -1, const core::CColor& selection = s_None,
              const core::CColor& background = s_None)
    {
        return m_Text.DrawText(m_Renderer, m_Renderer.GetContext(), m_Font, text, 0, rect, flags, s_White,
                               background, core::CColor(255, 0, 0, 255), selection, first, last);
    }

    test::CTestRendering m_Rendering{gfx::Backend::Recording, 256, 144};
    CRenderer& m_Renderer = m_Rendering.Renderer();
    CTextRender m_Text;
    CFont m_Font = test::MakeTestFont();
    test::CLogCapture m_Log;
};

TEST_F(textRenderTest, FlagsAreNormalisedOrRefused)
{
    // A refused call logs its line once. Where measuring accepts the flags only GetCharRect logs,
    // giving 1; where both refuse, the count is 2. Wrapping conflicts stay refused when measuring,
    // while SingleLine given by the caller lifts both the alignment conflict and word wrap.
    const struct
    {
        uint32_t flags;
        bool accepted;
        bool measured; // measuring adds single line, which clears the alignment bits
        const char* line;
    } cases[] = {
        {Center | Justify, false, true, "Invalid horizontal text alignment"},
        {Top | Bottom, false, true, "Invalid vertical text alignment"},
        {WordWrap | NoWrapExtra, false, false, "Invalid text wrapping flags"},
        {WordWrap | NoWrap, false, false, "Invalid text wrapping flags"},
        {SingleLine | WordWrap, true, true, nullptr},
        {SingleLine | Center | Justify, true, true, nullptr},
        {NoWrap | NoWrapExtra, true, true, nullptr},
    };
    for (const auto& c : cases)
    {
        m_Log.Clear();
        CTextSize size;
        CTextRect rect;
        EXPECT_EQ(m_Text.GetCharRect(m_Font, u"ab", 0, {0, 0, 5, 5}, c.flags, 0, rect), c.accepted)
            << c.flags;
        EXPECT_EQ(m_Text.GetTextSize(m_Font, u"ab", 0, {0, 0, 5, 5}, c.flags, size), c.measured) << c.flags;
        if (c.line)
        {
            EXPECT_EQ(m_Log.Count("graphics", 2, c.line), c.measured ? 1u : 2u) << c.flags;
        }
    }
    // Single line keeps the trimmed first line of a vertical centre.
    EXPECT_EQ(CharRect(u"ab", 0, SingleLine | VCenter, {0, 0, 100, 40}).height, 10);
    // Without VCenter nothing is trimmed, so the full stored height of 14 is kept; the trimmed
    // line above is lower by the font's offset of 4.
    EXPECT_EQ(CharRect(u"ab", 0, SingleLine, {0, 0, 100, 40}).height, 14);

    m_Log.Clear();
    // A null string is refused and logged, unlike an empty one, which draws nothing and succeeds.
    EXPECT_FALSE(Draw(nullptr, 0));
    EXPECT_EQ(m_Log.Count("graphics", 3, "CTextRender::RenderText - invalid string pointer"), 1u);
}

TEST_F(textRenderTest, WordWrapBreaksAtTheLastSpace)
{
    // "aaa bbb" is 66 px; the "c" after the space crosses 75, the space is consumed.
    const CTextRect rect{0, 0, 75, 100};
    EXPECT_EQ(CharRect(u"aaa bbb ccc", 8, WordWrap, rect), (CTextRect{0, 16, 10, 14}));
    // Earlier trailing spaces stay in the line's width: "ab " is 26 wide, right aligned at 35 - 26.
    EXPECT_EQ(CharRect(u"ab  cd", 0, WordWrap | Right, {0, 0, 35, 100}).x, 9);
    // The consumed space keeps its index 3, so "c" is index 4. "cd" is 20 wide and starts at 35 -
    // 20 = 15.
    EXPECT_EQ(CharRect(u"ab  cd", 4, WordWrap | Right, {0, 0, 35, 100}), (CTextRect{15, 16, 10, 14}));
    // The first character is never the break: " a" stays together.
    EXPECT_EQ(CharRect(u" aaaa", 1, WordWrap, {0, 0, 15, 100}).y, 0);
    // The space takes 6 and the first "a" ends at 16, past 15. With no break to go back to, the
    // line ends after that "a" and index 2 moves down.
    EXPECT_EQ(CharRect(u" aaaa", 2, WordWrap, {0, 0, 15, 100}).y, 16);
    // A word longer than the line ends after the character that crossed the width.
    EXPECT_EQ(CharRect(u"abcdef", 2, WordWrap, {0, 0, 25, 100}), (CTextRect{20, 0, 10, 14}));
    EXPECT_EQ(CharRect(u"abcdef", 3, WordWrap, {0, 0, 25, 100}), (CTextRect{0, 16, 10, 14}));
}

TEST_F(textRenderTest, AZeroWidthPutsOneCharacterOnEachLine)
{
    EXPECT_EQ(CharRect(u"abcd", 3, WordWrap, {0, 0, 0, 100}), (CTextRect{0, 48, 10, 14}));
}

TEST_F(textRenderTest, JustifyStretchesLinesOfThreeWordsOrMore)
{
    // 72 px of "aa bb cc"; the gap is (width - 72) / 2, the remainder stays at the right edge.
    EXPECT_EQ(CharRect(u"aa bb cc", 7, Justify, {0, 0, 100, 50}).x, 90);
    // The gap is a whole number: 29 / 2 gives 14, as 28 / 2 does for a width of 100. The last "c"
    // moves from 62 to 62 + 2 * 14 = 90.
    EXPECT_EQ(CharRect(u"aa bb cc", 7, Justify, {0, 0, 101, 50}).x, 90);
    // Two words are left as they are: 10 + 10 + 6 = 26.
    EXPECT_EQ(CharRect(u"aa bb", 3, Justify, {0, 0, 100, 50}).x, 26);
    // A line ended by a line feed counts its words like the last line.
    EXPECT_EQ(CharRect(u"aa bb cc\nx", 7, Justify, {0, 0, 100, 50}).x, 90);
    // Wider than the rectangle: no gap.
    EXPECT_EQ(CharRect(u"aa bb cc", 7, Justify, {0, 0, 50, 50}).x, 62);
}

TEST_F(textRenderTest, KerningMovesThePen)
{
    EXPECT_EQ(CharRect(u"AV", 1).x, 8);
    EXPECT_EQ(CharRect(u"To", 1).x, 7);
    // Kerning applies to neighbours only. The "a" between "A" and "V" keeps the full advances, 10
    // + 10.
    EXPECT_EQ(CharRect(u"AaV", 2).x, 20);
}

TEST_F(textRenderTest, VerticalAlignmentCountsATrailingEmptyLine)
{
    // Two lines of 16, less the trimmed 4: (100 - 28) / 2.
    EXPECT_EQ(CharRect(u"a\n", 0, VCenter, {0, 0, 50, 100}), (CTextRect{0, 36, 10, 10}));
    EXPECT_EQ(CharRect(u"a\nb", 2, Bottom, {0, 0, 50, 100}), (CTextRect{0, 84, 10, 14}));
    // The line is taller than the rectangle, and the text starts at the top edge instead of above
    // it.
    EXPECT_EQ(CharRect(u"a", 0, Bottom, {0, 0, 50, 5}).y, 0);
}

TEST_F(textRenderTest, RectanglesAtTheEdgesOfTheIntRangeKeepPositionsInRange)
{
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // No room at all: the text starts at the corner.
    const CTextRect cramped = CharRect(u"abc", 2, Right | Bottom, {0, 0, kMin, kMin});
    EXPECT_EQ(cramped.x, 20);
    EXPECT_EQ(cramped.y, 0);
    // Room beyond any screen is held, so the pen never passes the int range.
    const CTextRect roomy = CharRect(u"abc", 2, Right | Bottom, {0, 0, kMax, kMax});
    EXPECT_GT(roomy.x, 20);
    EXPECT_GT(roomy.y, 0);
    CFont scaled = m_Font;
    scaled.m_Scale[0] = scaled.m_Scale[1] = 0.5f;
    // At a scale of 0.5 the rectangle is twice as wide in the font's own units, which for kMax is
    // more than an int32_t can hold.
    EXPECT_GT(CharRect(u"abc", 2, Center, {0, 0, kMax, 100}, &scaled).x, 20);
}

TEST_F(textRenderTest, SurrogatesAreTwoEmptyUnits)
{
    CFont font = m_Font;
    font.m_SymbolGap = 3;
    // 'a' then two empty glyphs advancing by the gap only.
    EXPECT_EQ(CharRect(u"a\U0001F600b", 3, 0, {0, 0, 1000, 1000}, &font).x, 13 + 3 + 3);
    // The emoji takes two UTF-16 units, and an index counts units. Index 1 is its first half,
    // which has a rectangle of no width, and "b" is index 3.
    EXPECT_EQ(CharRect(u"a\U0001F600b", 1, 0, {0, 0, 1000, 1000}, &font).width, 0);
}

TEST_F(textRenderTest, EmptyTextInEveryEntry)
{
    CTextRect rect;
    ASSERT_TRUE(m_Text.GetCharRect(m_Font, u"", 0, {5, 6, 100, 100}, 0, 0, rect));
    // Index 0 of an empty text is accepted and gives an empty rectangle at the corner.
    EXPECT_EQ(rect, (CTextRect{5, 6, 0, 0}));
    EXPECT_EQ(Hit(m_Font, u"", 1, 1).index, -1);
    // Starts at a size other than zero, so that the zero below must have been written by the call.
    CTextSize size{1, 1};
    ASSERT_TRUE(m_Text.GetTextSize(m_Font, u"", 0, {0, 0, 100, 100}, 0, size));
    EXPECT_EQ(size, (CTextSize{0, 0}));
    EXPECT_TRUE(Draw(u"", 0));
    EXPECT_TRUE(m_Rendering.Drawn().empty());
    // In a text that isn't empty, an index equal to the length is refused.
    EXPECT_FALSE(m_Text.GetCharRect(m_Font, u"ab", 0, {0, 0, 100, 100}, 0, 2, rect));
}

TEST_F(textRenderTest, TextSizeIsTheWidestLineAndTheLowestBottom)
{
    CTextSize size;
    ASSERT_TRUE(m_Text.GetTextSize(m_Font, u"ab\ncde", 0, {0, 0, 15, 100}, WordWrap, size));
    // Measuring works on a single line, so the width of 15 wraps nothing, but the line feed still
    // breaks. "cde" gives 30 and two lines give 32.
    EXPECT_EQ(size, (CTextSize{30, 32}));
    CFont scaled = m_Font;
    scaled.m_Scale[0] = 1.5f;
    scaled.m_Scale[1] = 2.0f;
    ASSERT_TRUE(m_Text.GetTextSize(scaled, u"ab\ncde", 0, {0, 0, 300, 100}, 0, size));
    EXPECT_EQ(size, (CTextSize{45, 64}));
}

TEST_F(textRenderTest, HitTestFindsTheCharacterUnderOrNearestThePoint)
{
    CFont gapped = m_Font;
    gapped.m_SymbolGap = 4; // "ab": a over 0..10, b over 14..24
    CFont spaced = m_Font;
    spaced.m_LineGap = 10; // line 1 starts at 26, line 0's band ends at 16
    CFont scaled = m_Font;
    scaled.m_Scale[0] = scaled.m_Scale[1] = 2.0f;
    // In "abc" the "b" covers 10 to 20, so x 15 falls in its right half and x 12 in its left. In
    // the gapped font x 12 is 2 px from both letters and goes to the first, while x 13 is nearer
    // to "b". At scale 2 the point (30, 10) equals (15, 5) unscaled, the same hit as in the first
    // row.
    const struct
    {
        const char* what;
        const CFont& font;
        const char16_t* text;
        int32_t x, y;
        int32_t index;
        bool before, upper;
    } cases[] = {
        {"inside, right half", m_Font, u"abc", 15, 5, 1, false, true},
        {"inside, left half", m_Font, u"abc", 12, 12, 1, true, false},
        {"between, tie to the first", gapped, u"ab", 12, 3, 0, false, true},
        {"between, nearer the second", gapped, u"ab", 13, 3, 1, true, true},
        {"beyond the end", m_Font, u"abc", 50, 3, 2, false, true},
        {"before the start", m_Font, u"abc", -5, 3, 0, true, true},
        {"above the text", m_Font, u"abc", 5, -1, -1, false, false},
        {"in the line gap", spaced, u"a\nb", 5, 20, -1, false, false},
        {"an empty line's line feed", m_Font, u"a\n\nb", 0, 20, 2, false, true},
        {"scaled, relative to the origin", scaled, u"abc", 30, 10, 1, false, true},
    };
    for (const auto& c : cases)
    {
        const SHit hit = Hit(c.font, c.text, c.x, c.y);
        EXPECT_EQ(hit.index, c.index) << c.what;
        // When no character is hit, only the index is checked; before and upper are compared only
        // for a real index.
        if (c.index >= 0)
        {
            EXPECT_EQ(hit.before, c.before) << c.what;
            EXPECT_EQ(hit.upper, c.upper) << c.what;
        }
    }
}

TEST_F(textRenderTest, AScaledFontMapsCharRectsBack)
{
    CFont scaled = m_Font;
    scaled.m_Scale[0] = scaled.m_Scale[1] = 1.5f;
    // Only the offset inside the rectangle is scaled, not its corner: 10 + 20 * 1.5 = 40, while y
    // stays 20. The size is 10 * 1.5 by 14 * 1.5.
    EXPECT_EQ(CharRect(u"abc", 2, 0, {10, 20, 300, 100}, &scaled), (CTextRect{40, 20, 15, 21}));
}

TEST_F(textRenderTest, GlyphQuadsSitAtTheirPenAndTopOffset)
{
    ASSERT_TRUE(Draw(u"AV", 0, {20, 30, 200, 100}));
    const std::vector<CVertex> v = m_Rendering.Drawn();
    // A glyph is six vertices. The first is the top left corner and the sixth the bottom right, so
    // 0 and 5 give the whole quad and 6 starts the next glyph.
    ASSERT_EQ(v.size(), 12u);
    // left = x + pen - padding left, top = y + top offset; the device shifts by half a pixel.
    EXPECT_EQ(v[0].x, 19 - 0.5f);
    EXPECT_EQ(v[0].y, 32 - 0.5f);
    EXPECT_EQ(v[5].x, 27 - 0.5f);
    EXPECT_EQ(v[5].y, 44 - 0.5f);
    EXPECT_EQ(v[6].x, 19 + 8 - 0.5f); // "V" kerned by -2
    const FontGlyph* a = m_Font.FindGlyph('A');
    EXPECT_EQ(v[0].u, a->left);
    EXPECT_EQ(v[5].v, a->bottom);
    EXPECT_NE(m_Renderer.GetBatcher().GetDesiredStage(0).m_Texture, nullptr);
}

TEST_F(textRenderTest, ATrimmedFirstLineIsRaisedByTheBaselineOffset)
{
    ASSERT_TRUE(Draw(u"a\na", VCenter, {0, 0, 200, 28}));
    const std::vector<CVertex> v = m_Rendering.Drawn();
    ASSERT_EQ(v.size(), 12u);
    // Two lines less 4 fill 28 exactly: line 0 at 0, its glyph 2 - 4 + 1 below; line 1 at 12.
    EXPECT_EQ(v[0].y, -1 - 0.5f);
    EXPECT_EQ(v[6].y, 14 - 0.5f);
}

TEST_F(textRenderTest, ASelectionRunCoversItsCharactersBeforeTheGlyphs)
{
    const core::CColor selection(0, 0, 255, 255);
    ASSERT_TRUE(Draw(u"abcdef", 0, {0, 0, 200, 100}, 3, 3, selection));
    const std::vector<CVertex> v = m_Rendering.Drawn();
    ASSERT_EQ(v.size(), 6u + 6 * 6);
    // Taking the smallest and largest x gives the width of the fill whatever the order of its
    // corners.
    float left = 1e9f, right = -1e9f;
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(v[i].diffuse, selection.ToArgb());
        left = std::min(left, v[i].x);
        right = std::max(right, v[i].x);
    }
    // The fill is as wide as the advance of 10, not the 8 px glyph image.
    EXPECT_EQ(right - left, 10.0f);
    EXPECT_EQ(v[6 + 3 * 6].diffuse, 0xFFFF0000u); // the selected glyph in the selected-text colour
    EXPECT_EQ(v[6].diffuse, 0xFFFFFFFFu);
}

TEST_F(textRenderTest, SelectionRunsStayInTheirLine)
{
    ASSERT_TRUE(Draw(u"ab\ncd", 0, {0, 0, 200, 100}, 0, 4, core::CColor(0, 0, 255, 255)));
    const std::vector<CVertex> v = m_Rendering.Drawn();
    // Two fills (the line feed opens none of its own: it belongs to line 0's run), then four glyphs.
    ASSERT_EQ(v.size(), 2u * 6 + 4 * 6);
    EXPECT_EQ(v[6].y, 16 - 0.5f);
}

TEST_F(textRenderTest, UnderlineAndStrikethroughLines)
{
    ASSERT_TRUE(Draw(u"ab", Underline | Strikethrough, {0, 0, 200, 100}));
    std::vector<CVertex> v = m_Rendering.Drawn();
    // A line is two vertices: the underline comes first, then the strikethrough, then two glyphs
    // of six.
    ASSERT_EQ(v.size(), 4u + 12);
    EXPECT_EQ(v[0].y, 1 + 14 + 4 - 0.5f);              // padding top + height + 4
    EXPECT_EQ(v[2].y, (1 + 1 + 10) * 0.5f + 4 - 0.5f); // through the middle of the letters
    EXPECT_EQ(v[1].x - v[0].x, 20.0f);

    // A height of 12 is filled exactly by one line of 16 less the trimmed 4, so the text starts at
    // y 0. Both lines then sit 4 px higher than in the untrimmed case.
    ASSERT_TRUE(Draw(u"ab", Underline | Strikethrough | VCenter, {0, 0, 200, 12}));
    v = m_Rendering.Drawn();
    ASSERT_EQ(v.size(), 4u + 12);
    EXPECT_EQ(v[0].y, 1 + 10 + 4 - 0.5f);
    EXPECT_EQ(v[2].y, (1 + 1 + 10) * 0.5f - 0.5f);
}

TEST_F(textRenderTest, BackgroundsFillEachLine)
{
    ASSERT_TRUE(Draw(u"ab\nc", 0, {0, 0, 200, 100}, -1, -1, s_None, core::CColor(0, 255, 0, 255)));
    const std::vector<CVertex> v = m_Rendering.Drawn();
    // One fill for each of the two lines comes first, followed by three glyphs; the line feed adds
    // no vertices.
    ASSERT_EQ(v.size(), 6u + 6 + 18);
    EXPECT_EQ(v[0].diffuse, 0xFF00FF00u);
}

TEST_F(textRenderTest, GlyphsTakeTheTextureStateOfTheirSurface)
{
    // A shader without code that reads "tex_scale".
    auto shader = std::make_shared<CD3D9Shader>(IdString("tex_scale_probe"), true);
    // The flag is set by hand because this shader has no code from which its use of the value
    // could be known.
    shader->m_UsesTexScale = true;
    m_Renderer.SetShader(shader);
    ASSERT_TRUE(Draw(u"ab", 0));
    // The scale is the size of one texel, the reciprocal of the surface's width and height.
    EXPECT_EQ(shader->m_TexScale, (std::array<float, 2>{1.0f / 256, 1.0f / 256}));
    EXPECT_EQ(m_Renderer.GetBatcher().GetDesiredStage(0).m_Texture,
              m_Font.GetTexture()->m_Surface->GetD3DTexture());
    m_Renderer.SetShader(nullptr);
}

TEST_F(textRenderTest, TextDrawsAgainAfterItsSurfaceWasEvicted)
{
    ASSERT_TRUE(Draw(u"ab", 0));
    EXPECT_EQ(m_Rendering.Drawn().size(), 12u);
    m_Rendering.Factory().UnloadAllSurfaces();
    ASSERT_TRUE(Draw(u"ab", 0));
    // The count is 12 again and not 24, since Drawn() does not add up earlier draws. The font
    // still holds the same texture, so drawing alone has to bring the surface back.
    EXPECT_EQ(m_Rendering.Drawn().size(), 12u);
}

TEST_F(textRenderTest, ATextureWithoutSurfaceDrawsNoGlyphsButItsLines)
{
    m_Font.SetTexture(std::make_shared<CTexture>());
    ASSERT_TRUE(Draw(u"ab", Underline));
    // The two vertices are the underline. Layout uses the font's data and needs no surface, so the
    // call still succeeds.
    EXPECT_EQ(m_Rendering.Drawn().size(), 2u);
}

TEST_F(textRenderTest, TheRendererDrawsStringsThroughItsTextRender)
{
    m_Renderer.DrawText(m_Font, u"ab", 10.7f, 20.2f, s_White, s_None);
    m_Renderer.DrawString(m_Font, u"", 0, 0, s_White, s_None);
    const std::vector<CVertex> v = m_Rendering.Drawn();
    ASSERT_EQ(v.size(), 12u);
    // The position is cut to whole pixels, not rounded: 10.7 becomes 10, less the padding of 1.
    // The empty DrawString adds nothing to the 12 vertices.
    EXPECT_EQ(v[0].x, 9 - 0.5f);
    EXPECT_EQ(v[0].y, 22 - 0.5f);
    CTextSize size;
    EXPECT_TRUE(m_Renderer.GetTextRender().GetTextSize(m_Font, u"ab", 0, {0, 0, 100, 100}, 0, size));
    EXPECT_EQ(size.width, 20);
}

} // namespace
} // namespace vx::graphics
