/*
 * Checks how the level view counts seconds of play and what it tells the window as the medal times
 * pass. Each frame updates the view first and moves the clock afterwards, so a time step is seen
 * only by the next frame's update. The tests run frames until the seconds change, then read the
 * clock and the window's recorded calls. Taking those calls also empties the record, which
 * separates one second's calls from the next.
 */
#include "LevelViewFixture.h"

#include "vx/core/TimeGroup.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

// A level of medal times 3 s (gold) and 5 s (silver) whose goal cannot be met by time alone.
const std::string s_Level =
    CLevelViewFixture::Level(R"(Name="2" StartMoney="300" GoldTime="3" SilverTime="5")",
                             R"(<Goals><goal Type="31" Val="1"/></Goals>)");

class LevelViewClock : public CLevelViewFixture
{
protected:
    int32_t Total() const { return m_View->GetLevelClock()->GetTotal(); }
    int Seconds() const { return m_View->GetClock().GetSeconds(); }
    // Frames of ms until the seconds change; the level clock's total at that frame's update.
    int32_t UntilTick(int32_t ms)
    {
        const int before = Seconds();
        // The bound ends the loop with a failure if the seconds stand still; at 16 ms a frame it
        // allows 16 s.
        for (int i = 0; i < 1000; ++i)
        {
            // Read before Frame, because Frame moves the clock on after its update.
            const int32_t total = Total();
            Frame(ms);
            if (Seconds() != before)
                return total;
        }
        ADD_FAILURE() << "no tick";
        return 0;
    }
};

TEST_F(LevelViewClock, TheFirstTickComesAfterASecondOfPlayAndALongFrameCountsOneSecond)
{
    Open(s_Level);
    int32_t begun = 0;
    for (int i = 0; i < 625 && !m_View->IsStarted(); ++i)
    {
        // Overwritten each frame, so it ends as the clock value at the update in which play began.
        begun = Total();
        Frame();
    }
    ASSERT_TRUE(m_View->IsStarted());
    EXPECT_EQ(m_View->GetClock().GetElapsedMs(), 16); // the depot's landing frame counts
    const int32_t tick = UntilTick(16);
    // The tick falls in the first frame more than 1000 ms after the beginning. With 16 ms frames,
    // 62 frames give 992 and 63 give 1008, which lies inside these bounds.
    EXPECT_GT(tick, begun + 1000);
    EXPECT_LE(tick, begun + 1016);
    EXPECT_EQ(Seconds(), 1);
    EXPECT_EQ(m_Window.MenuText(), u"00:01");

    // The update in this call runs before the 3500 ms pass, so the long gap reaches the view only
    // in the next frame.
    Frame(3500);
    Frame();
    EXPECT_EQ(Seconds(), 2); // one tick a step
    Frame();
    EXPECT_EQ(Seconds(), 3);
    Frame();
    EXPECT_EQ(Seconds(), 4); // caught up with the 4.5 s of play
    Frames(2);
    EXPECT_EQ(Seconds(), 4);
    EXPECT_EQ(m_Window.MenuText(), u"00:04");
}

TEST_F(LevelViewClock, TheMedalIconsChangeOneSecondPastTheGoldAndTheSilverTimes)
{
    Play(s_Level);
    // Drops the calls made during the opening, so that the first entry below holds the first
    // second alone.
    m_Window.Take();
    std::vector<std::vector<std::string>> calls;
    for (int second = 1; second <= 7; ++second)
    {
        UntilTick(100);
        calls.push_back(m_Window.Take());
    }
    const std::vector<std::string> none;
    // Entry i belongs to second i + 1. Gold time 3 therefore shows its change in entry 3 (second
    // 4), and silver time 5 in entry 5 (second 6).
    EXPECT_EQ(calls[0], none);
    EXPECT_EQ(calls[2], none); // at the gold time the gold icon stays
    EXPECT_EQ(calls[3], (std::vector<std::string>{"ShowGoldTime 0 3", "ShowSilverTime 1 5"}));
    EXPECT_EQ(calls[4], none);
    EXPECT_EQ(calls[5],
              (std::vector<std::string>{"ShowGoldTime 0 3", "ShowSilverTime 0 5", "ShowBronzeTime"}));
    EXPECT_EQ(calls[6], none);
}

// In unbroken play the bronze call comes at second 6 and second 7 is silent. A level restored at 9
// s has skipped that moment, so its first two ticks each repeat the two hiding calls without
// bronze.
TEST_F(LevelViewClock, ALevelRestoredPastItsSilverTimeHidesBothIconsAndShowsNoBronze)
{
    // Needed before WriteSave, which takes the file's name from the loaded definition. Rebuild
    // then makes a view with the save already in place.
    Build(s_Level);
    WriteSave(
        [](CLevelSavableState& state)
        {
            state.m_LevelTime = 9;
            state.m_LevelTimeMs = 9000;
        });
    Rebuild();
    m_View->Activate();
    m_View->Start();
    m_View->StartIntro();
    for (int i = 0; i < 625 && !m_View->IsStarted(); ++i)
        Frame();
    m_Window.Take();
    UntilTick(16);
    EXPECT_EQ(Seconds(), 10);
    EXPECT_EQ(m_Window.Take(), (std::vector<std::string>{"ShowGoldTime 0 3", "ShowSilverTime 0 5"}));
    UntilTick(16);
    EXPECT_EQ(m_Window.Take(), (std::vector<std::string>{"ShowGoldTime 0 3", "ShowSilverTime 0 5"}));
}

TEST_F(LevelViewClock, NothingCountsWhilePausedOrAfterTheWin)
{
    Play(s_Level);
    UntilTick(16);
    m_View->SetPaused(true);
    const int32_t elapsed = m_View->GetClock().GetElapsedMs();
    // 200 frames of 16 ms are 3.2 s, enough for three ticks if the pause let time through.
    Frames(200);
    EXPECT_EQ(Seconds(), 1);
    EXPECT_EQ(m_View->GetClock().GetElapsedMs(), elapsed);
    m_View->SetPaused(false);
    UntilTick(16);
    EXPECT_EQ(Seconds(), 2);

    // The level's single goal asks for 1 of type 31, so one step wins it.
    m_View->AddGoalProgress(31, 1);
    EXPECT_TRUE(m_View->IsWon());
    const int32_t wonAt = m_View->GetClock().GetElapsedMs();
    Frames(200);
    EXPECT_EQ(Seconds(), 2);
    EXPECT_EQ(m_View->GetClock().GetElapsedMs(), wonAt);
}

} // namespace
} // namespace game::test
