/*
 * Checks which widgets of a tree are given an input event, in what order, in which coordinates,
 * and what the tree answers. Probe widgets write a line to a shared log for the calls they
 * receive, so comparing the whole log shows missing, extra and misplaced deliveries alike. Most
 * cases sit in one table and run against the same root, which is emptied between them. Two further
 * tests send one event of each pointer kind in the listener delivery, and drive the tree through
 * the input manager with a real window message.
 */
#include "vx/gui/Widget.h"

#include "support/FakeInputHost.h"
#include "support/gui/ProbeWidget.h"
#include "vx/app/InputManager.h"

#include "platform/shell/Win32Messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using gui::CBaseWidget;
using Log = CProbeWidget::Log;
using ProbePtr = misc::CPtr<CProbeWidget>;

constexpr uint32_t s_Move = CBaseWidget::EventMouseMove;
constexpr uint32_t s_KeyDown = CBaseWidget::EventKeyDown;

// Trees of probes under a 100 x 100 root that takes nothing; each case sends one event as the input
// manager does (pointer events hit-tested, then to listeners; keys once) and reads the answers and the log.
class guiWidgetInput : public ::testing::Test
{
protected:
    // The position is relative to the parent. Siblings with a higher layer are offered events
    // earlier, and the mask holds the events the probe hears as a listener wherever the pointer
    // is.
    ProbePtr Add(CBaseWidget& parent, std::string name, float x, float y, float size, uint32_t layer = 0,
                 uint32_t mask = 0)
    {
        const ProbePtr probe = CProbeWidget::Make(&m_Log, std::move(name), x, y, size, layer, mask);
        parent.AddChild(probe);
        return probe;
    }
    // Sends both deliveries even when the first one is taken, as the last argument of the call
    // picks the delivery. The text gives the hit-tested answer first, so "taken free" means that a
    // widget under the pointer took the move and no listener did.
    std::string Move(int x, int y)
    {
        const bool hit = m_Root->OnMouseMove({x, y}, 0, false);
        const bool listeners = m_Root->OnMouseMove({x, y}, 0, true);
        return std::string(hit ? "taken" : "free") + (listeners ? " taken" : " free");
    }

    // Declared before m_Root, whose probe is given its address: members are destroyed in reverse
    // order, so the log is still there when the fixture lets go of the tree.
    Log m_Log;
    ProbePtr m_Root = CProbeWidget::Make(&m_Log, "root", 0, 0, 100);
};

