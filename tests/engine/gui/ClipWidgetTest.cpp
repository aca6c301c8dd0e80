/*
 * Covers a widget that plays a clip: prefetching its textures, taking its size, starting and
 * stopping with the tree, hit tests against the clip's pixels, drawing and listing its
 * dependencies. The fixture registers three small clips and loads widgets from XML. Where a test
 * needs a running clip or real pixels, the widget is also put under a parent and its image "a"
 * gets a painted texture. The expected clocks and coordinates follow from the clip texts and the
 * hand-moved time.
 */
#include "vx/gui/ClipWidget.h"

#include "support/ClipFixture.h"
#include "support/ScopedTimeSystem.h"
#include "support/TestRendering.h"
#include "support/gui/GuiXml.h"
#include "vx/anim/ImageObject.h"
#include "vx/graphics/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using gui::CClipWidget;

// Opaque in the left half of a 20-pixel-wide picture.
bool LeftHalf(uint32_t x, uint32_t)
{
    // Only the column counts, so the opaque part ends in a vertical edge at the picture's middle.
    return x < 10;
}

// An image object of 20 x 20 centred on the position, shown from time 0 to 1000.
std::string Image(const char* id, const char* position)
{
    // The four corners in py are offsets from p: "50 25" gives a square over 40..60 by 15..35.
    const std::string keypoint =
        std::string("p=\"") + position + "\" py=\"-10 -10 10 -10 10 10 -10 10\" c=\"-1\"";
    return std::string("<image id=\"") + id + "\" vis=\"true\"><kp t=\"0\" " + keypoint +
           "/><kp t=\"1000\" " + keypoint + "/></image>";
}

class guiClipWidget : public testing::Test
{
protected:
    guiClipWidget()
    {
        // The frame time starts behind the clock; from here on every millisecond counts.
        m_Time.Advance(20);
        // Design rectangles 100 x 50; "offset" starts at (10, 20), so its image sits where "three"'s first
        // does.
        EXPECT_TRUE(m_Clips.AddClip("three", "<Clip x=\"0\" y=\"0\" w=\"100\" h=\"50\">" +
                                                 Image("a", "50 25") + Image("b", "20 10") +
                                                 Image("c", "80 40") + "</Clip>"));
        // The image's centre is (60, 45) less the corner (10, 20), which is (50, 25), the same
        // spot as in "three".
        EXPECT_TRUE(m_Clips.AddClip("offset", "<Clip x=\"10\" y=\"20\" w=\"100\" h=\"50\">" +
                                                  Image("a", "60 45") + "</Clip>"));
        // Has a size but no objects, for the sizing tests and for the end case of prefetching.
        EXPECT_TRUE(m_Clips.AddClip("empty", "<Clip x=\"0\" y=\"0\" w=\"30\" h=\"40\"/>"));
    }

    // The widget comes back without a parent, so a test decides itself when it joins a tree.
    static misc::CPtr<CClipWidget> Load(const std::string& attributes)
    {
        const CGuiXml xml("<clip_widget " + attributes + "/>");
        misc::CPtr<CClipWidget> widget = new CClipWidget();
        widget->LoadFromXml(xml.Element(), xml.Templates());
        return widget;
    }
    static anim::CImageObject& Object(CClipWidget& widget, const char* id)
    {
        // The id must name an image object of the clip: neither the lookup nor the cast is
        // checked.
        return static_cast<anim::CImageObject&>(*widget.m_Clip.FindObject(IdString(id)));
    }
    // A widget of the clip "three" inside a parent, with a texture opaque in its left half on "a".
    misc::CPtr<CClipWidget> Attached(const std::string& attributes)
    {
        misc::CPtr<CClipWidget> widget = Load("clip=\"three\" " + attributes);
        // Joining the parent is what starts an autoplay clip, so its clock counts from this line.
        m_Parent->AddChild(widget);
        Object(*widget, "a").SetTexture(PaintedStill(m_Rendering, 20, 20, "half", LeftHalf));
        return widget;
    }

    // The parent is declared last and so destroyed first, which lets go of its child widgets while
    // the clips and the rendering still exist.
    CScopedTimeSystem m_Time;
    CClipFixture m_Clips; // its factory; the widgets' clips run on the scoped time system
    CTestRendering m_Rendering{platform::gfx::Backend::Recording};
    misc::CPtr<gui::CWidget> m_Parent = new gui::CWidget();
};

