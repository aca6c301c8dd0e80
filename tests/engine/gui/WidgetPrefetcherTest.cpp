/*
 * Steps a prefetcher through a small widget tree and checks which widgets are asked to load their
 * textures, how often and in what order. It also checks that the prefetcher holds no references
 * once it is done.
 */
#include "vx/gui/WidgetPrefetcher.h"

#include "support/gui/ProbeWidget.h"

#include <gtest/gtest.h>

namespace vx::test
{
namespace
{

using gui::CBaseWidget;
using Log = CProbeWidget::Log;

TEST(guiWidgetPrefetcher, AsksTheVisibleWidgetsOnePerStepAndRetriesAWidgetThatIsNotReady)
{
    Log log;
    const misc::CPtr<CProbeWidget> root = CProbeWidget::Make(&log, "root");
    // The falling layers 4 to 1 fix the order of the children.
    const misc::CPtr<CProbeWidget> a = CProbeWidget::Make(&log, "A", 0, 0, 0, 4);
    const misc::CPtr<CProbeWidget> b = CProbeWidget::Make(&log, "B", 0, 0, 0, 3);
    const misc::CPtr<CProbeWidget> c = CProbeWidget::Make(&log, "C", 0, 0, 0, 2);
    const misc::CPtr<CProbeWidget> d = CProbeWidget::Make(&log, "D", 0, 0, 0, 1);
    for (const auto& child : {a, b, c, d})
    {
        child->m_LogNotices = false;
        root->AddChild(child);
    }
    // "A1" is not hidden itself, but its hidden parent keeps it from being asked.
    a->AddChild(CProbeWidget::Make(&log, "A1"));
    a->SetFlags(CBaseWidget::FlagHidden);
    b->SetFlags(CBaseWidget::FlagDetached);
    // Two refusals mean three requests, so the steps are 1 for the root, 3 for C and 1 for D: five
    // in all.
    c->m_NotReady = 2;

    gui::CWidgetPrefetcher prefetcher;
    EXPECT_TRUE(prefetcher.IsDone());
    prefetcher.Start(*root);
    EXPECT_FALSE(prefetcher.IsDone());
    for (int step = 0; step < 5; ++step)
        prefetcher.Step();
    EXPECT_TRUE(prefetcher.IsDone());
    EXPECT_EQ(log, (Log{"root LoadTextures", "C LoadTextures", "C LoadTextures", "C LoadTextures",
                        "D LoadTextures"}));
    EXPECT_EQ(root->GetRefCount(), 1u); // the list was released
    // One reference is the local pointer, the other the root's child list.
    EXPECT_EQ(d->GetRefCount(), 2u);
    prefetcher.Step();
    EXPECT_EQ(log.size(), 5u);
}

} // namespace
} // namespace vx::test
