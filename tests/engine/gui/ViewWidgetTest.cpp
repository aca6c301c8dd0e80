/*
 * Loads view widgets from XML text and checks the content they build, the controller settings they
 * read and how drags and pinches move the content. Loading puts the declared children under one
 * content widget and fits the controller. Input then changes the controller's scale and offset at
 * once, but the content's transform follows in Update, so tests call Update before they look at
 * it. Bad attributes are logged and replaced by usable values, which keeps scale and offset
 * finite.
 */
#include "vx/gui/ViewWidget.h"

#include "support/LogCapture.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vx::test
{
namespace
{

using gui::CViewController;
using gui::CViewWidget;

void ExpectVector(const core::CVector2& actual, float x, float y)
{
    EXPECT_FLOAT_EQ(actual.X, x);
    EXPECT_FLOAT_EQ(actual.Y, y);
}

// A 1024 x 768 view over a 2048 x 1536 map.
std::string MapView(const std::string& attributes, const std::string& children = "")
{
    // The attributes go inside the opening tag. No maximum scale is given, and its default is 1,
    // so tests that zoom in add max_scale themselves.
    return R"(<view_widget width="1024" height="768" content_size="2048 1536" min_scale="0.1 0.1" )" +
           attributes + ">" + children + "</view_widget>";
}

void Load(CViewWidget& view, const std::string& element, const std::string& templates = "<GUITemplates/>")
{
    // The parsed XML lives until this function returns, so the view has to take what it needs
    // during the load.
    const CGuiXml xml(element, templates);
    view.LoadFromXml(xml.Element(), xml.Templates());
}

misc::CPtr<CViewWidget> Make(const std::string& element, const std::string& templates = "<GUITemplates/>")
{
    const misc::CPtr<CViewWidget> view = new CViewWidget();
    Load(*view, element, templates);
    return view;
}

// A drag of the pointer from one point to another in hit-tested events.
void DragBy(gui::CWidget& widget, int fromX, int toX)
{
    // The states run 1, 2, 3 for begin, move and end, and y stays at 300, so a drag changes the
    // offset along x at most. The last argument, false, marks the hit-tested pass.
    widget.OnDrag({fromX, 300}, 0.0f, 1, false);
    widget.OnDrag({toX, 300}, 0.0f, 2, false);
    widget.OnDrag({toX, 300}, 0.0f, 3, false);
}

TEST(guiViewWidget, TheDeclaredChildrenLieInTheOneContentWidget)
{
    const misc::CPtr<CViewWidget> view =
        Make(MapView(R"(id="map")", R"(<box_widget id="barn" x="100" y="50"/><box_widget id="pond"/>)"));
    EXPECT_EQ(view->GetId().Text(), "map");
    ASSERT_EQ(view->m_Children.size(), 1u);
    const gui::CWidget& content = *view->m_Children[0];
    EXPECT_EQ(content.GetId().Text(), CViewWidget::ContentId);
    EXPECT_EQ(view->GetContent().Get(), &content);
    EXPECT_EQ(content.m_Children.size(), 2u);
    EXPECT_TRUE(content.FindChild(IdString("barn"), false));
    ExpectVector(content.GetSize(), 2048, 1536);
    // The content stays at the origin even though the view is centred elsewhere: panning goes
    // through its transform, not its position.
    ExpectVector(content.GetPosition(), 0, 0);
    EXPECT_TRUE(view->m_Flags & gui::CBaseWidget::FlagClip) << "the content shows inside the view only";

    // Loading again rebuilds it.
    Load(*view, MapView("", R"(<box_widget id="barn"/>)"));
    // One child here, and one box in it, shows that the first load's content was replaced; kept
    // content would leave a second child or the older boxes.
    ASSERT_EQ(view->m_Children.size(), 1u);
    EXPECT_EQ(view->m_Children[0]->m_Children.size(), 1u);
    EXPECT_EQ(view->GetContent().Get(), view->m_Children[0].Get());

    // A fractional size keeps three decimals.
    const misc::CPtr<CViewWidget> odd =
        Make(R"(<view_widget width="10" height="10" content_size="100.25 20"/>)");
    ExpectVector(odd->GetContent()->GetSize(), 100.25f, 20.0f);
}

// The fill and work area cases give 1024 / 2048 = 0.5. The work area's own centre is (512,384),
// but at 0.5 half the view spans 1024 x 768 content units, which leaves the content's centre as
// the sole offset within bounds. An unknown scale type acts like a missing one.
TEST(guiViewWidget, TheLoadFitsTheViewByItsScaleType)
{
    struct
    {
        const char* attributes;
        float scale, offsetX, offsetY;
    } const cases[] = {
        {R"(scale_type="fill")", 0.5f, 1024, 768},
        {R"(scale_type="scale")", 1.0f, 1024, 768},
        {"", 1.0f, 1024, 768}, // a new view widget zooms and pans
        {R"(scale_type="work-area" work_area="0 0 1024 768")", 0.5f, 1024, 768},
        {R"(scale_type="sideways")", 1.0f, 1024, 768},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        const misc::CPtr<CViewWidget> view = Make(MapView(c.attributes));
        const CViewController& controller = view->GetController();
        ExpectVector(controller.m_ViewSize, 1024, 768);
        ExpectVector(controller.GetScale(), c.scale, c.scale);
        ExpectVector(controller.GetOffset(), c.offsetX, c.offsetY);
        // Still set after the load, so the first Update carries the fitted matrix over to the
        // content.
        EXPECT_TRUE(controller.m_Changed);
    }
    EXPECT_EQ(Make(MapView(R"(scale_type="sideways")"))->GetController().m_Mode,
              CViewController::ScaleTypeScale);
}

TEST(guiViewWidget, AWorkAreaThatIsNotFiniteIsLoggedAndEmpty)
{
    // Created before the view, because the message is logged during the load.
    CLogCapture log;
    const misc::CPtr<CViewWidget> view = Make(MapView(R"(scale_type="work-area" work_area="0 nan 1024 768")"));
    const CViewController& controller = view->GetController();
    // One bad number empties the whole area, including the three sides that could be read; a
    // partly read rectangle would centre the view on an arbitrary place.
    for (const float side : controller.m_WorkArea)
        EXPECT_EQ(side, 0.0f);
    EXPECT_EQ(log.CountContaining("'work_area' '0 nan 1024 768' is not finite"), 1u);
    EXPECT_TRUE(std::isfinite(controller.GetScale().X));
    EXPECT_TRUE(std::isfinite(controller.GetOffset().X));
}

TEST(guiViewWidget, SettingsComeFromTheTemplateThenTheElement)
{
    const char* templates = R"(<GUITemplates><view_widget_template id="soft" scale_kp="0.5" move_error="4")"
                            R"( max_scale="3 3" scale_type="fill"/></GUITemplates>)";
    // The element wins where both give a value, as with scale_type, and the template fills in the
    // rest.
    const misc::CPtr<CViewWidget> view =
        Make(MapView(R"(view_widget_template="soft" scale_type="scale" move_kp="")"), templates);
    const CViewController& controller = view->GetController();
    EXPECT_FLOAT_EQ(controller.m_Scale.m_Params.m_Kp, 0.5f);
    // Named by neither the template nor the element, so it keeps its default.
    EXPECT_FLOAT_EQ(controller.m_Scale.m_Params.m_Ki, 0.005f);
    EXPECT_FLOAT_EQ(controller.m_Offset.m_Params.m_Error, 4.0f);
    // An attribute that is present but empty counts as a value of 0, unlike a missing one.
    EXPECT_FLOAT_EQ(controller.m_Offset.m_Params.m_Kp, 0.0f);
    ExpectVector(controller.m_MaxScale, 3, 3);
    EXPECT_EQ(controller.m_Mode, CViewController::ScaleTypeScale);
}

TEST(guiViewWidget, SizesAndScalesThatAreNotPositiveAreLoggedAndKept)
{
    // A pair is taken whole or not at all: "0 0.5" has one good number, and "2" has one number too
    // few, yet both leave the default untouched. The element is written out here because MapView
    // sets content_size and min_scale itself.
    for (const char* attributes :
         {R"(content_size="0 1536")", R"(content_size="-5 -5")", R"(content_size="nan 3")",
          R"(min_scale="0 0.5")", R"(max_scale="")", R"(max_scale="2")"})
    {
        SCOPED_TRACE(attributes);
        CLogCapture log;
        const misc::CPtr<CViewWidget> view =
            Make(std::string(R"(<view_widget width="1024" height="768" )") + attributes + "/>");
        const CViewController& controller = view->GetController();
        EXPECT_EQ(log.CountContaining("needs two positive numbers"), 1u);
        ExpectVector(controller.m_ContentSize, 1024, 768);
        ExpectVector(controller.m_MinScale, 1, 1);
        ExpectVector(controller.m_MaxScale, 1, 1);
        EXPECT_TRUE(std::isfinite(controller.GetScale().X));
        EXPECT_TRUE(std::isfinite(controller.GetOffset().X));
    }
}

TEST(guiViewWidget, ASizelessViewIsADataErrorAndNoFailedAssertion)
{
    // A missing side reads as 0. The first letter of the attribute picks the expected text: 'w'
    // gives 1024x0, another letter 0x768 and the empty string 0x0.
    for (const char* size : {"", R"(width="1024")", R"(height="768")"})
    {
        SCOPED_TRACE(size);
        CLogCapture log;
        const misc::CPtr<CViewWidget> view =
            Make(std::string(R"(<view_widget id="map" content_size="2048 1536" )") + size + "/>");
        EXPECT_EQ(log.Count("gui", misc::LogWarning, "View widget 'map': its size " +
                                                         std::string(*size == 'w' ? "1024x0" : *size ? "0x768" : "0x0") +
                                                         " and content size 2048x1536 must be positive; not fitted"),
                  1u);
        // The controller asserts when asked to fit such sizes, so the widget has to test them
        // first and report a data error in its place.
        EXPECT_EQ(log.CountContaining("HasPositiveSizes"), 0u);
        EXPECT_TRUE(std::isfinite(view->GetController().GetScale().X));
    }
}

TEST(guiViewWidget, ADragPansTheContentWithThePointer)
{
    const misc::CPtr<CViewWidget> view = Make(MapView(R"(max_scale="4 4")"));
    CViewController& controller = view->GetController();
    controller.SetScale({2.0f, 2.0f});
    DragBy(*view, 500, 490);
    // The pointer goes 10 units left, and at scale 2 that is 5 content units. The content follows
    // the pointer, so the offset moves the other way, from 1024 to 1029.
    ExpectVector(controller.GetOffset(), 1029, 768);

    view->Update();
    // Update clears the flag once it has handed the matrix to the content, so an unchanged view
    // has nothing to pass on.
    EXPECT_FALSE(controller.m_Changed);
    const core::CMatrix3 expected = controller.GetViewMatrix();
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(view->GetContent()->m_Transform.m[i], expected.m[i]) << i;

    // The content never leaves the view's edges.
    DragBy(*view, 0, 4000);
    // Following the pointer for 4000 units would put the offset at 1029 - 4000 / 2 = -971; the
    // bound is half the view at scale 2, or 256.
    ExpectVector(controller.GetOffset(), 256, 768);
    // Only moves pan, and listeners do not.
    EXPECT_FALSE(view->OnDrag({100, 100}, 0.0f, 2, true));
    ExpectVector(controller.GetOffset(), 256, 768);
}

TEST(guiViewWidget, ADragAChildTakesDoesNotPan)
{
    CProbeWidget::Log log;
    const misc::CPtr<CViewWidget> view = Make(MapView(R"(max_scale="4 4")"));
    // At 2048 units from the content's origin the probe lies under both drag points.
    const misc::CPtr<CProbeWidget> barn = CProbeWidget::Make(&log, "barn", 0, 0, 2048);
    barn->m_Takes = gui::CBaseWidget::EventDrag;
    view->GetContent()->AddChild(barn);
    // Puts the fitted matrix on the content before the drag is hit-tested against its children.
    view->Update();
    DragBy(*view, 500, 400);
    ExpectVector(view->GetController().GetOffset(), 1024, 768);
    // Shows that the probe really received the events; without this, a drag that reached nobody
    // would pass too.
    EXPECT_FALSE(log.empty());
}

TEST(guiViewWidget, APinchZoomsByTheRatioOfItsScales)
{
    const misc::CPtr<CViewWidget> view = Make(MapView(R"(max_scale="4 4")"));
    const CViewController& controller = view->GetController();
    // A change with no pinch before it zooms by its own scale.
    EXPECT_TRUE(view->OnPinch({512, 384}, 2.0f, 0.0f, 2, false));
    ExpectVector(controller.GetScale(), 2, 2);
    EXPECT_TRUE(view->OnPinch({512, 384}, 3.0f, 0.0f, 2, false));
    ExpectVector(controller.GetScale(), 3, 3);
    ExpectVector(controller.GetOffset(), 1024, 768);

    // A pinch of scale 0 gives no ratio for the next change.
    view->OnPinch({512, 384}, 0.0f, 0.0f, 1, false);
    view->OnPinch({512, 384}, 5.0f, 0.0f, 2, false);
    // A last scale of 0 cannot be divided by, so the change to 5 is left out and the zoom stays at
    // 3, not 15.
    ExpectVector(controller.GetScale(), 3, 3);
    EXPECT_TRUE(std::isfinite(controller.GetOffset().X));
    EXPECT_FALSE(view->OnPinch({512, 384}, 1.0f, 0.0f, 2, true));
}

TEST(guiViewWidget, ACloneMovesItsOwnContent)
{
    const misc::CPtr<CViewWidget> view =
        Make(MapView(R"(max_scale="4 4")", R"(<box_widget id="barn" width="10" height="10"/>)"));
    const misc::CPtr<gui::CWidget> copy = gui::CloneWidget(*view);
    auto& cloned = dynamic_cast<CViewWidget&>(*copy);
    ASSERT_TRUE(cloned.GetContent());
    // The clone must find the content among its own children. If it kept the original's pointer,
    // dragging the clone would move the original's content.
    EXPECT_NE(cloned.GetContent().Get(), view->GetContent().Get());
    EXPECT_EQ(cloned.GetContent()->GetId().Text(), CViewWidget::ContentId);
    EXPECT_TRUE(cloned.GetContent()->FindChild(IdString("barn"), false));
    // The copied content is reused; building a second one beside it would give two children.
    EXPECT_EQ(cloned.m_Children.size(), 1u);

    view->Update();
    cloned.Update();
    cloned.GetController().SetScale({2.0f, 2.0f});
    DragBy(cloned, 500, 490);
    cloned.Update();
    // The same 5 units as a drag at scale 2 gives in the original; the original's offset below
    // must not follow.
    ExpectVector(cloned.GetController().GetOffset(), 1029, 768);
    ExpectVector(view->GetController().GetOffset(), 1024, 768);
    // The first matrix entry is the x scale, which tells the two contents apart after the updates.
    EXPECT_FLOAT_EQ(cloned.GetContent()->m_Transform.m[0], 2.0f);
    EXPECT_FLOAT_EQ(view->GetContent()->m_Transform.m[0], 1.0f);
}

} // namespace
} // namespace vx::test