TEST_F(guiClipWidget, PrefetchingMakesOneObjectReadyAFrameAndStartsOverWhenDone)
{
    const misc::CPtr<CClipWidget> three = Load("clip=\"three\"");
    // Three objects take three calls that answer false, the fourth reports the end, and the fifth
    // is false again because a new round has begun.
    const std::vector<bool> expected{false, false, false, true, false};
    std::vector<bool> answers;
    for (size_t i = 0; i < expected.size(); ++i)
        answers.push_back(three->LoadTextures());
    EXPECT_EQ(answers, expected);

    const misc::CPtr<CClipWidget> empty = Load("clip=\"empty\"");
    // Having no objects does not mean done at once: the first call still answers false and the
    // second ends the round.
    EXPECT_FALSE(empty->LoadTextures());
    EXPECT_TRUE(empty->LoadTextures());
}

TEST_F(guiClipWidget, TakesTheDesignSizeUnlessFixed)
{
    const misc::CPtr<CClipWidget> sized = Load("clip=\"empty\"");
    EXPECT_EQ(sized->m_Size, core::CVector2(30.0f, 40.0f));
    EXPECT_EQ(sized->GetContentSize(), core::CVector2(30.0f, 40.0f));

    const misc::CPtr<CClipWidget> fixed =
        Load("clip=\"empty\" fixed_size=\"true\" width=\"70\" height=\"90\"");
    EXPECT_EQ(fixed->m_Size, core::CVector2(70.0f, 90.0f));
    // A fixed widget reports no content size of its own, while its clip is stretched to the 70 x
    // 90 of the attributes.
    EXPECT_EQ(fixed->GetContentSize(), core::CVector2());
    EXPECT_EQ(fixed->m_Clip.GetWidth(), 70.0f);
    EXPECT_EQ(fixed->m_Clip.GetHeight(), 90.0f);

    // An id with no clip behind it is no failure of the load; the widget is just empty and has no
    // size.
    const misc::CPtr<CClipWidget> unknown = Load("clip=\"nothing\"");
    EXPECT_TRUE(unknown->m_Clip.GetObjects().empty());
    EXPECT_EQ(unknown->m_Size, core::CVector2());
}

TEST_F(guiClipWidget, AutoplayRestartsWhenTheWidgetJoinsATreeAgain)
{
    const misc::CPtr<CClipWidget> widget = Attached("");
    m_Time.Advance(300);
    m_Parent->Update();
    EXPECT_EQ(Object(*widget, "a").GetClock(), 300);

    // The local pointer keeps the widget alive while it is outside the tree.
    m_Parent->RemoveChild(widget);
    m_Parent->Update();
    m_Time.Advance(200);
    m_Parent->AddChild(widget);
    // Neither the 300 reached before the removal nor the 200 spent outside may remain.
    EXPECT_EQ(Object(*widget, "a").GetClock(), 0);
    EXPECT_EQ(Object(*widget, "a").GetPlayState(), anim::CClipObject::Playing);
}

TEST_F(guiClipWidget, WithoutAutoplayTheFirstFrameStaysUntilAnOwnerPlays)
{
    const misc::CPtr<CClipWidget> widget = Attached("autoplay=\"false\"");
    m_Time.Advance(300);
    m_Parent->Update();
    // Joining the tree and 300 ms of updates leave the clock where it was.
    EXPECT_EQ(Object(*widget, "a").GetClock(), 0);
    EXPECT_NE(Object(*widget, "a").GetPlayState(), anim::CClipObject::Playing);

    // The copy must carry the autoplay setting along with the clip, or it would start by itself.
    const misc::CPtr<gui::CWidget> copy = gui::CloneWidget(*widget);
    const auto& clipCopy = static_cast<const CClipWidget&>(*copy);
    // The setting and the play state are checked apart, since a copy could keep the flag and still
    // have been started.
    EXPECT_FALSE(clipCopy.m_Autoplay);
    EXPECT_EQ(clipCopy.m_Clip.GetId(), IdString("three"));
    EXPECT_NE(clipCopy.m_Clip.FindObject(IdString("a"))->GetPlayState(), anim::CClipObject::Playing);
}

// One hit test: the size to give the widget, the point in its own coordinates and the answer
// expected.
struct SAlphaCase
{
    const char* name;
    float width, height; // 0: the design size
    core::CPoint point;
    bool inside;
};