TEST_F(guiWidgetInput, EdgeCases)
{
    const struct
    {
        const char* m_Name;
        std::function<std::string()> m_Run; // builds the tree below the root, sends, answers the results
        const char* m_Results;
        // The complete log in order; one line too many fails the case as surely as a missing one.
        Log m_Expected;
    } cases[] = {
        {"the earlier of two overlapping siblings is offered the event first",
         [&]
         {
             // The point (20,20) lies in both squares, 0 to 50 and 10 to 60. Layer 2 puts "a" in
             // front, and "b" sees the point less its own position: 20 - 10 = 10.
             Add(*m_Root, "a", 0, 0, 50, 2);
             Add(*m_Root, "b", 10, 10, 50, 1);
             return Move(20, 20);
         },
         "free free",
         {"root Move (20,20) 0 hit", "a Move (20,20) 0 hit", "b Move (10,10) 0 hit",
          "root Move (20,20) 0 listener"}},
        {"a sibling that takes the event stops the hit-tested delivery",
         [&]
         {
             // Only the mask of taken events differs from the case above. "b" drops out of the
             // log, while the listener delivery still starts at the root.
             Add(*m_Root, "a", 0, 0, 50, 2)->m_Takes = s_Move;
             Add(*m_Root, "b", 10, 10, 50, 1);
             return Move(20, 20);
         },
         "taken free",
         {"root Move (20,20) 0 hit", "a Move (20,20) 0 hit", "root Move (20,20) 0 listener"}},
        {"below the root a child outside its parent gets only listener events there",
         [&]
         {
             const ProbePtr parent = Add(*m_Root, "parent", 0, 0, 20);
             // "out" spans x from 30 to 40 while its parent ends at 20. The point misses the
             // parent, so the hit test never gets as far as the child. The listener delivery
             // ignores bounds and passes through the parent, which logs nothing: 35 - 30 = 5.
             Add(*parent, "out", 30, 0, 10, 0, s_Move);
             return Move(35, 5);
         },
         "free free",
         {"root Move (35,5) 0 hit", "root Move (35,5) 0 listener", "out Move (5,5) 0 listener"}},
        {"the root is not hit-tested: its children take points outside it",
         [&]
         {
             // The root covers 0 to 100 and the point is at 205, yet the child is reached with 205
             // - 200 = 5.
             Add(*m_Root, "far", 200, 200, 10)->m_Takes = s_Move;
             return Move(205, 205);
         },
         "taken free",
         {"root Move (205,205) 0 hit", "far Move (5,5) 0 hit", "root Move (205,205) 0 listener"}},
        {"a hidden child is hit-tested and can take the event",
         [&]
         {
             const ProbePtr hidden = Add(*m_Root, "hidden", 0, 0, 50);
             // Switched off before the flag is set, because the expected log holds event lines
             // only.
             hidden->m_LogNotices = false;
             hidden->SetFlags(CBaseWidget::FlagHidden);
             hidden->m_Takes = s_Move;
             return Move(5, 5);
         },
         "taken free",
         {"root Move (5,5) 0 hit", "hidden Move (5,5) 0 hit", "root Move (5,5) 0 listener"}},
        {"a disabled subtree gets nothing, subscribed or not",
         [&]
         {
             const ProbePtr disabled = Add(*m_Root, "disabled", 0, 0, 50, 0, s_Move);
             disabled->m_LogNotices = false;
             disabled->SetFlags(CBaseWidget::FlagDisabled);
             // "inner" is subscribed, enabled and under the pointer, so only the flag on its
             // parent can keep the event from it.
             Add(*disabled, "inner", 0, 0, 50, 0, s_Move);
             return Move(5, 5);
         },
         "free free",
         {"root Move (5,5) 0 hit", "root Move (5,5) 0 listener"}},
        {"a subscriber gets every move, twice when it is under the pointer",
         [&]
         {
             // The first move is inside the square and arrives in both deliveries. The second is
             // outside and arrives once, with negative local coordinates: 0 - 50 = -50.
             Add(*m_Root, "s", 50, 50, 10, 0, s_Move);
             const std::string under = Move(55, 55);
             return under + " " + Move(0, 0);
         },
         "free free free free",
         {"root Move (55,55) 0 hit", "s Move (5,5) 0 hit", "root Move (55,55) 0 listener",
          "s Move (5,5) 0 listener", "root Move (0,0) 0 hit", "root Move (0,0) 0 listener",
          "s Move (-50,-50) 0 listener"}},
        {"listener answers are ORed and never stop the delivery",
         [&]
         {
             // "first" ends at 10, so the point (70,70) cannot hit it and its taking shows in the
             // listener answer alone. "second" comes later in the order and still gets its line.
             Add(*m_Root, "first", 0, 0, 10, 2, s_Move)->m_Takes = s_Move;
             Add(*m_Root, "second", 50, 50, 10, 1, s_Move);
             return Move(70, 70);
         },
         "free taken",
         {"root Move (70,70) 0 hit", "root Move (70,70) 0 listener", "first Move (70,70) 0 listener",
          "second Move (20,20) 0 listener"}},
        {"an unsubscribed parent's override sees no listener move but every key",
         [&]
         {
             const ProbePtr parent = Add(*m_Root, "parent", 0, 0, 10);
             // Subscribed to both events but taking just the key; the parent has no mask at all.
             Add(*parent, "s", 0, 0, 10, 0, s_Move | s_KeyDown)->m_Takes = s_KeyDown;
             // One call is enough for a key. The root logs it as hit, and the widgets below get it
             // as listeners. The answer stays free although "s" takes the key.
             const std::string key = m_Root->OnKeyDown(65, 1, 7, false) ? " taken" : " free";
             return Move(50, 50) + key;
         },
         "free free free",
         {"root KeyDown 65 1 7 hit", "parent KeyDown 65 1 7 listener", "s KeyDown 65 1 7 listener",
          "root Move (50,50) 0 hit", "root Move (50,50) 0 listener", "s Move (50,50) 0 listener"}},
        {"a key taken by a child does not change the base slot's answer",
         [&]
         {
             Add(*m_Root, "s", 0, 0, 10, 0, s_KeyDown)->m_Takes = s_KeyDown;
             // The qualified call skips the probe's override, so the root writes no line and the
             // base class alone does the forwarding and gives the answer.
             return std::string(m_Root->CBaseWidget::OnKeyDown(13, 0, 0, false) ? "taken" : "free");
         },
         "free",
         {"s KeyDown 13 0 0 listener"}},
        {"a sibling added by a handler is not offered that event",
         [&]
         {
             const ProbePtr a = Add(*m_Root, "a", 0, 0, 50, 2);
             // Layer 3, the position and the mask would put the new probe ahead of the others for
             // this point. It stays out of the log, and "b" still gets its turn although the child
             // list changed during the delivery.
             a->On("Move", AddSibling(CProbeWidget::Make(&m_Log, "added", 0, 0, 50, 3, s_Move)));
             Add(*m_Root, "b", 0, 0, 50, 1);
             return std::string(m_Root->OnMouseMove({5, 5}, 0, false) ? "taken" : "free");
         },
         "free",
         {"root Move (5,5) 0 hit", "a Move (5,5) 0 hit", "b Move (5,5) 0 hit"}},
        {"a handler that empties its parent stops the later siblings",
         [&]
         {
             // Both later siblings are under the pointer and subscribed. They miss the hit-tested
             // delivery because the handler has removed them, and the listener delivery because
             // the root is empty by then.
             Add(*m_Root, "a", 0, 0, 50, 3)->On("Move", ClearParent());
             Add(*m_Root, "b", 0, 0, 50, 2, s_Move);
             Add(*m_Root, "c", 0, 0, 50, 1, s_Move);
             return Move(5, 5);
         },
         "free free",
         {"root Move (5,5) 0 hit", "a Move (5,5) 0 hit", "root Move (5,5) 0 listener"}},
    };
    for (const auto& c : cases)
    {
        // The children go before the log is cleared, so that nothing written during their removal
        // counts towards the next case.
        m_Root->RemoveAllChildren();
        m_Log.clear();
        const std::string results = c.m_Run();
        EXPECT_EQ(results, c.m_Results) << c.m_Name;
        EXPECT_EQ(m_Log, c.m_Expected) << c.m_Name;
    }
}

