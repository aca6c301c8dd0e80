#include "Game/UI/StartLevelDialog.h"

#include "Common/UI/ListBoxWidget.h"
#include "Game/LevelView.h"
#include "profiles/Profile.h"

#include "LevelDialogFixture.h"

#include "vx/gui/InputKeys.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/PushBehaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test
{
namespace
{

using StartLevelDialog = CLevelDialogFixture;

constexpr char s_Prizes[] =
    R"(Name="7" StartMoney="250" GoldTime="95" SilverTime="3600" Prize="10" SilverPrize="10" GoldPrize="35")";

// What the dialog shows of the level and the player's record of it: the title from string 1010 or 180 with
// the number in it ("%s" in the text shows as it is), the best time, the base prize and what each medal
// adds to it.
TEST_F(StartLevelDialog, ShowsTheLevelsTitleTimesAndPrizesOverThePlayersRecord)
{
    struct SCase
    {
        const char* bonus;
        int32_t bestTime;
        const char16_t* title;
        const char16_t* shownBest;
    };
    const SCase cases[] = {
        {"0", 6000, u"Level 7 of 100%s", u"--:--"}, // never finished
        {"0", 7000, u"Level 7 of 100%s", u"--:--"},
        {"1", 5999, u"Bonus 7", u"99:59"},
        {"1", 61, u"Bonus 7", u"01:01"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.bestTime);
        CLevelState record(7);
        record.m_BestTime = c.bestTime;
        Player().SetLevelInfo(7, record);
        OpenWindow(std::string(s_Prizes) + " BonusLevel=\"" + c.bonus + "\"");
        ASSERT_NE(Dialog<CStartLevelDialog>(), nullptr);
        EXPECT_EQ(Label("level_name"), c.title);
        EXPECT_EQ(Label("best_time"), c.shownBest);
        EXPECT_EQ(Label("prize"), u"10");
        EXPECT_EQ(Label("gold_time"), u"01:35");
        EXPECT_EQ(Label("gold_prize"), u"+25");
        EXPECT_EQ(Label("silver_time"), u"60:00");
        EXPECT_EQ(Label("silver_prize"), u"+0");
    }
}

// Rows go in from the highest goal type down; a name reads its target where it says "%d", and any other
// '%' sequence in it shows as it is.
TEST_F(StartLevelDialog, ListsTheGoalsHighestTypeFirstWithTheirTargets)
{
    CGameWindow& window = OpenWindow(R"(Name="3" StartMoney="250")", "5:4 1:12 29:300");
    // The dialog once more, as the level opens it.
    window.CloseModal();
    const vx::test::CLogCapture log;
    window.OpenStartLevelDialog();
    auto* dialog = Dialog<CStartLevelDialog>();
    ASSERT_NE(dialog, nullptr);
    const auto* table = dialog->GetWidget<CListBoxWidget>(vx::IdString("table"));
    ASSERT_NE(table, nullptr);
    std::vector<std::u16string> rows;
    for (const CListBoxWidget::ItemPtr& row : table->m_Items)
    {
        const auto* value =
            dynamic_cast<const vx::gui::CLabelWidget*>(row->FindChild(vx::IdString("value"), true).Get());
        rows.push_back(value ? value->GetText() : u"<none>");
    }
    EXPECT_EQ(rows,
              (std::vector<std::u16string>{u"Spend 300", u"Bake 4 pies%n", u"Collect 12 eggs for 100%s"}));
    EXPECT_EQ(log.CountAtLeast(vx::misc::LogError), 0u);
}

// The marker shows while the level still owes the player tokens.
TEST_F(StartLevelDialog, ShowsTheTokenMarkerOnlyWhileTheLevelOwesTokens)
{
    struct SCase
    {
        const char* award;
        int32_t tokens;
        bool hidden;
    };
    for (const SCase& c : {SCase{"1", 0, false}, SCase{"2", 1, false}, SCase{"1", 1, true},
                           SCase{"1", 3, true}, SCase{"0", 0, true}})
    {
        SCOPED_TRACE(std::string(c.award) + " " + std::to_string(c.tokens));
        CLevelState record(4);
        record.m_Tokens = c.tokens;
        Player().SetLevelInfo(4, record);
        OpenWindow(std::string(R"(Name="4" StartMoney="250" TokenAward=")") + c.award + "\"");
        ASSERT_NE(Dialog<CStartLevelDialog>(), nullptr);
        EXPECT_EQ(Hidden("tokens"), c.hidden);
    }
}

// A press of any button or Escape starts the level at once, while the dialog still fades out; a second
// press or Escape during the fade starts nothing more. The money goal takes the start money once.
TEST_F(StartLevelDialog, APressOrEscapeStartsTheLevelOnceWhileTheDialogFadesOut)
{
    for (const bool escape : {false, true})
    {
        SCOPED_TRACE(escape);
        CGameWindow& window = OpenWindow(R"(Name="2" StartMoney="250")", "0:1000");
        const vx::misc::CPtr<CStartLevelDialog> dialog(Dialog<CStartLevelDialog>());
        ASSERT_TRUE(dialog);
        Frame(*m_Parent, 2000); // the show effect ends
        const vx::misc::CPtr<vx::gui::CWidget> button = dialog->FindChild(vx::IdString("play_button"), true);
        ASSERT_TRUE(button);
        if (escape)
            EXPECT_TRUE(m_Parent->OnKeyDown(vx::gui::KeyEscape, 0, 0, false));
        else
            button->OnEvent(vx::gui::CPushBehaviour::EventPressed, button.Get());
        EXPECT_EQ(View().GetGoals().Get().front().m_Value, 250);
        EXPECT_EQ(window.GetWidget<vx::gui::CLabelWidget>(vx::IdString("balance_label"))->GetText(), u"250");
        EXPECT_EQ(window.GetModal().Get(), dialog.Get()); // still fading out
        dialog->OnEvent(vx::gui::CPushBehaviour::EventPressed, button.Get());
        dialog->Dismiss();
        EXPECT_EQ(View().GetGoals().Get().front().m_Value, 250);
        for (int frame = 0; frame < 200 && window.GetModal(); ++frame)
            Frame(*m_Parent, 16);
        EXPECT_EQ(window.GetModal().Get(), nullptr);
    }
}

} // namespace
} // namespace game::test