class guiClipWidgetAlpha : public guiClipWidget, public testing::WithParamInterface<SAlphaCase>
{
};

// The image "a" covers 40..60 x 15..35 of the design, opaque left of 50.
TEST_P(guiClipWidgetAlpha, AskesTheClipsPixelsScaledToTheWidget)
{
    // Images "b" and "c" get no texture, so the picture on "a" decides each case.
    const misc::CPtr<CClipWidget> widget = Attached("use_alpha=\"true\"");
    // A width of 0 leaves the loaded 100 x 50 in place; the height then goes unread.
    if (GetParam().width > 0.0f)
        widget->SetSize(GetParam().width, GetParam().height);
    // The point is scaled back to the design before the pixel is read. At 200 x 100, (90, 50)
    // becomes (45, 25), left of 50 and opaque, while (110, 50) becomes (55, 25) and is
    // transparent.
    EXPECT_EQ(widget->HitTest(GetParam().point), GetParam().inside);
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores. The last case shows that the right edge is exclusive: x = 100 is outside a width
// of 100.
INSTANTIATE_TEST_SUITE_P(Cases, guiClipWidgetAlpha,
                         testing::Values(SAlphaCase{"DesignOpaque", 0, 0, {45, 25}, true},
                                         SAlphaCase{"DesignTransparent", 0, 0, {55, 25}, false},
                                         SAlphaCase{"DesignNoImage", 0, 0, {5, 45}, false},
                                         SAlphaCase{"DoubledOpaque", 200, 100, {90, 50}, true},
                                         SAlphaCase{"DoubledTransparent", 200, 100, {110, 50}, false},
                                         // Unscaled, the point would fall beside the image.
                                         SAlphaCase{"DoubledLeftEdge", 200, 100, {82, 32}, true},
                                         SAlphaCase{"OutsideTheRectangle", 0, 0, {100, 25}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(guiClipWidget, WithoutAlphaTheRectangleDecides)
{
    const misc::CPtr<CClipWidget> widget = Attached("");
    // The same two points miss when alpha is used, one on a transparent pixel and one beside the
    // images.
    EXPECT_TRUE(widget->HitTest({55, 25}));
    EXPECT_TRUE(widget->HitTest({5, 45}));
    EXPECT_FALSE(widget->HitTest({100, 25}));
}

TEST_F(guiClipWidget, TheDesignRectanglesCornerIsDrawnAtTheWidgetsOrigin)
{
    // The two clips differ in the corner of their design rectangle but must produce the same
    // vertices.
    for (const char* clip : {"three", "offset"})
    {
        SCOPED_TRACE(clip);
        const misc::CPtr<CClipWidget> widget = Load(std::string("clip=\"") + clip + "\"");
        Object(*widget, "a").SetTexture(m_Rendering.Still(20, 20, "plain")); // the others draw nothing
        widget->m_Position = {100.0f, 10.0f};
        // The recording keeps growing, so the vertices of the first clip have to be cut off in the
        // second pass.
        const size_t before = m_Rendering.Drawn().size();
        widget->Draw(m_Rendering.Renderer());
        std::vector<graphics::CVertex> drawn = m_Rendering.Drawn();
        drawn.erase(drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(before));
        // With no vertices the iterators found below would point at the end and could not be read.
        ASSERT_FALSE(drawn.empty());
        const auto [left, right] = std::minmax_element(
            drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        const auto [top, bottom] = std::minmax_element(
            drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
        // Vertices carry the device's half-pixel offset.
        EXPECT_FLOAT_EQ(left->x, 139.5f);
        // The image spans 40..60 of the design, so it is drawn at 140..160 with the widget at 100,
        // less half a pixel. Vertically, 15..35 plus 10 gives 25..45, again less a half.
        EXPECT_FLOAT_EQ(right->x, 159.5f);
        EXPECT_FLOAT_EQ(top->y, 24.5f);
        EXPECT_FLOAT_EQ(bottom->y, 44.5f);
    }
}

TEST_F(guiClipWidget, DependenciesNameTheClipFirst)
{
    const misc::CPtr<CClipWidget> widget = Load("clip=\"three\"");
    std::vector<IdString> out;
    EXPECT_EQ(widget->CollectDependencies(out, IdString()), res::ResOk);
    // Reading the front of an empty vector is undefined, so the test has to stop here.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front(), IdString("three"));
}

} // namespace
} // namespace vx::test
