/*
 * Exercises what a won level gives the player, on two levels: through the dialog in a running game
 * window, and directly through ComputeLevelResult. The dialog tests go through Win, which opens
 * the window, gets rid of the start dialog, sets the coins, wins and hands back the dialog; the
 * widgets, the profile and the recorded audio calls are then compared with the expected values.
 * The profile and the audio record carry over from one win to the next within a test, so the table
 * of dialog cases resets them before each win. The remaining tests need no window and feed times
 * and old records straight to the calculation.
 */
#include "Game/UI/EndLevelDialog.h"

#include "Common/UI/ClipDuration.h"
#include "Core/GameEvents.h"
#include "Core/UiEvents.h"
#include "Game/LevelView.h"
#include "Game/UI/LevelResult.h"
#include "Game/UI/StartLevelDialog.h"
#include "profiles/Profile.h"

#include "LevelDialogFixture.h"

#include "support/ScopedApplicationInfo.h"

#include "vx/gui/ClipWidget.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/PushBehaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test
{
namespace
{

// Both limits are in seconds and the three prizes differ, so the stars paid reveal which medal was
// reckoned.
constexpr char s_Level[] =
    R"(Name="6" GoldTime="100" SilverTime="200" Prize="10" SilverPrize="20" GoldPrize="30")";

// The dialog over a won level: saves of the profile counted, the level's coins and time as given.
class EndLevelDialog : public CLevelDialogFixture
{
protected:
    EndLevelDialog()
    {
        CGameEvents::Instance().ProfileSaved.Subscribe(this, [this](CProfile*) { ++m_Saves; });
        CGameEvents::Instance().GetUiEvents().GameWindowClosing.Subscribe(this, [this](CGameWindow*)
                                                                          { ++m_Closings; });
    }
    // The handlers capture this fixture, so they have to go before it does; otherwise a later
    // test's save would write to a destroyed counter.
    ~EndLevelDialog() override { CGameEvents::Instance().UnsubscribeAll(this); }

    // The moment of the win, which the dialog cases show as 0 s, 200 s and 201 s under s_Level's
    // SilverTime of 200: gold, the last second of silver and the first of bronze.
    enum class EWin
    {
        AtZero,
        AtSilver,
        PastSilver
    };
    // The level won with the coins left; the dialog is the window's modal child.
    CEndLevelDialog* Win(const std::string& attributes, EWin win, int coins = 37)
    {
        OpenWindow(attributes);
        // The start dialog is the window's modal at this point and has to be gone before the end
        // dialog can be looked up in the same place.
        Dialog<CStartLevelDialog>()->Dismiss();
        // Dismissing takes effect over some frames; 100 of them, or 1.6 s, bound the wait so that
        // a dialog that stays fails the test instead of hanging it.
        for (int frame = 0; frame < 100 && m_Window->GetModal(); ++frame)
            Frame(*m_Parent, 16);
        EXPECT_FALSE(m_Window->GetModal());
        // AddCoins takes a difference: a level that starts with 100 coins gets -63 to arrive at
        // 37.
        View().AddCoins(coins - View().GetCoinsCount());
        // Saves made while the window opened don't count; from here on the counter holds those of
        // the win alone.
        m_Saves = 0;
        if (win == EWin::AtZero)
            View().WinLevel();
        else if (win == EWin::AtSilver)
            View().WinLevelWithSilver();
        else
            View().WinLevelWithBronze();
        return Dialog<CEndLevelDialog>();
    }
    // What the player's purse, record and awards hold.
    std::string Purse()
    {
        CShop& shop = Player().GetShop();
        const CLevelState record = Player().GetLevelInfo(6);
        return "stars " + std::to_string(shop.GetMoney().GetStars()) + ", tokens " +
               std::to_string(shop.GetMoney().GetTokens()) +
               ", coins " + std::to_string(shop.GetCoins()) + ", award2 " +
               std::to_string(StarsAwardProgress()) + "; record " +
               (record.m_Complete ? "complete" : "open") + " prize " + std::to_string(record.m_Prize) +
               " best " + std::to_string(record.m_BestTime) + " tokens " + std::to_string(record.m_Tokens);
    }
    int32_t StarsAwardProgress()
    {
        const CAward* stars = Player().GetAwards().GetAward("award2");
        // -1 tells a missing award from one whose progress is still zero.
        return stars ? stars->m_Progress : -1;
    }
    // Counts since the last ClearCalls, not since the win, so a test with several wins has to
    // clear the record between them.
    size_t Fanfares() const { return m_Audio.CallsStartingWith("PlaySound fanfare_best_time").size(); }

    int m_Saves = 0;
    int m_Closings = 0;
};

// What the dialog shows and pays into the profile: the medal's pictures, the labels, the fanfare for a
// new best time, and the purse, the record and the award step, the profile saved once more when stars are
// paid.
TEST_F(EndLevelDialog, ShowsAndPaysTheResultIntoThePlayersProfile)
{
    // One win: old is the record before it, shown lists the pictures that must be visible, and
    // purse is the text Purse() gives afterwards. A case with a prize expects two saves, the one
    // with prize 0 expects one.
    struct SCase
    {
        const char* what;
        std::string level;
        EWin win;
        CLevelState old;
        std::vector<const char*> shown;
        std::u16string time, best, bonus, bank;
        bool fanfare;
        std::string purse;
        int saves;
    };
    // A record better than the bronze win at 201 s that meets it: prize 2, best time 150 and its
    // token count must all survive.
    CLevelState goldBefore(6);
    goldBefore.m_Complete = true;
    goldBefore.m_Prize = 2;
    goldBefore.m_BestTime = 150;
    goldBefore.m_Tokens = 1;
    // Its best time equals the win's 200 s, which shows that a tie is no new best and plays no
    // fanfare.
    CLevelState silverAt200(6);
    silverAt200.m_Complete = true;
    silverAt200.m_Prize = 1;
    silverAt200.m_BestTime = 200;
    const std::string withToken = std::string(s_Level) + R"( TokenAward="1")";
    // Times read as minutes and seconds, so 201 s is 03:21 and a best of 150 s is 02:30. The coins
    // are 74 throughout, twice the 37 that Win leaves.
    const SCase cases[] = {
        {"a first gold win",
         withToken,
         EWin::AtZero,
         CLevelState(6),
         {"gold_prize_image", "gold_prize_text", "best_time_clip", "golden_silver_stars", "new_time"},
         u"00:00",
         u"00:00",
         u"30",
         u"1",
         true,
         "stars 30, tokens 1, coins 74, award2 30; record complete prize 2 best 0 tokens 1",
         2},
        {"silver in the best time again",
         withToken,
         EWin::AtSilver,
         silverAt200,
         {"silver_prize_image", "silver_prize_text", "best_time_clip", "golden_silver_stars"},
         u"03:20",
         u"03:20",
         u"20",
         u"0",
         false,
         "stars 20, tokens 0, coins 74, award2 20; record complete prize 1 best 200 tokens 0",
         2},
        {"bronze after gold",
         withToken,
         EWin::PastSilver,
         goldBefore,
         {"simple_prize_image", "best_time_clip"},
         u"03:21",
         u"02:30",
         u"10",
         u"0",
         false,
         "stars 10, tokens 0, coins 74, award2 10; record complete prize 2 best 150 tokens 1",
         2},
        {"bronze worth nothing",
         std::string(R"(Name="6" GoldTime="100" SilverTime="200" Prize="0")"),
         EWin::PastSilver,
         CLevelState(6),
         {"simple_prize_image", "best_time_clip", "new_time"},
         u"03:21",
         u"03:21",
         u"0",
         u"0",
         true,
         "stars 0, tokens 0, coins 74, award2 0; record complete prize 0 best 201 tokens 0",
         1},
        // Silver pays the gold prize, but tokens follow the medal.
        {"silver worth gold",
         std::string(
             R"(Name="6" GoldTime="100" SilverTime="200" SilverPrize="30" GoldPrize="30" TokenAward="1")"),
         EWin::AtSilver,
         CLevelState(6),
         {"silver_prize_image", "silver_prize_text", "best_time_clip", "golden_silver_stars", "new_time"},
         u"03:20",
         u"03:20",
         u"30",
         u"0",
         true,
         "stars 30, tokens 0, coins 74, award2 30; record complete prize 1 best 200 tokens 0",
         2},
    };
    // The complete set, so that a picture a case doesn't list is checked to be hidden rather than
    // passed over.
    const char* const pictures[] = {
        "gold_prize_image",   "gold_prize_text", "silver_prize_image",  "silver_prize_text",
        "simple_prize_image", "best_time_clip",  "golden_silver_stars", "new_time"};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Player().GetShop().GetMoney() = {};
        // An amount far from 74: the expected purse shows that the win replaces the shop's coins
        // and doesn't add to them.
        Player().GetShop().SetCoins(5000);
        // Progress adds up over wins; left alone, the second case would read 50 instead of 20.
        if (CAward* stars = Player().GetAwards().GetAward("award2"))
            stars->m_Progress = 0;
        // The old record has to be in place before Win, because the result is computed against it.
        Player().SetLevelInfo(6, c.old);
        m_Audio.ClearCalls();
        ASSERT_NE(Win(c.level, c.win), nullptr);
        for (const char* picture : pictures)
        {
            // The string_view makes the search compare text; two const char pointers would be
            // compared by address.
            const bool shown =
                std::find(c.shown.begin(), c.shown.end(), std::string_view(picture)) != c.shown.end();
            EXPECT_EQ(Hidden(picture), !shown) << picture;
        }
        EXPECT_EQ(Label("level_name"), u"Level 6 of 100%s");
        EXPECT_EQ(Label("time"), c.time);
        EXPECT_EQ(Label("best_time"), c.best);
        // Compares two truths, so the "New best!" text must appear with the fanfare and be absent
        // without it.
        EXPECT_EQ(Label("best_time_text") == u"New best!", c.fanfare);
        EXPECT_EQ(Label("bonus"), c.bonus);
        EXPECT_EQ(Label("bank"), c.bank);
        EXPECT_EQ(Label("coins"), u"37");
        EXPECT_EQ(Fanfares(), c.fanfare ? 1u : 0u);
        EXPECT_EQ(Purse(), c.purse);
        EXPECT_EQ(m_Saves, c.saves);
    }
}

// The developer's reload builds the dialog again over the same result and pays nothing a second time;
// Escape does nothing.
TEST_F(EndLevelDialog, AReloadShowsTheSameResultAndPaysNothingTwice)
{
    const vx::test::CScopedApplicationInfo debug("<settings debug=\"1\"/>");
    CEndLevelDialog* dialog = Win(std::string(s_Level) + R"( TokenAward="1")", EWin::AtZero);
    ASSERT_NE(dialog, nullptr);
    // The state after the win's own payment is the baseline; the reload must leave both values as
    // they are.
    const std::string paid = Purse();
    const int saves = m_Saves;
    EXPECT_TRUE(dialog->OnKeyDown('G', 0, 0, false));
    // The same object is still the modal, so the reload rebuilds the dialog in place.
    EXPECT_EQ(Dialog<CEndLevelDialog>(), dialog);
    EXPECT_EQ(Purse(), paid);
    EXPECT_EQ(m_Saves, saves);
    EXPECT_EQ(Fanfares(), 1u);
    EXPECT_EQ(Label("bonus"), u"30");
    EXPECT_EQ(Label("bank"), u"1");
    EXPECT_EQ(Label("best_time"), u"00:00");
    EXPECT_FALSE(Hidden("gold_prize_image"));

    // The key counts as handled although nothing closes. The frame after it gives a delayed
    // closing the chance to show itself.
    EXPECT_TRUE(dialog->OnKeyDown(vx::gui::KeyEscape, 0, 0, false));
    Frame(*m_Parent, 16);
    EXPECT_EQ(Dialog<CEndLevelDialog>(), dialog);
    EXPECT_EQ(m_Closings, 0);
}

// The level runs on while the dialog appears and is paused once it has; the clips hide the new-time clip's
// duration and 750 ms after the dialog was built, on the clock "game", which the level's pause leaves
// running.
TEST_F(EndLevelDialog, PausesTheLevelOnceShownAndHidesTheClipsAfterTheNewTimeClip)
{
    CEndLevelDialog* dialog = Win(std::string(s_Level), EWin::AtZero);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(View().GetPauseCount(), 0);
    const auto* clip = dialog->GetWidget<vx::gui::CClipWidget>(vx::IdString("new_time"));
    ASSERT_NE(clip, nullptr);
    const int32_t hideAt = GetClipDuration(clip->m_Clip) + CEndLevelDialog::ClipsLinger;
    Frame(*m_Parent, 0);
    int32_t elapsed = 0;
    // Stops at the last step short of the hiding time: for a hideAt of 1750 elapsed ends at 1744,
    // where the clips must still be visible.
    for (; elapsed + 16 < hideAt; elapsed += 16)
        Frame(*m_Parent, 16);
    EXPECT_EQ(View().GetPauseCount(), 1);
    EXPECT_FALSE(Hidden("new_time"));
    EXPECT_FALSE(Hidden("golden_silver_stars"));
    // At most 16 ms are left after the loop, so 32 ms pass the hiding time whatever the clip's
    // duration is.
    Frame(*m_Parent, 32);
    Frame(*m_Parent, 0);
    EXPECT_TRUE(Hidden("new_time"));
    EXPECT_TRUE(Hidden("golden_silver_stars"));
    EXPECT_EQ(View().GetPauseCount(), 1);
}

// A click on any button stops the fanfare and leaves the level once, although the window lets go of the
// dialog while its handler runs: nothing but the window tree holds the dialog.
TEST_F(EndLevelDialog, AClickStopsTheFanfareAndLeavesTheLevelOnce)
{
    vx::core::CPoint point;
    {
        CEndLevelDialog* dialog = Win(std::string(s_Level), EWin::AtZero);
        ASSERT_NE(dialog, nullptr);
        for (int frame = 0; frame < 50; ++frame) // shown
            Frame(*m_Parent, 16);
        const auto* button = dialog->GetWidget<vx::gui::CWidget>(vx::IdString("continue_button"));
        ASSERT_NE(button, nullptr);
        const vx::core::CVector2 at = button->GetAbsolutePosition(true);
        point = {static_cast<int>(at.X) + 20, static_cast<int>(at.Y) + 20};
    }
    m_Audio.ClearCalls();
    // The second click lands where the button was, and must neither close the window nor report
    // the level again.
    for (int click = 0; click < 2; ++click)
    {
        m_Parent->OnMouseDown(point, 0, 0, false);
        m_Parent->OnMouseUp(point, 0, 0, false);
        Frame(*m_Parent, 16);
    }
    EXPECT_EQ(m_Audio.CallsStartingWith("StopSoundsByName fanfare_best_time 0").size(), 1u);
    EXPECT_EQ(m_Closings, 1);
    EXPECT_EQ(m_Parent->m_Finished, std::vector<int>{6});
    EXPECT_EQ(m_Window->GetModal().Get(), nullptr);
    EXPECT_NE(m_Window->m_Flags & vx::gui::CBaseWidget::FlagDetached, 0u);
}

// The level's definition from its attributes.
CLevelInfo Definition(const std::string& attributes)
{
    // The attributes passed in must not contain a Name, because the element already has one.
    CLevelInfo level;
    level.Load(*ParseSettings("<level Name=\"5\" " + attributes + "/>")->FirstChild(), 5);
    return level;
}

// The number matches the one Definition loads, and the test expects it back in the new record.
CLevelState Record(bool complete, int32_t prize, int32_t bestTime, int32_t tokens)
{
    CLevelState record(5);
    record.m_Complete = complete;
    record.m_Prize = prize;
    record.m_BestTime = bestTime;
    record.m_Tokens = tokens;
    return record;
}

// The result over (time, old record, prizes, token award): the medal, what it pays, whether it beats the
// best time and the record it leaves. The shop's coins are always twice the coins left.
TEST_F(EndLevelDialog, ComputesTheMedalThePayAndTheNewRecordFromTheTimeAndTheOldRecord)
{
    constexpr char s_Usual[] =
        R"(GoldTime="100" SilverTime="200" Prize="10" SilverPrize="20" GoldPrize="30" TokenAward="1")";
    const CLevelState fresh(5);
    struct SCase
    {
        const char* what;
        std::string level;
        int32_t seconds;
        CLevelState old;
        CLevelInfo::EMedal medal;
        int32_t prize;
        bool token;
        bool newBest;
        CLevelState record;
    };
    // The limits are inclusive: 100 s is still gold, 101 s is silver. In a record, prize 2 stands
    // for gold, 1 for silver and 0 for bronze, and neither prize nor best time gets worse. Its
    // tokens grow with every gold win, paid or not: with an award of 1 and 1 recorded, a second
    // gold pays nothing yet leaves 2, while an award of 2 still pays.
    const SCase cases[] = {
        {"at the gold time", s_Usual, 100, fresh, CLevelInfo::MedalGold, 30, true, true,
         Record(true, 2, 100, 1)},
        {"one past gold", s_Usual, 101, fresh, CLevelInfo::MedalSilver, 20, false, true,
         Record(true, 1, 101, 0)},
        {"one past silver", s_Usual, 201, fresh, CLevelInfo::MedalBronze, 10, false, true,
         Record(true, 0, 201, 0)},
        {"a first win just in time", s_Usual, 5999, fresh, CLevelInfo::MedalBronze, 10, false, true,
         Record(true, 0, 5999, 0)},
        {"the best time again", s_Usual, 150, Record(true, 1, 150, 0), CLevelInfo::MedalSilver, 20, false,
         false, Record(true, 1, 150, 0)},
        {"slower than the best", s_Usual, 180, Record(true, 1, 150, 0), CLevelInfo::MedalSilver, 20, false,
         false, Record(true, 1, 150, 0)},
        {"a second gold win", s_Usual, 90, Record(true, 2, 95, 1), CLevelInfo::MedalGold, 30, false, true,
         Record(true, 2, 90, 2)},
        {"gold while two tokens are owed", R"(GoldTime="100" SilverTime="200" GoldPrize="30" TokenAward="2")",
         50, Record(true, 2, 60, 1), CLevelInfo::MedalGold, 30, true, true, Record(true, 2, 50, 2)},
        // Tokens follow the medal: a silver or bronze prize worth the gold one pays no token.
        {"silver worth gold",
         R"(GoldTime="100" SilverTime="200" Prize="10" SilverPrize="30" GoldPrize="30" TokenAward="1")", 150,
         fresh, CLevelInfo::MedalSilver, 30, false, true, Record(true, 1, 150, 0)},
        {"bronze worth gold",
         R"(GoldTime="100" SilverTime="200" Prize="30" SilverPrize="30" GoldPrize="30" TokenAward="1")", 300,
         fresh, CLevelInfo::MedalBronze, 30, false, true, Record(true, 0, 300, 0)},
        {"a worse medal after a better", s_Usual, 250, Record(true, 2, 80, 1), CLevelInfo::MedalBronze, 10,
         false, false, Record(true, 2, 80, 1)},
        {"bronze with no prize", R"(GoldTime="100" SilverTime="200" Prize="0" SilverPrize="5" GoldPrize="9")",
         300, fresh, CLevelInfo::MedalBronze, 0, false, true, Record(true, 0, 300, 0)},
        {"gold of a level that pays no tokens",
         R"(GoldTime="100" SilverTime="200" GoldPrize="30" TokenAward="0")", 10, fresh, CLevelInfo::MedalGold,
         30, false, true, Record(true, 2, 10, 1)},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const SLevelResult result = ComputeLevelResult(c.seconds, 37, Definition(c.level), c.old);
        EXPECT_EQ(result.m_Medal, c.medal);
        EXPECT_EQ(result.m_Prize, c.prize);
        EXPECT_EQ(result.m_PaysToken, c.token);
        EXPECT_EQ(result.m_NewBest, c.newBest);
        EXPECT_EQ(result.m_Record.m_Number, 5);
        EXPECT_EQ(result.m_Record.m_Complete, c.record.m_Complete);
        EXPECT_EQ(result.m_Record.m_Prize, c.record.m_Prize);
        EXPECT_EQ(result.m_Record.m_BestTime, c.record.m_BestTime);
        EXPECT_EQ(result.m_Record.m_Tokens, c.record.m_Tokens);
        EXPECT_EQ(result.m_ShopCoins, 74);
    }
}

// Twice the coins stays within the purse's range.
TEST_F(EndLevelDialog, TheShopsCoinsStayWithinThePursesRange)
{
    const CLevelInfo level = Definition(R"(GoldTime="100" SilverTime="200")");
    EXPECT_EQ(ComputeLevelResult(10, 0, level, CLevelState(5)).m_ShopCoins, 0);
    // Doubled, this would be 4,000,000,000, beyond a signed 32-bit integer, so the result stops at
    // the largest value instead of wrapping.
    EXPECT_EQ(ComputeLevelResult(10, 2000000000, level, CLevelState(5)).m_ShopCoins, 2147483647);
}

} // namespace
} // namespace game::test
