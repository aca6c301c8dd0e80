#include "Game/UI/EndLevelDialog.h"

#include "Common/UI/ClipDuration.h"
#include "Core/GameEvents.h"
#include "Core/UiEvents.h"
#include "Game/LevelView.h"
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
    ~EndLevelDialog() override { CGameEvents::Instance().UnsubscribeAll(this); }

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
        View().AddCoins(coins);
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
        return "stars " + std::to_string(shop.GetStars()) + ", tokens " + std::to_string(shop.GetTokens()) +
               ", coins " + std::to_string(shop.GetCoins()) + ", award2 " +
               std::to_string(Player().GetAwards().GetProgress("award2")) + "; record " +
               (record.m_Complete ? "complete" : "open") + " prize " + std::to_string(record.m_Prize) +
               " best " + std::to_string(record.m_BestTime) + " tokens " + std::to_string(record.m_Tokens);
    }
    size_t Fanfares() const { return m_Audio.CallsStartingWith("PlaySound fanfare_best_time").size(); }

    int m_Saves = 0;
    int m_Closings = 0;
};

// What the dialog shows and pays into the profile: the medal's pictures, the labels, the fanfare for a
// new best time, and the purse, the record and the award step, the profile saved once more when stars are
// paid.
TEST_F(EndLevelDialog, ShowsAndPaysTheResultIntoThePlayersProfile)
{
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
    CLevelState goldBefore(6);
    goldBefore.m_Complete = true;
    goldBefore.m_Prize = 2;
    goldBefore.m_BestTime = 150;
    goldBefore.m_Tokens = 1;
    CLevelState silverAt200(6);
    silverAt200.m_Complete = true;
    silverAt200.m_Prize = 1;
    silverAt200.m_BestTime = 200;
    const std::string withToken = std::string(s_Level) + R"( TokenAward="1")";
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
    const char* const pictures[] = {
        "gold_prize_image",   "gold_prize_text", "silver_prize_image",  "silver_prize_text",
        "simple_prize_image", "best_time_clip",  "golden_silver_stars", "new_time"};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Player().GetShop().SetPurse(0, 0, 5000);
        Player().GetAwards().AddProgress("award2", -Player().GetAwards().GetProgress("award2"));
        Player().SetLevelInfo(6, c.old);
        m_Audio.ClearCalls();
        ASSERT_NE(Win(c.level, c.win), nullptr);
        for (const char* picture : pictures)
        {
            const bool shown =
                std::find(c.shown.begin(), c.shown.end(), std::string_view(picture)) != c.shown.end();
            EXPECT_EQ(Hidden(picture), !shown) << picture;
        }
        EXPECT_EQ(Label("level_name"), u"Level 6 of 100%s");
        EXPECT_EQ(Label("time"), c.time);
        EXPECT_EQ(Label("best_time"), c.best);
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
    const std::string paid = Purse();
    const int saves = m_Saves;
    EXPECT_TRUE(dialog->OnKeyDown('G', 0, 0, false));
    EXPECT_EQ(Dialog<CEndLevelDialog>(), dialog);
    EXPECT_EQ(Purse(), paid);
    EXPECT_EQ(m_Saves, saves);
    EXPECT_EQ(Fanfares(), 1u);
    EXPECT_EQ(Label("bonus"), u"30");
    EXPECT_EQ(Label("bank"), u"1");
    EXPECT_EQ(Label("best_time"), u"00:00");
    EXPECT_FALSE(Hidden("gold_prize_image"));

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
    for (; elapsed + 16 < hideAt; elapsed += 16)
        Frame(*m_Parent, 16);
    EXPECT_EQ(View().GetPauseCount(), 1);
    EXPECT_FALSE(Hidden("new_time"));
    EXPECT_FALSE(Hidden("golden_silver_stars"));
    Frame(*m_Parent, 32);
    Frame(*m_Parent, 0);
    EXPECT_TRUE(Hidden("new_time"));
    EXPECT_TRUE(Hidden("golden_silver_stars"));
    EXPECT_EQ(View().GetPauseCount(), 1);
}

// A press of any button stops the fanfare and leaves the level once, however the window lets go of the
// dialog meanwhile: nothing but the window holds it while its handler runs.
TEST_F(EndLevelDialog, APressStopsTheFanfareAndLeavesTheLevelOnce)
{
    vx::misc::CPtr<vx::gui::CWidget> button;
    {
        CEndLevelDialog* dialog = Win(std::string(s_Level), EWin::AtZero);
        ASSERT_NE(dialog, nullptr);
        button = dialog->FindChild(vx::IdString("continue_button"), true);
        ASSERT_TRUE(button);
    }
    m_Audio.ClearCalls();
    button->OnEvent(vx::gui::CPushBehaviour::EventPressed, button.Get());
    EXPECT_EQ(m_Audio.CallsStartingWith("StopSoundsByName fanfare_best_time 0").size(), 1u);
    EXPECT_EQ(m_Closings, 1);
    EXPECT_EQ(m_Window->GetModal().Get(), nullptr);
    EXPECT_NE(m_Window->m_Flags & vx::gui::CBaseWidget::FlagDetached, 0u);
    button->OnEvent(vx::gui::CPushBehaviour::EventPressed, button.Get());
    EXPECT_EQ(m_Closings, 1);
}

} // namespace
} // namespace game::test
