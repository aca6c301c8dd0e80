/*
 * Checks when a tip appears and hides, where its panel opens, and how the map and simple variants
 * fill their templates. Most tests attach a tip through the fixture, move the pointer into the
 * target and advance the clock past the delay; the hidden flag then tells the outcome. The
 * watcher, a child widget of the target, is tested both through an attached tip and alone with
 * callbacks of the test's own. Where a message is expected, the log capture is made before the
 * tip, so that nothing logged while it is built or attached is missed.
 */
#include "Common/UI/ToolTips/MapToolTipWidget.h"
#include "Common/UI/ToolTips/MouseMoveWatcherWidget.h"
#include "Common/UI/ToolTips/SimpleToolTipWidget.h"
#include "Common/UI/ToolTips/TipWidget.h"

#include "ToolTipFixture.h"

#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"

#include "vx/graphics/Image.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

#include <string>

namespace game::test
{
namespace
{

using vx::core::CMatrix3;
using vx::core::CVector2;
using vx::gui::CBaseWidget;
using vx::test::CProbeWidget;
using ProbePtr = vx::misc::CPtr<CProbeWidget>;
using TipPtr = vx::misc::CPtr<CTipWidget>;

using ToolTip = CToolTipFixture;

TEST_F(ToolTip, ShowsAfterTheDefaultDelayAndNotWhenThePointerLeftBefore)
{
    const TipPtr tip = AttachAt(100.0f, 300.0f);
    EXPECT_EQ(tip->m_Delay, 1000);
    MoveTo(120, 320);
    After(999);
    EXPECT_TRUE(Hidden(*tip));
    After(2);
    EXPECT_FALSE(Hidden(*tip));

    MoveTo(500, 500);
    EXPECT_TRUE(Hidden(*tip));
    // The pointer leaves 900 ms into the delay. By the last check 1400 ms have passed since it
    // entered, so a delay that was not cancelled would have shown the tip.
    MoveTo(120, 320);
    After(900);
    MoveTo(500, 500);
    After(500);
    EXPECT_TRUE(Hidden(*tip));
}

TEST_F(ToolTip, ANegativeDelayCountsAsNoneWithALogLine)
{
    vx::test::CLogCapture log;
    const TipPtr tip = AttachAt(100.0f, 300.0f, "eager");
    // The -5 of the template becomes 0, and 1 ms after entering is then enough to show the tip.
    EXPECT_EQ(tip->m_Delay, 0);
    EXPECT_EQ(log.CountContaining("delay -5 is negative"), 1u);
    MoveTo(120, 320);
    After(1);
    EXPECT_FALSE(Hidden(*tip));
}

TEST_F(ToolTip, MovingInsideKeepsTheDelayAndEnteringAgainStartsANewOne)
{
    const TipPtr tip = AttachAt(100.0f, 300.0f);
    MoveTo(110, 310);
    After(500);
    MoveTo(140, 340);
    // 500 + 501 = 1001 ms since the pointer entered, but just 501 since it moved inside: the tip
    // would still be hidden if that move had restarted the delay.
    After(501);
    EXPECT_FALSE(Hidden(*tip));

    MoveTo(500, 500);
    MoveTo(110, 310);
    // Had the delay gone on from the first visit, 600 ms would not tell the two apart by much, so
    // the next wait closes the count: 600 + 401 = 1001 ms from the second entry.
    After(600);
    EXPECT_TRUE(Hidden(*tip));
    After(401);
    EXPECT_FALSE(Hidden(*tip));
}

TEST_F(ToolTip, ThePanelOpensAwayFromTheRightAndTopEdgesMirrored)
{
    struct SCase
    {
        const char* m_Name;
        float m_X, m_Y;         // the target's top-left; its centre is 25 further
        CVector2 m_Position;    // the panel's top-left
        CVector2 m_Text;        // "text_container"
        // Points are multiplied as rows, so the last three numbers hold the shift: at the right
        // edge x becomes 100 - x, which takes the tip point from 10 to 90, and at the top y
        // becomes 50 - y, from 40 to 10.
        CMatrix3 m_Mirror;      // the background image's transform
    };
    const SCase cases[] = {
        {"up and right", 100, 300, {125 - 10, 325 - 40}, {0, 0}, CMatrix3()},
        {"at the right edge", 960, 300, {985 - 90, 325 - 40}, {7, 0}, CMatrix3(-1, 0, 0, 0, 1, 0, 100, 0, 1)},
        {"at the top edge", 100, 0, {125 - 10, 25 - 10}, {0, 9}, CMatrix3(1, 0, 0, 0, -1, 0, 0, 50, 1)},
    };
    for (const SCase& c : cases)
    {
        const TipPtr tip = AttachAt(c.m_X, c.m_Y);
        MoveTo(static_cast<int>(c.m_X) + 5, static_cast<int>(c.m_Y) + 5);
        // No time has passed since the move: the panel is placed when the pointer enters, before
        // the delay is over.
        EXPECT_EQ(tip->GetPosition(), c.m_Position) << c.m_Name;
        // In a mirrored panel the text moves by the template's reverse_offset of "7 9", along the
        // mirrored axis alone.
        EXPECT_EQ(tip->FindChild(vx::IdString("text_container"), false)->GetPosition(), c.m_Text) << c.m_Name;
        const auto* back = dynamic_cast<vx::gui::CImageWidget*>(tip->FindChild(vx::IdString("tool_back"), true).Get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetImage().m_Transform, c.m_Mirror) << c.m_Name;
        // Takes the target out, so that it gets no pointer moves in the next case.
        m_Parent->RemoveAllChildren();
    }
}

TEST_F(ToolTip, AReleaseOverTheTargetHidesItAndAClickOnTheTipIsSwallowed)
{
    const TipPtr tip = AttachAt(100.0f, 300.0f);
    MoveTo(120, 320);
    After(1001);
    ASSERT_FALSE(Hidden(*tip));
    // The panel covers x 115 to 215 and y 285 to 335, so this point is inside the target but
    // outside the panel.
    m_Parent->OnMouseUp({105, 345}, 0, 0, false); // over the target, beside the panel
    EXPECT_TRUE(Hidden(*tip));

    // Leaving and entering again starts a new delay after the release has hidden the tip.
    MoveTo(500, 500);
    MoveTo(120, 320);
    After(1001);
    ASSERT_FALSE(Hidden(*tip));
    EXPECT_TRUE(tip->OnMouseDown({5, 5}, 0, 0, false));
    EXPECT_TRUE(tip->OnMouseUp({5, 5}, 0, 0, false));
    EXPECT_TRUE(Hidden(*tip));
    // Once hidden, the tip no longer takes the release.
    EXPECT_FALSE(tip->OnMouseUp({5, 5}, 0, 0, false));
}

TEST_F(ToolTip, AShowFartherThanTheDeltaHidesAndArmsAgain)
{
    const TipPtr tip = AttachAt(100.0f, 300.0f);
    tip->ShowAt(200.0f, 300.0f);
    After(1001);
    ASSERT_FALSE(Hidden(*tip));
    // This is 5 away on both axes, within the delta of 10, so the tip stays. The next point is at
    // least 45 away from both earlier ones.
    tip->ShowAt(205.0f, 305.0f);
    EXPECT_FALSE(Hidden(*tip));
    tip->ShowAt(250.0f, 300.0f);
    EXPECT_TRUE(Hidden(*tip));
    EXPECT_TRUE(tip->m_PendingShow);
    After(1001);
    EXPECT_FALSE(Hidden(*tip));
}

TEST_F(ToolTip, WithoutItsBackgroundATipOpensTheDefaultWay)
{
    vx::test::CLogCapture log;
    // In this corner a panel with a background would have to be mirrored both ways; without one
    // the tip reports the lack once and still opens.
    const TipPtr tip = AttachAt(960.0f, 0.0f, "bare");
    MoveTo(965, 5);
    EXPECT_EQ(log.CountAssertions("image"), 1u);
    After(1001);
    EXPECT_FALSE(Hidden(*tip));
}

TEST_F(ToolTip, TheWatcherLinksItsTargetWithoutHoldingIt)
{
    const TipPtr tip = AttachAt(100.0f, 300.0f);
    EXPECT_EQ(m_Target->GetRefCount(), 2u); // the test and the parent
    auto* watcher = dynamic_cast<CMouseMoveWatcherWidget*>(m_Target->m_Children.front().Get());
    ASSERT_NE(watcher, nullptr);
    EXPECT_EQ(watcher->GetSize(), (CVector2{50.0f, 50.0f}));
    // The watcher keeps a plain link to its target, and its next Update drops that link once the
    // target is flagged as detached.
    m_Target->SetFlags(CBaseWidget::FlagDetached);
    watcher->Update();
    EXPECT_EQ(watcher->m_Target, nullptr);
}

TEST_F(ToolTip, ForAnAreaOnlyItsOwnPointsCountAsInside)
{
    m_Target = CProbeWidget::Make(nullptr, "target", 100.0f, 300.0f, 50.0f);
    m_Parent->AddChild(m_Target);
    const vx::misc::CPtr<CMouseMoveWatcherWidget> watcher = new CMouseMoveWatcherWidget(m_Target.Get());
    int entered = 0;
    watcher->m_OnEnter = [&](const CBaseWidget::Point&) { ++entered; };
    watcher->m_HitTest = [](const CBaseWidget::Point& screen) { return screen.m_X < 110; };
    // x 120 is inside the target's box of 100 to 150 but fails the hit test, so it is no entry.
    // Moving on to 105 counts as entering although the pointer never left the box.
    MoveTo(120, 320);
    EXPECT_EQ(entered, 0);
    MoveTo(105, 320);
    EXPECT_EQ(entered, 1);
}

TEST_F(ToolTip, AMapTipGrowsItsTiledBackgroundByItsInsetsForAWideText)
{
    const vx::misc::CPtr<CMapToolTipWidget> tip = new CMapToolTipWidget();
    const auto* back = dynamic_cast<vx::gui::CImageWidget*>(tip->FindChild(vx::IdString("tool_back"), true).Get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->GetImage().m_Flags & vx::graphics::CImage::FlagTiled);
    const float label = tip->FindChild(vx::IdString("title"), true)->GetSize().X;
    // The growth is tested just when the title is wider than the panel. With the template's title
    // of 150, the insets "12 8" give a background of 162 x 58, from 150 + 12 and 50 + 8, while the
    // text container keeps its height of 30.
    ASSERT_GT(label, 100.0f);
    tip->SetText(u"a name wider than the panel");
    EXPECT_EQ(back->GetSize(), (CVector2{label + 12.0f, 58.0f}));
    EXPECT_EQ(tip->FindChild(vx::IdString("text_container"), true)->GetSize(), (CVector2{label + 12.0f, 30.0f}));
}

TEST_F(ToolTip, ASimpleTipShowsItsTextAndMissingPartsAreReported)
{
    vx::test::CLogCapture log;
    const vx::misc::CPtr<CSimpleToolTipWidget> tip = new CSimpleToolTipWidget();
    tip->SetText(u"hello");
    const auto* label = dynamic_cast<vx::gui::CLabelWidget*>(tip->FindChild(vx::IdString("text"), true).Get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), u"hello");
    const vx::misc::CPtr<CSimpleToolTipWidget> bare = new CSimpleToolTipWidget(vx::IdString("bare"));
    bare->SetText(u"lost");
    // The "bare" template has no "text" label: SetText reports that once and carries on.
    EXPECT_EQ(log.CountAssertions("widget"), 1u);
}

} // namespace
} // namespace game::test
