/*
 * Checks a text object inside a loaded clip: how its box and quad grow to fit the text, how its
 * flags reach the renderer, and where the text and its background are drawn. Load builds a
 * one-object clip, and any fit is done by the time it returns. Draw then renders that object alone
 * and returns the recorded vertices, which BoxOf reduces to the area they cover. The clips stay in
 * the fixture because Load hands out references into them.
 */
#include "vx/anim/TextObject.h"

#include "ClipTestSupport.h"
#include "support/TestFonts.h"
#include "support/TestRendering.h"
#include "vx/anim/Clip.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/TextFlags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace vx::anim
{
namespace
{

using core::CVector2;

// The Align bits place the text in its box; the anchor bits name the sides that stay put when the
// box grows.
constexpr uint32_t s_LeftTop = CTextObject::AlignLeft | CTextObject::AlignTop | QuadAnchor::Left | QuadAnchor::Top;

// The box a set of vertices covers, in the frame's pixels (the draw moves every vertex by -0.5).
struct SBox
{
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};

SBox BoxOf(const std::vector<graphics::CVertex>& vertices, size_t from = 0, size_t count = SIZE_MAX)
{
    // Starts inverted so that the first vertex sets all four sides; without vertices, left stays
    // above right.
    SBox box;
    for (size_t i = from; i < std::min(vertices.size(), from + count); ++i)
    {
        box.left = std::min(box.left, vertices[i].x + 0.5f);
        box.top = std::min(box.top, vertices[i].y + 0.5f);
        box.right = std::max(box.right, vertices[i].x + 0.5f);
        box.bottom = std::max(box.bottom, vertices[i].y + 0.5f);
    }
    return box;
}

class TextObjectTest : public testing::Test
{
protected:
    // One text object at (20, 30) whose quad is the authored box at its origin.
    CTextObject& Load(const std::string& attributes, const char* box = "5 7 40 30", const char* id = "text")
    {
        // The quad is 40 x 30 whatever box is passed, with its pivot in the top left corner, so
        // before a fit it covers x 20 to 60 and y 30 to 60.
        const float w = 40.0f;
        const float h = 30.0f;
        const std::string corners = "0 0 " + std::to_string(w) + " 0 " + std::to_string(w) + " " +
                                    std::to_string(h) + " 0 " + std::to_string(h);
        EXPECT_TRUE(fixture.AddClip(id, std::string("<Clip w=\"256\" h=\"144\"><text id=\"t\" vis=\"true\" bnd=\"") +
                                            box + "\" p=\"20 30\" py=\"" + corners + "\" " + attributes +
                                            "><kp t=\"0\" p=\"20 30\" py=\"" + corners +
                                            "\" c=\"-1\"/></text></Clip>"));
        // Each clip is held by pointer, so it keeps its address when the vector grows and
        // references returned earlier stay valid.
        clips.push_back(std::make_unique<CClip>(fixture.time));
        EXPECT_TRUE(clips.back()->Load(IdString(id)));
        return static_cast<CTextObject&>(*clips.back()->FindObject(IdString("t")));
    }
    std::vector<graphics::CVertex> Draw(CTextObject& text)
    {
        text.Render(rendering.Renderer());
        return rendering.Drawn();
    }

    // The order matters: fonts is built from rendering, and clips comes last so that the clips are
    // destroyed before the fonts, the renderer and the clock they use.
    test::CClipFixture fixture;
    test::CTestRendering rendering{platform::gfx::Backend::Recording};
    test::CTestFonts fonts{rendering};
    std::vector<std::unique_ptr<CClip>> clips;
};

struct FitCase
{
    const char* name;
    uint32_t flags;
    const char* text;
    float width, height; // the box after attaching
};

void PrintTo(const FitCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextFitTest : public TextObjectTest, public testing::WithParamInterface<FitCase>
{
};

TEST_P(TextFitTest, GrowsTheBoxAndTheQuadWithIt)
{
    const FitCase& c = GetParam();
    CTextObject& text = Load("ft=\"test_font\" tx=\"" + std::string(c.text) + "\" tx_fl=\"" + std::to_string(c.flags) + "\"");
    const float* bounds = text.GetBounds();
    EXPECT_EQ(bounds[0], 0.0f); // the authored x and y are dropped
    EXPECT_EQ(bounds[1], 0.0f);
    EXPECT_EQ(bounds[2], c.width);
    EXPECT_EQ(bounds[3], c.height);
    // Anchored left and top: the quad grows right and down from where it was.
    const CQuad quad = text.GetQuad();
    // The pivot lies in the corner that is held, so growing the quad leaves the position alone.
    EXPECT_NEAR(quad.position.X, 20.0f, 1e-3f);
    EXPECT_NEAR(quad.corners[2].X - quad.corners[0].X, c.width, 1e-3f);
    EXPECT_NEAR(quad.corners[2].Y - quad.corners[0].Y, c.height, 1e-3f);
}

// Ten characters measure 100 and widen the box, while "AB" needs less than the authored 40, which
// then stays. Wrapped, each word of four fills the 40 exactly and takes a line of its own.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextFitTest,
    testing::Values(FitCase{"OneLineGrowsInWidth", s_LeftTop, "ABCDEFGHIJ", 100.0f, 30.0f},
                    FitCase{"NeverBelowTheAuthoredBox", s_LeftTop, "AB", 40.0f, 30.0f},
                    // Four lines of 16 from the box's top at 7: the last ends at 7 + 3 * 16 + 14.
                    FitCase{"WrappedKeepsItsWidthAndGrowsInHeight", s_LeftTop | CTextObject::Wrap,
                            "ABCD EFGH IJKL MNOP", 40.0f, 69.0f},
                    // Two horizontal alignments: the renderer refuses to lay out, the box stays.
                    FitCase{"UnmeasurableKeepsTheBox", s_LeftTop | CTextObject::AlignCentre | CTextObject::Wrap,
                            "ABCD EFGH IJKL MNOP", 40.0f, 30.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextObjectTest, AFitMakesTheClipsKeypointsItsOwn)
{
    CTextObject& first = Load("ft=\"test_font\" tx=\"ABCDEFGHIJ\" tx_fl=\"" + std::to_string(s_LeftTop) + "\"");
    ASSERT_NE(first.GetPrivateKeyPoints(), nullptr);
    EXPECT_NEAR(first.GetKeypoint(0).corners[2].X, 100.0f, 1e-3f);
    // The block keeps the authored keypoints: a second clip of the asset fits from them, once.
    CClip other(fixture.time);
    ASSERT_TRUE(other.Load(IdString("text")));
    const CTextObject& again = static_cast<const CTextObject&>(*other.FindObject(IdString("t")));
    EXPECT_NEAR(again.GetKeypoint(0).corners[2].X, 100.0f, 1e-3f);
    // A corner is two floats, so 16 bytes in is the x of the third one. It must still read the
    // authored 40; a fit written into the shared block would show 100 here.
    EXPECT_NEAR(test::FirstRecord(fixture.BlockOf("text")).GetKeypoints().F32(SKeypointLayout::CornersOffset + 16),
                40.0f, 1e-6f);
}

TEST(TextObjectFlagsTest, AlignmentAndWrappingBecomeTheRenderersFlags)
{
    using namespace graphics::TextFlags;
    // The default: centred both ways and wrapped; the renderer trims the first line of a centred text.
    EXPECT_EQ(CTextObject::RendererFlags(CTextObject::DefaultTextFlags), Center | VCenter | WordWrap);
    EXPECT_EQ(CTextObject::RendererFlags(s_LeftTop), Left | Top);
    // The anchor bit passed in adds nothing to the renderer's flags, which come from the alignment
    // and wrap bits.
    EXPECT_EQ(CTextObject::RendererFlags(CTextObject::AlignRight | CTextObject::AlignBottom | QuadAnchor::Right),
              Right | Bottom);
}

TEST_F(TextObjectTest, AMissingFontDrawsAndMeasuresNothing)
{
    CTextObject& text = Load("ft=\"no_font\" tx=\"ABCDEFGHIJ\"");
    EXPECT_EQ(text.GetFont(), nullptr);
    // The same ten characters need 100 with a font. Without one nothing is measured, so the box
    // keeps its 40 and no private keypoints are made.
    EXPECT_EQ(text.GetBounds()[2], 40.0f);
    EXPECT_EQ(text.GetPrivateKeyPoints(), nullptr);
    EXPECT_TRUE(Draw(text).empty());
}

TEST_F(TextObjectTest, AnAdditiveTextLeavesTheNextDrawNormal)
{
    CTextObject& text = Load("ft=\"test_font\" tx=\"AB\" add_b=\"true\"");
    graphics::CRenderContext& context = rendering.Renderer().GetContext();
    // Something has to be drawn first, or the checks that blend mode and transform were put back
    // would prove nothing.
    EXPECT_FALSE(Draw(text).empty());
    EXPECT_EQ(context.GetBlendMode(), graphics::BlendNormal);
    EXPECT_EQ(context.GetTransform(), core::CMatrix3());
}

TEST_F(TextObjectTest, FlipsMirrorTheTextInItsQuad)
{
    // A single letter at the top left lies off the quad's centre, so mirroring visibly moves it: x
    // becomes 20 + 60 - x and y becomes 30 + 60 - y.
    CTextObject& text = Load("ft=\"test_font\" tx=\"A\" tx_fl=\"" + std::to_string(s_LeftTop) + "\"");
    const SBox plain = BoxOf(Draw(text));
    text.SetFlags(CTextObject::MirrorX);
    const SBox mirroredX = BoxOf(Draw(text));
    text.SetFlags(CTextObject::MirrorY);
    const SBox mirroredY = BoxOf(Draw(text));
    // The quad spans x 20..60 and y 30..60.
    EXPECT_NEAR(mirroredX.left, 80.0f - plain.right, 1e-3f);
    EXPECT_NEAR(mirroredX.top, plain.top, 1e-3f);
    EXPECT_NEAR(mirroredY.top, 90.0f - plain.bottom, 1e-3f);
    // The left edge is back in its plain place, so setting MirrorY replaced MirrorX instead of
    // adding to it.
    EXPECT_NEAR(mirroredY.left, plain.left, 1e-3f);
}

TEST_F(TextObjectTest, TheBackgroundIsTiledOverTheBoxAndItsInsets)
{
    CTextObject& text = Load("ins=\"5 6 7 8\"", "0 0 40 30");
    text.SetBackground(rendering.Still(9, 9), core::CColor(255, 255, 255, 128));
    const std::vector<graphics::CVertex> drawn = Draw(text);
    ASSERT_GT(drawn.size(), 6u); // tiled: more than one cell
    const SBox box = BoxOf(drawn);
    // The insets reach outwards in the order left, top, right, bottom: 20 - 5, 30 - 6, 60 + 7 and
    // 60 + 8.
    EXPECT_NEAR(box.left, 15.0f, 1e-3f);
    EXPECT_NEAR(box.top, 24.0f, 1e-3f);
    EXPECT_NEAR(box.right, 67.0f, 1e-3f);
    EXPECT_NEAR(box.bottom, 68.0f, 1e-3f);
    // Alpha is the top byte of the packed colour.
    EXPECT_EQ(drawn[0].diffuse >> 24, 128u);
}

TEST_F(TextObjectTest, BoxesAndQuadsOfNoSizeScaleByOne)
{
    CTextObject& text = Load("ins=\"0 0 0 0\"", "0 0 0 0");
    text.SetBackground(rendering.Still(9, 9), core::CColor());
    // With box and corners all zero, a scale taken as one size over the other would be 0 / 0.
    // Resetting must leave zeros, and whatever is drawn must be finite.
    text.SetCorners({});
    text.ResetCorners();
    EXPECT_EQ(text.GetCorners(), CCorners{});
    for (const graphics::CVertex& v : Draw(text))
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

struct ExtremeBoxCase
{
    const char* name;
    const char* box;
    float width; // the box after the fit
};

void PrintTo(const ExtremeBoxCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextExtremeBoxTest : public TextObjectTest, public testing::WithParamInterface<ExtremeBoxCase>
{
};

TEST_P(TextExtremeBoxTest, FitsAndDrawsHeldToTheIntegerRange)
{
    CTextObject& text = Load("ft=\"test_font\" tx=\"ABCDEFGHIJ\" tx_fl=\"" + std::to_string(s_LeftTop) + "\"",
                             GetParam().box);
    EXPECT_EQ(text.GetBounds()[2], GetParam().width);
    // For the two oversized boxes this is 2147483648 * 4, far outside int32, and the vertices
    // still have to come out finite.
    text.SetBounds(0.0f, 0.0f, GetParam().width * 4.0f, 20.0f); // beyond the range when drawn
    for (const graphics::CVertex& v : Draw(text))
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

// A float cannot hold 2147483647 exactly; the nearest value is 2147483648, where both oversized
// widths end. An infinite width is not taken over, so the text's own 100 decides.
INSTANTIATE_TEST_SUITE_P(
    Boxes, TextExtremeBoxTest,
    testing::Values(ExtremeBoxCase{"WiderThanInt32", "0 0 1e10 20", 2147483648.0f},
                    ExtremeBoxCase{"TheUInt32Maximum", "0 0 4294967295 20", 2147483648.0f},
                    ExtremeBoxCase{"InfinityIsRefused", "0 0 inf 20", 100.0f}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vx::anim
