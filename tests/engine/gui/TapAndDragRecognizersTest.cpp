/*
 * Feeds scripted presses, moves and releases to a tap and a drag recognizer and compares the text
 * their shared sink records. A case flows from its contacts through Feed into the recognizer set,
 * which calls the sink back, so the log holds both the reports and their order. The drag reports
 * at the press already, while the tap can report at the release alone; this is why "drag 1" comes
 * before "tap" in the expected lines. Times are plain numbers passed along with the points, so
 * nothing here waits on a real clock. The last test drives the recognizers directly, without a set
 * or a sink.
 */
#include "vx/gui/gestures/DragGestureRecognizer.h"
#include "vx/gui/gestures/GestureRecognizers.h"
#include "vx/gui/gestures/GestureSink.h"
#include "vx/gui/gestures/TapGestureRecognizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using namespace vx::gui::gestures;
using Lines = std::vector<std::string>;
using Points = std::vector<core::CPoint>;

// Writes "tap (x,y)" and "drag <state> (x,y) <speed>" lines.
class CRecordingSink final : public IGestureSink
{
public:
    void OnTap(const core::CPoint& client) override { m_Log.push_back("tap " + Text(client)); }
    // Speed is rounded to three decimals in the log line, which keeps the expected texts short and
    // free of float noise. The unrounded value goes to m_LastSpeed for checks finer than that.
    void OnDrag(const core::CPoint& client, float speed, int state) override
    {
        char line[64];
        std::snprintf(line, sizeof(line), "drag %d %s %.3f", state, Text(client).c_str(), speed);
        m_Log.push_back(line);
        m_LastSpeed = speed;
    }

    static std::string Text(const core::CPoint& p)
    {
        return "(" + std::to_string(p.m_X) + "," + std::to_string(p.m_Y) + ")";
    }

    Lines m_Log;
    float m_LastSpeed = 0.0f;
};

// One call on the recognizer set. The points are the ones touching at that moment, so two entries
// mean two fingers, and the time is in milliseconds and may wrap past the int32_t limit.
struct SContact
{
    enum Kind
    {
        Press,
        Move,
        Release,
    } kind;
    Points points;
    int32_t time;
};

struct SGestureCase
{
    const char* name;
    std::vector<SContact> contacts;
    Lines expected;
};

// Both recognizers, the tap first, reporting to one recording sink.
class CGestureHarness
{
public:
    CGestureHarness()
    {
        // The order of adding shows in the log: at a release that both recognizers report, the
        // "tap" line comes before "drag 3".
        m_Set.Add(std::make_shared<CTapGestureRecognizer>(), nullptr);
        m_Set.Add(std::make_shared<CDragGestureRecognizer>(), nullptr);
    }

    void Feed(const std::vector<SContact>& contacts)
    {
        for (const SContact& c : contacts)
        {
            if (c.kind == SContact::Press)
                m_Set.TouchesBegan(c.points, c.time);
            else if (c.kind == SContact::Move)
                m_Set.TouchesMoved(c.points, c.time);
            else
                m_Set.TouchesEnded(c.points, c.time);
        }
    }

    // Must stay above m_Set, whose initializer takes this member's address; it is also destroyed
    // after the set that points to it.
    CRecordingSink m_Sink;
    CGestureRecognizers m_Set{&m_Sink};
};

// Inheriting the harness gives a test its own recognizers and log, and lets it call Feed directly.
class guiTapAndDrag : public testing::Test, public CGestureHarness
{
};