TEST_F(guiWidgetInput, EveryPointerSlotReachesItsSubscribersAndOnlyThem)
{
    const ProbePtr parent = Add(*m_Root, "parent", 0, 0, 100);
    // Both probes cover the same square at (10,10), so the mask is the only difference between
    // them. The point (15,15) becomes (5,5) in either.
    const ProbePtr all = Add(*parent, "all", 10, 10, 10, 0, 0xFFFF);
    const ProbePtr none = Add(*parent, "none", 10, 10, 10);
    const CBaseWidget::Point p{15, 15};
    m_Root->OnMouseDown(p, 1, 2, true);
    m_Root->OnMouseUp(p, 0, 0, true);
    m_Root->OnDoubleClick(p, 4, true);
    m_Root->OnMouseWheel(p, -2, 0, true);
    m_Root->OnTap(p, true);
    m_Root->OnPointGesture(p, true);
    m_Root->OnPointValueGestureA(p, 3, true);
    m_Root->OnPointValueGestureB(p, -3, true);
    m_Root->OnPinch(p, 1.5f, 0.25f, 2, true);
    m_Root->OnPointPairGesture(p, 2.5f, -1, 3, true);
    m_Root->OnDrag(p, 40, 1, true);
    Log heard;
    for (const std::string& line : m_Log)
    {
        // The root is called directly and logs each event itself. Lines of "parent" or "none" are
        // kept, so the comparison below fails if either of them hears anything.
        if (!line.starts_with("root"))
            heard.push_back(line);
    }
    EXPECT_EQ(heard, (Log{"all Down (5,5) 1 2 listener", "all Up (5,5) 0 0 listener",
                          "all DoubleClick (5,5) 4 listener", "all Wheel (5,5) -2 0 listener",
                          "all Tap (5,5) listener", "all PointGesture (5,5) listener",
                          "all PointValueA (5,5) 3 listener", "all PointValueB (5,5) -3 listener",
                          "all Pinch (5,5) 1.5 0.25 2 listener", "all PointPair (5,5) 2.5 -1 3 listener",
                          "all Drag (5,5) 40 1 listener"}));
}

TEST(guiWidgetInputManager, AMouseMoveReachesAMoveSubscriberTwiceInRootCoordinates)
{
    Log log;
    CFakeInputHost host;
    // With this mapping a point in the window is halved on its way to the root: (60,40) becomes
    // (30,20), and (20,10) in the child at (10,10).
    host.SetMapping(200, 100, 0, 0, 2, 2);
    app::CInputManager input(host);
    const ProbePtr root = CProbeWidget::Make(&log, "root", 0, 0, 100);
    root->AddChild(CProbeWidget::Make(&log, "s", 10, 10, 30, 0, CBaseWidget::EventMouseMove));
    input.SetRootWidget(root);
    input.Update();
    // Drops whatever was logged while the root was set and updated, leaving only the lines of the
    // message.
    log.clear();
    // Win32 packs the pointer position into one value, x in the low word and y in the high word.
    input.OnWindowMessage(platform::win32::WM_MOUSEMOVE, 0, platform::win32::MakeLong(60, 40));
    EXPECT_EQ(log, (Log{"root Move (30,20) 0 hit", "s Move (20,10) 0 hit", "root Move (30,20) 0 listener",
                        "s Move (20,10) 0 listener"}));
}

} // namespace
} // namespace vx::test
