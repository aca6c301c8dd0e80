/*
 * Tests the widget that draws a picture as a frame around its children. Boxes are loaded from XML,
 * put into a logging parent and then checked in three ways: by the vertices a recording renderer
 * collects, by the frame rectangle after sizing, and by the mouse calls that reach the parent and
 * the children. The frame picture must be registered before a box is loaded, since a box without
 * an explicit size takes it from the picture.
 */
#include "vx/gui/ImageBoxWidget.h"

#include "support/ResourceManagerScope.h"
#include "support/TestRendering.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"
#include "support/gui/ScopedDebugRender.h"
#include "vx/gui/LayoutBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vx::test
{
namespace
{

using gui::CImageBoxWidget;
using Log = CProbeWidget::Log;

// An image box inside a plain parent, loaded from an element, over a 30 x 30 frame picture "frame".
class guiImageBoxWidget : public testing::Test
{
protected:
    // Uses EXPECT because the ASSERT macros return from the function, which a constructor does not
    // allow.
    guiImageBoxWidget() { EXPECT_EQ(m_Images.Add("frame", 30, 30), res::ResOk); }

    // Loads the box while it has no parent yet, then adds it. The parent keeps its own reference,
    // so boxes from repeated calls gather there until the fixture goes away.
    misc::CPtr<CImageBoxWidget> Load(const std::string& element,
                                     const std::string& templates = "<GUITemplates/>")
    {
        const CGuiXml xml(element, templates);
        const misc::CPtr<CImageBoxWidget> box = new CImageBoxWidget();
        box->LoadFromXml(xml.Element(), xml.Templates());
        m_Parent->AddChild(box);
        return box;
    }

    CResourceManagerScope m_Manager;
    CTestRendering m_Rendering{platform::gfx::Backend::Recording, 320, 240};
    // Needs the factory of m_Rendering, so it must stay declared after it.
    CImageAssets m_Images{m_Rendering.Factory()};
    CScopedDebugRender m_NoOutlines{false};
    Log m_Log;
    // At the origin and 400 wide, so parent coordinates equal box coordinates and every box in
    // these tests fits inside.
    misc::CPtr<CProbeWidget> m_Parent = CProbeWidget::Make(&m_Log, "parent", 0, 0, 400);
};

TEST_F(guiImageBoxWidget, AFrameKeepsItsCornersAndRepeatsItsMiddleStrips)
{
    const misc::CPtr<CImageBoxWidget> box =
        Load(R"(<image_box_widget frame_image="frame" width="300" height="200"/>)");
    // The whole flag value is compared: a box that says nothing about stretching gets the tiled
    // flag and no other.
    EXPECT_EQ(box->GetFrame().m_Flags, graphics::CImage::FlagTiled);
    // Called only to discard what was recorded so far; the next call then returns just this box's
    // vertices.
    m_Rendering.Drawn();
    box->Draw(m_Rendering.Renderer());
    const std::vector<graphics::CVertex> v = m_Rendering.Drawn();

    // 1 + 28 + 1 columns of 10 across 300, 1 + 18 + 1 rows of 10 down 200; six vertices a cell.
    ASSERT_EQ(v.size(), 30u * 20u * 6u);
    float left = v[0].x, top = v[0].y, right = v[0].x, bottom = v[0].y;
    // Vertices 0 and 5 of each six are the cell's top-left and bottom-right corners, so their
    // difference is the cell's size.
    for (size_t cell = 0; cell < v.size(); cell += 6)
    {
        EXPECT_FLOAT_EQ(v[cell + 5].x - v[cell].x, 10.0f) << "cell " << cell / 6;
        EXPECT_FLOAT_EQ(v[cell + 5].y - v[cell].y, 10.0f) << "cell " << cell / 6;
        left = std::min(left, v[cell].x);
        top = std::min(top, v[cell].y);
        right = std::max(right, v[cell + 5].x);
        bottom = std::max(bottom, v[cell + 5].y);
    }
    // The extent is measured between the outermost corners, so the result does not depend on where
    // the box lies. 600 cells of 10 x 10 have exactly the area of 300 x 200, leaving no room for
    // gaps unless cells overlap.
    EXPECT_FLOAT_EQ(right - left, 300.0f);
    EXPECT_FLOAT_EQ(bottom - top, 200.0f);
    // The top-left corner takes the picture's first third, the next cell its middle third.
    EXPECT_FLOAT_EQ(v[0].u, 0.0f);
    EXPECT_FLOAT_EQ(v[5].u, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(v[6].u, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(v[11].u, 2.0f / 3.0f);
}

TEST_F(guiImageBoxWidget, TakesThePicturesSizeForASideItIsNotGivenAndFollowsResizes)
{
    // Each side is filled in separately: with width 90 given, the height still comes from the
    // picture as 30. A missing picture has no size to lend, so both sides stay 0.
    struct
    {
        const char* element;
        float width, height;
    } const cases[] = {
        {R"(<image_box_widget frame_image="frame"/>)", 30, 30},
        {R"(<image_box_widget frame_image="frame" width="90"/>)", 90, 30},
        {R"(<image_box_widget frame_image="frame" height="60" stretch="false"/>)", 30, 60},
        {R"(<image_box_widget frame_image="missing"/>)", 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.element);
        const misc::CPtr<CImageBoxWidget> box = Load(c.element);
        EXPECT_EQ(box->GetSize().X, c.width);
        EXPECT_EQ(box->GetSize().Y, c.height);
        EXPECT_EQ(box->GetFrame().m_Rect.m_Width, c.width);
        EXPECT_EQ(box->GetFrame().m_Rect.m_Height, c.height);
    }
    const misc::CPtr<CImageBoxWidget> box = Load(R"(<image_box_widget frame_image="frame"/>)");
    // Resizing the box must resize the frame rectangle too, or the frame would go on drawing at
    // its old size.
    box->SetSize(120, 45);
    EXPECT_EQ(box->GetFrame().m_Rect.m_Width, 120.0f);
    EXPECT_EQ(box->GetFrame().m_Rect.m_Height, 45.0f);
    // The constructor that takes a picture id sizes the box without any XML.
    EXPECT_EQ(CImageBoxWidget(IdString("frame"), IdString("b")).GetSize().X, 30.0f);
}

TEST_F(guiImageBoxWidget, TheTemplatesInsetsMoveTheChildrenInward)
{
    const misc::CPtr<CImageBoxWidget> box = Load(
        R"(<image_box_widget imagebox_template="framed" frame_image="frame" width="200" height="100">)"
        R"(<box_widget id="inside" width="50" height="20"/></image_box_widget>)",
        R"(<GUITemplates><imagebox_template id="framed"><named_object name="insets">)"
        R"(<insets left="12" right="4" top="7" bottom="3"/></named_object></imagebox_template></GUITemplates>)");
    // The initialiser order is left, right, top, bottom, unlike the more usual clockwise order.
    EXPECT_EQ(box->m_Insets, (gui::CInsets{12, 4, 7, 3}));
    // Arranging is what places the child, so it has to run before the positions are read. The
    // child lands at the left and top insets, (12, 7).
    box->GetLayoutBox()->Arrange();
    const misc::CPtr<gui::CWidget> inside = box->FindChild(IdString("inside"), false);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->GetPosition().X, 12.0f);
    EXPECT_EQ(inside->GetPosition().Y, 7.0f);

    // The element's own insets, read by its layout box, come after the template's.
    const misc::CPtr<CImageBoxWidget> own =
        Load(R"(<image_box_widget imagebox_template="framed" frame_image="frame">)"
             R"(<named_object name="insets"><insets left="2"/></named_object></image_box_widget>)",
             R"(<GUITemplates><imagebox_template id="framed"><named_object name="insets">)"
             R"(<insets left="12"/></named_object></imagebox_template></GUITemplates>)");
    // 12 would mean that the template had overridden the element.
    EXPECT_EQ(own->m_Insets.m_Left, 2.0f);
}

TEST_F(guiImageBoxWidget, APressGoesToTheParentAsAnEventAndNeverToAChild)
{
    const misc::CPtr<CImageBoxWidget> box =
        Load(R"(<image_box_widget id="framed" frame_image="frame" width="100" height="100"/>)");
    // Covers 10 to 60 on both axes, so the press at (20, 20) lies on the child and would reach it
    // if the box passed presses on.
    const misc::CPtr<CProbeWidget> child = CProbeWidget::Make(&m_Log, "child", 10, 10, 50);
    box->AddChild(child);
    m_Log.clear();

    EXPECT_TRUE(m_Parent->OnMouseDown({20, 20}, 0, 0, false));
    EXPECT_TRUE(m_Parent->OnMouseMove({20, 20}, 0, false));
    EXPECT_TRUE(m_Parent->OnMouseWheel({20, 20}, 1, 0, false));
    // The parent logs its own Down first and then the event naming the box as its source. Move and
    // wheel raise no event, yet still report true, and none of the three calls leaves an entry
    // from the child.
    EXPECT_EQ(m_Log, (Log{"parent Down (20,20) 0 0 hit", "parent Event on_mouse_down from framed",
                          "parent Move (20,20) 0 hit", "parent Wheel (20,20) 1 0 hit"}));

    // Releases still reach the child.
    m_Log.clear();
    m_Parent->OnMouseUp({20, 20}, 0, 0, false);
    // The child sees the point in its own coordinates, 20 - 10 = 10. The entry is searched for
    // instead of comparing the whole log, so other entries do not matter.
    EXPECT_NE(std::find(m_Log.begin(), m_Log.end(), "child Up (10,10) 0 0 hit"), m_Log.end());

    // Without a parent a press is taken all the same.
    const misc::CPtr<CImageBoxWidget> alone = new CImageBoxWidget();
    alone->SetSize(10, 10);
    EXPECT_TRUE(alone->OnMouseDown({1, 1}, 0, 0, false));
}

TEST_F(guiImageBoxWidget, ChildrenDrawUnderTheFrame)
{
    const misc::CPtr<CImageBoxWidget> box = Load(R"(<image_box_widget frame_image="frame"/>)");
    // Made without a log, since only its vertices are of interest here.
    const misc::CPtr<CProbeWidget> child = CProbeWidget::Make(nullptr, "child", 0, 0, 30);
    child->m_Fill = core::CColor(255, 0, 0, 255);
    box->AddChild(child);
    m_Rendering.Drawn();
    box->Draw(m_Rendering.Renderer());
    const std::vector<graphics::CVertex> v = m_Rendering.Drawn();
    // The child's red fill comes first, the frame in white over it.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v.front().diffuse, 0xFFFF0000u);
    EXPECT_EQ(v.back().diffuse, 0xFFFFFFFFu);
}

TEST_F(guiImageBoxWidget, CopiesKeepTheFrameAndCollectItsDependencies)
{
    const misc::CPtr<CImageBoxWidget> box = Load(R"(<image_box_widget frame_image="frame" width="60"/>)");
    const misc::CPtr<gui::CWidget> copy = box->Clone();
    const auto* copied = dynamic_cast<const CImageBoxWidget*>(copy.Get());
    ASSERT_NE(copied, nullptr);
    // The copy refers to the same texture object instead of loading another.
    EXPECT_EQ(copied->GetFrame().m_Texture, box->GetFrame().m_Texture);
    EXPECT_EQ(copied->GetFrame().m_Rect.m_Width, 60.0f);
    std::vector<IdString> dependencies;
    EXPECT_EQ(box->CollectDependencies(dependencies, IdString()), res::ResOk);
    EXPECT_FALSE(dependencies.empty());
}

} // namespace
} // namespace vx::test