TEST_F(guiTapAndDrag, ContactsBecomeTapsAndDrags)
{
    using C = SContact;
    // Speeds are distance over time since the last point seen, reported or not: in "moves within
    // 10 px" the release at (0,0), time 200, follows (0,5) at time 20, so 5 / 180 gives 0.028. The
    // limits are inclusive, 100 ms and 10 px, and distance is the straight line: (7,7) is 9.9 px
    // away and still taps. With no time between two points the former speed stays, as there is
    // nothing to divide by. The wrapping case lasts 10 + 1 + 50 = 61 ms, which is within the tap's
    // limit.
    const SGestureCase cases[] = {
        {"100 ms is a tap",
         {{C::Press, {{5, 5}}, 1000}, {C::Release, {{5, 5}}, 1100}},
         {"drag 1 (5,5) 0.000", "tap (5,5)", "drag 3 (5,5) 0.000"}},
        {"101 ms is not",
         {{C::Press, {{5, 5}}, 1000}, {C::Release, {{5, 5}}, 1101}},
         {"drag 1 (5,5) 0.000", "drag 3 (5,5) 0.000"}},
        {"10 px away taps at the press point",
         {{C::Press, {{5, 5}}, 0}, {C::Release, {{15, 5}}, 50}},
         {"drag 1 (5,5) 0.000", "tap (5,5)", "drag 3 (15,5) 0.200"}},
        {"11 px away does not tap",
         {{C::Press, {{5, 5}}, 0}, {C::Release, {{16, 5}}, 50}},
         {"drag 1 (5,5) 0.000", "drag 3 (16,5) 0.220"}},
        {"a (7, 7) diagonal taps",
         {{C::Press, {{5, 5}}, 0}, {C::Release, {{12, 12}}, 10}},
         {"drag 1 (5,5) 0.000", "tap (5,5)", "drag 3 (12,12) 0.990"}},
        {"moves within 10 px report no drag",
         {{C::Press, {{0, 0}}, 0}, {C::Move, {{5, 0}}, 10}, {C::Move, {{0, 5}}, 20}, {C::Release, {{0, 0}}, 200}},
         {"drag 1 (0,0) 0.000", "drag 3 (0,0) 0.028"}},
        {"11 px moves",
         {{C::Press, {{0, 0}}, 0}, {C::Move, {{11, 0}}, 10}, {C::Move, {{11, 10}}, 20}, {C::Release, {{11, 10}}, 30}},
         {"drag 1 (0,0) 0.000", "drag 2 (11,0) 1.100", "drag 2 (11,10) 1.000", "drag 3 (11,10) 0.000"}},
        {"an equal time keeps the speed",
         {{C::Press, {{0, 0}}, 0}, {C::Move, {{20, 0}}, 10}, {C::Move, {{40, 0}}, 10}, {C::Release, {{40, 0}}, 10}},
         {"drag 1 (0,0) 0.000", "drag 2 (20,0) 2.000", "drag 2 (40,0) 2.000", "drag 3 (40,0) 2.000"}},
        {"two points fail the drag once, still tap",
         {{C::Press, {{0, 0}, {50, 0}}, 0}, {C::Release, {{2, 0}, {51, 0}}, 40}},
         {"tap (0,0)"}},
        {"two points during a drag",
         {{C::Press, {{0, 0}}, 0}, {C::Move, {{30, 0}, {60, 0}}, 10}, {C::Move, {{40, 0}}, 20}, {C::Release, {{40, 0}}, 30}},
         {"drag 1 (0,0) 0.000", "drag 0 (0,0) 0.000"}},
        {"a second press fails the drag silently",
         {{C::Press, {{0, 0}}, 0}, {C::Move, {{30, 0}}, 200}, {C::Press, {{30, 0}}, 210}, {C::Move, {{60, 0}}, 220}},
         {"drag 1 (0,0) 0.000", "drag 2 (30,0) 0.150"}},
        {"moves without a press",
         {{C::Move, {{30, 0}}, 10}, {C::Move, {{60, 0}}, 20}},
         {}},
        {"message times that wrap",
         {{C::Press, {{5, 5}}, std::numeric_limits<int32_t>::max() - 10},
          {C::Release, {{5, 5}}, std::numeric_limits<int32_t>::min() + 50}},
         {"drag 1 (5,5) 0.000", "tap (5,5)", "drag 3 (5,5) 0.000"}},
    };
    for (const SGestureCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // State left in the recognizers by one case would change the next, so the fixture's own
        // harness is not used here.
        CGestureHarness fresh;
        fresh.Feed(c.contacts);
        EXPECT_EQ(fresh.m_Sink.m_Log, c.expected);
    }
}

TEST_F(guiTapAndDrag, TheNextPressStartsAfresh)
{
    // The second press without a release between fails the drag. The log is then cleared, so the
    // comparison below sees just the later contact, which must report in full: the failure may not
    // outlast the release.
    Feed({{SContact::Press, {{0, 0}}, 0}, {SContact::Press, {{0, 0}}, 10}, {SContact::Release, {{0, 0}}, 20}});
    m_Sink.m_Log.clear();
    Feed({{SContact::Press, {{3, 3}}, 100}, {SContact::Release, {{3, 3}}, 150}});
    EXPECT_EQ(m_Sink.m_Log, (Lines{"drag 1 (3,3) 0.000", "tap (3,3)", "drag 3 (3,3) 0.000"}));
}

TEST_F(guiTapAndDrag, ALongRestGivesAFiniteSpeed)
{
    // The last move covers (30,40), a length of 50, in 60010 - 10 = 60000 ms. In the log this
    // would round to 0.001, hence the check on the unrounded speed.
    Feed({{SContact::Press, {{0, 0}}, 0}, {SContact::Move, {{20, 0}}, 10}, {SContact::Move, {{50, 40}}, 60010}});
    EXPECT_TRUE(std::isfinite(m_Sink.m_LastSpeed));
    EXPECT_NEAR(m_Sink.m_LastSpeed, 50.0f / 60000.0f, 1e-7f);
}

TEST(guiTapRecognizer, NamesCodesAndResets)
{
    CTapGestureRecognizer tap;
    CDragGestureRecognizer drag;
    EXPECT_EQ(tap.m_Name, "CTapGestureRecognizer");
    EXPECT_EQ(tap.m_GestureCode, 2);
    EXPECT_EQ(drag.m_Name, "CDragGestureRecognizer");
    EXPECT_EQ(drag.m_GestureCode, 4);
    const Points press{{1, 1}};
    tap.TouchesBegan(press, 5);
    tap.TouchesEnded(press, 6);
    // An ended tap keeps its state until Reset, and the tap data carries the same state as the
    // recognizer itself.
    EXPECT_EQ(tap.m_State, CBaseGestureRecognizer::StateEnded);
    EXPECT_EQ(tap.GetTap().m_TapState, CBaseGestureRecognizer::StateEnded);
    tap.Reset();
    EXPECT_EQ(tap.m_State, CBaseGestureRecognizer::StatePossible);
    EXPECT_EQ(tap.GetTap().m_TapState, CBaseGestureRecognizer::StatePossible);
    // The idle start time is -1 and not 0, since 0 is a time that a press may really have.
    EXPECT_EQ(tap.GetTap().m_StartTime, -1);
    EXPECT_TRUE(tap.GetTap().m_StartPoints.empty());
}

} // namespace
} // namespace vx::test
