/*
 * Tests the layout widget inside a parent of 200 x 100: where its anchors place it, how its hidden
 * and disabled flags change on loading, showing and hiding, and which pointer input it answers.
 * Most tests load a small XML element into the fixture's widget, then resize it, step the parent's
 * frames or call its input methods. Results are read from the flags and from two logs, one of
 * events reaching the parent, one of the shown and hidden events. The last test loads the game's
 * own container instead.
 */
#include "Common/UI/ActionEffect.h"
#include "Common/UI/LayoutWidget.h"
#include "Common/UI/Widget.h"

#include "UiFixture.h"

#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test
{
namespace
{

using vx::core::CVector2;
using vx::gui::CBaseWidget;
using vx::test::CProbeWidget;
using Log = CProbeWidget::Log;
// Compared together, the two flags tell the states apart: neither when shown, only disabled during
// a fade, both when hidden.
constexpr uint32_t s_HiddenAndDisabled = CBaseWidget::FlagHidden | CBaseWidget::FlagDisabled;

class LayoutWidget : public CUiFixture
{
protected:
    LayoutWidget()
    {
        m_Parent->SetSize(200.0f, 100.0f);
        // With notices off, the parent's log holds just the events, and the tests can compare it
        // whole.
        m_Parent->m_LogNotices = false;
        m_Parent->AddChild(m_Widget);
        m_Widget->SetSize(50.0f, 20.0f);
        m_Widget->m_OnShown.Subscribe(this, [this](CLayoutWidget*) { m_Raised.push_back("shown"); });
        m_Widget->m_OnHidden.Subscribe(this, [this](CLayoutWidget*) { m_Raised.push_back("hidden"); });
    }

    void Load(const std::string& element)
    {
        const vx::test::CGuiXml xml(element);
        m_Widget->LoadFromXml(xml.Element(), xml.Templates());
    }

    Log m_Log;    // the parent's
    Log m_Raised; // the widget's shown and hidden events
    // Declared after m_Log, whose address it is given, so the log exists before the parent and
    // outlives it.
    vx::misc::CPtr<CProbeWidget> m_Parent = CProbeWidget::Make(&m_Log, "window");
    vx::misc::CPtr<CLayoutWidget> m_Widget = new CLayoutWidget();
};

// The position is parent size * parent anchor - own size * own anchor: 200 * 0.5 - 50 * 0.5 = 75
// and 100 * 0.5 - 20 * 0.5 = 40. Resizing either one must move the widget at once, without a frame
// or a reload.
TEST_F(LayoutWidget, CentredAnchorsFollowTheParentsSizeAndTheirOwn)
{
    Load(R"(<layout_widget id="box" parent_anchor="0.5 0.5" widget_anchor="0.5 0.5" width="50" height="20"/>)");
    EXPECT_EQ(m_Widget->GetPosition(), (CVector2{75.0f, 40.0f}));
    m_Parent->SetSize(400.0f, 200.0f);
    EXPECT_EQ(m_Widget->GetPosition(), (CVector2{175.0f, 90.0f}));
    m_Widget->SetSize(100.0f, 40.0f);
    EXPECT_EQ(m_Widget->GetPosition(), (CVector2{150.0f, 80.0f}));
}

TEST_F(LayoutWidget, TheOffsetIsMeasuredFromTheAnchorsAndAMissingNumberCountsAsZero)
{
    Load(R"(<layout_widget parent_anchor="1" widget_anchor="1 1" x="-10" y="5"/>)");
    EXPECT_EQ(m_Widget->m_ParentAnchor, (CVector2{1.0f, 0.0f}));
    EXPECT_EQ(m_Widget->GetOffset(), (CVector2{-10.0f, 5.0f}));
    // In x the right edges meet and the offset pulls back by 10, giving 140. In y the parent's
    // anchor is 0, so the widget's own height lifts it to 5 - 20 = -15.
    EXPECT_EQ(m_Widget->GetPosition(), (CVector2{200.0f - 10.0f - 50.0f, 5.0f - 20.0f}));
}

TEST_F(LayoutWidget, HiddenAndDisabledFollowTheTemplateWhateverTheWidgetWasBefore)
{
    const std::pair<const char*, uint32_t> cases[] = {
        {R"(<layout_widget/>)", 0},
        {R"(<layout_widget hidden="true"/>)", CBaseWidget::FlagHidden},
        {R"(<layout_widget disabled="true" hidden="false"/>)", CBaseWidget::FlagDisabled},
    };
    for (const auto& [element, flags] : cases)
    {
        // Starts with both flags set, so a load that only adds flags and clears none would fail.
        m_Widget->SetFlags(s_HiddenAndDisabled);
        Load(element);
        EXPECT_EQ(m_Widget->m_Flags & s_HiddenAndDisabled, flags) << element;
    }
}

TEST_F(LayoutWidget, AShowWithoutFadeTimeEndsAtTheFirstUpdate)
{
    m_Widget->Hide(true);
    // Drops whatever the hiding raised; only the show is to be counted.
    m_Raised.clear();
    m_Widget->Show(false);
    // Visible at once, but without input until the show has ended, even when it has no fade time.
    EXPECT_EQ(m_Widget->m_Flags & s_HiddenAndDisabled, CBaseWidget::FlagDisabled);
    Frame(*m_Parent);
    EXPECT_EQ(m_Widget->m_Flags & s_HiddenAndDisabled, 0u);
    // A second frame would reveal a shown event raised twice.
    Frame(*m_Parent, 100);
    EXPECT_EQ(m_Raised, (Log{"shown"}));
}

TEST_F(LayoutWidget, AFadeOutStaysVisibleUntilItEndsThenHides)
{
    Load(R"(<layout_widget fade_out="200"/>)");
    m_Widget->Hide(false);
    // The fade has begun but not ended: the widget must still be drawn, though it takes no input.
    Frame(*m_Parent);
    EXPECT_EQ(m_Widget->m_Flags & s_HiddenAndDisabled, CBaseWidget::FlagDisabled);
    Frame(*m_Parent, 200);
    EXPECT_EQ(m_Widget->m_Flags & s_HiddenAndDisabled, s_HiddenAndDisabled);
    EXPECT_EQ(m_Raised, (Log{"hidden"}));
}

TEST_F(LayoutWidget, AShowCutsAHideShortSoOnlyTheShowIsRaised)
{
    Load(R"(<layout_widget fade_in="100" fade_out="500"/>)");
    m_Widget->Hide(false);
    Frame(*m_Parent, 50);
    m_Widget->Show(false);
    // 800 ms is more than the 500 ms of the hide, so a hide that was still running would end here
    // and raise its event.
    for (int frame = 0; frame < 8; ++frame)
        Frame(*m_Parent, 100);
    EXPECT_EQ(m_Raised, (Log{"shown"}));
    EXPECT_EQ(m_Widget->m_Flags & s_HiddenAndDisabled, 0u);
    EXPECT_TRUE(m_Widget->m_Effects.empty());
}

// The first effect must be ended, not finished: its callback stays silent even though the frames
// go on for 500 ms. The final flags are those asked for by the second call.
TEST_F(LayoutWidget, ASecondEffectEndsTheFirstWithoutItsCallback)
{
    int first = 0;
    int second = 0;
    const vx::misc::CPtr<CActionEffect> a = new CActionEffect();
    a->m_OnFinished = [&] { ++first; };
    const vx::misc::CPtr<CActionEffect> b = new CActionEffect();
    b->m_Duration = 0.0f;
    b->m_OnFinished = [&] { ++second; };
    m_Widget->RunEffect(a, false);
    m_Widget->RunEffect(b, true);
    for (int frame = 0; frame < 5; ++frame)
        Frame(*m_Parent, 100);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(m_Widget->m_Flags & s_HiddenAndDisabled, s_HiddenAndDisabled);
}

TEST_F(LayoutWidget, AClickableWidgetSendsPressedOnlyForAPressAndReleaseInside)
{
    Load(R"(<layout_widget id="box" clickable="true" width="50" height="20"/>)");
    const CBaseWidget::Point inside{10, 10};
    EXPECT_TRUE(m_Widget->OnMouseDown(inside, 0, 0, false));
    EXPECT_TRUE(m_Widget->OnMouseUp(inside, 0, 0, false));
    EXPECT_EQ(m_Log, (Log{"window Event pressed from box"}));

    m_Log.clear();
    EXPECT_TRUE(m_Widget->OnMouseDown(inside, 0, 0, false));
    // x = 60 lies outside the width of 50. Leaving cancels the press, so the release back inside
    // is still taken but sends nothing.
    EXPECT_FALSE(m_Widget->OnMouseMove({60, 10}, 0, true));
    EXPECT_TRUE(m_Widget->OnMouseUp(inside, 0, 0, false));
    EXPECT_TRUE(m_Log.empty());

    EXPECT_TRUE(m_Widget->OnTap(inside, false));
    // Refused, so the log below holds just one tap.
    EXPECT_FALSE(m_Widget->OnTap(inside, true));
    EXPECT_EQ(m_Log, (Log{"window Event tapped from box"}));
}

// Each call returns false, so the input stays free for other widgets, and the parent hears
// nothing.
TEST_F(LayoutWidget, AWidgetThatIsNotClickableLetsPointerInputThrough)
{
    Load(R"(<layout_widget width="50" height="20"/>)");
    const CBaseWidget::Point inside{10, 10};
    EXPECT_FALSE(m_Widget->OnMouseDown(inside, 0, 0, false));
    EXPECT_FALSE(m_Widget->OnMouseMove(inside, 0, false));
    EXPECT_FALSE(m_Widget->OnMouseUp(inside, 0, 0, false));
    EXPECT_FALSE(m_Widget->OnTap(inside, false));
    EXPECT_FALSE(m_Widget->OnDrag(inside, 1.0f, 1, false));
    EXPECT_FALSE(m_Widget->OnPinch(inside, 1.0f, 0.0f, 1, false));
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(LayoutWidget, TheGameContainerArrangesItsBoxAsItLoads)
{
    const vx::test::CGuiXml xml(R"(<widget width="100" height="40"><vbox><probe_widget id="a" height="10"/>)"
                                R"(<probe_widget id="b" height="10"/></vbox></widget>)");
    // The probe kind has to be registered before the load, which creates the children from their
    // element names.
    vx::test::RegisterProbeKind();
    const vx::misc::CPtr<game::CWidget> widget = new game::CWidget();
    widget->LoadFromXml(xml.Element(), xml.Templates());
    const vx::misc::CPtr<vx::gui::CWidget> b = widget->FindDescendant(vx::IdString("b"));
    ASSERT_TRUE(b);
    // b lies right below a, whose height is 10. No frame has run, so the arranging was done by the
    // load itself.
    EXPECT_EQ(b->GetPosition(), (CVector2{0.0f, 10.0f}));
}

} // namespace
} // namespace game::test
