#include "Common/UI/ListBoxWidget.h"
#include "Game/UI/AimColumn.h"
#include "Game/UI/AimRow.h"
#include "Game/levels/LevelGoal.h"

#include "GoalsWindowFixture.h"

#include "support/gui/GuiAssets.h"

#include "vx/gui/InputKeys.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test
{
namespace
{

class GoalsTable : public CGoalsWindowFixture
{
protected:
    CListBoxWidget& Table() { return *m_Window->GetWidget<CListBoxWidget>(vx::IdString("aim_table")); }
    CAimColumn& Column(size_t index) { return dynamic_cast<CAimColumn&>(*Table().m_Items.at(index)); }
};

TEST_F(GoalsTable, ColumnsShowTensOfThousandsInThousandsWhileRowsShowEveryNumberInFull)
{
    const struct
    {
        int m_Number;
        const char16_t* m_Column;
        const char16_t* m_Row;
    } cases[] = {
        {9999, u"9999", u"9999"}, {10000, u"10k", u"10000"}, {12999, u"12k", u"12999"}, {0, u"0", u"0"}};
    for (const auto& c : cases)
    {
        CLevelGoal goal(1, c.m_Number);
        goal.m_Value = c.m_Number;
        const vx::misc::CPtr<CAimColumn> column = CAimColumn::Create(goal);
        const vx::misc::CPtr<CAimRow> row = CAimRow::Create(goal);
        EXPECT_EQ(LabelText(*column, "value"), c.m_Column) << c.m_Number;
        EXPECT_EQ(LabelText(*column, "current_value"), c.m_Column) << c.m_Number;
        EXPECT_EQ(LabelText(*row, "value"), c.m_Row) << c.m_Number;
        EXPECT_EQ(LabelText(*row, "current_value"), c.m_Row) << c.m_Number;
    }
    ExpectNoErrors();
}

// The level's goals, in ascending type whatever their order in the definition, each with its target and
// its value; a change of a value reaches its own column only.
TEST_F(GoalsTable, TheLevelsStartFillsOneColumnPerGoalInTypeOrderAndEachChangeShowsItsValue)
{
    DefineLevel("StartMoney=\"250\"",
                "<goal Type=\"32\" Val=\"5\"/><goal Type=\"1\" Val=\"3\"/><goal Type=\"5\" Val=\"20000\"/>");
    StartLevel();
    ASSERT_EQ(Table().m_Items.size(), 3u);
    const std::vector<std::pair<int, std::u16string>> expected = {{1, u"3"}, {5, u"20k"}, {32, u"5"}};
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(Column(i).m_Goal->m_Type, expected[i].first);
        EXPECT_EQ(LabelText(Column(i), "value"), expected[i].second);
        EXPECT_EQ(LabelText(Column(i), "current_value"), u"0");
        EXPECT_TRUE(IsHidden(Column(i), "tick"));
    }
    EXPECT_FALSE(IsHidden(*m_Window, "aim_table"));
    EXPECT_EQ(LabelText(*m_Window, "level_number_label"), u"1");

    m_Window->GetLevelView().AddGoalProgress(1, 2);
    EXPECT_EQ(LabelText(Column(0), "current_value"), u"2");
    EXPECT_EQ(LabelText(Column(1), "current_value"), u"0");
    ExpectNoErrors();
}

// The money goal is met at the set-up already: its column ticks as the table first updates, and keeps its
// done look for the rest of the level.
TEST_F(GoalsTable, AGoalMetBeforeTheTableWasBuiltTicksAsItsTableFirstUpdates)
{
    DefineLevel("StartMoney=\"250\"", "<goal Type=\"0\" Val=\"100\"/><goal Type=\"32\" Val=\"5\"/>");
    OpenWindow();
    // The start dialog closed as it opens; the table is built as the level starts behind the sliding HUD.
    for (int frame = 0; frame < 600 && Table().m_Items.empty(); ++frame)
    {
        if (const vx::misc::CPtr<vx::gui::CWindow> dialog = m_Window->GetModal())
            dialog->OnKeyDown(vx::gui::KeyEscape, 0, 0, false);
        Frame(*m_Parent, 16);
    }
    ASSERT_FALSE(Table().m_Items.empty());
    CAimColumn& money = Column(0);
    ASSERT_TRUE(money.m_Goal->m_Done);
    Frame(*m_Parent, 16);
    EXPECT_TRUE(money.m_Done);
    EXPECT_FALSE(IsHidden(money, "tick"));
    EXPECT_TRUE(IsHidden(money, "value"));
    EXPECT_TRUE(IsHidden(money, "current_value"));
    EXPECT_FALSE(Column(1).m_Done);

    // A later value change shows the number again in its label, but the column keeps its done look.
    m_Window->GetLevelView().AddCoins(-200);
    Frame(*m_Parent, 16);
    EXPECT_TRUE(money.m_Done);
    EXPECT_TRUE(IsHidden(money, "value"));
}

// Over templates of the test's own, so nothing but the line draws: white from (line_x, line_y) along
// line_width while the goal is open; an absent attribute counts as 0, and so does an empty one.
TEST_F(GoalsTable, TheLineRunsUnderTheNumbersOfAnOpenGoalOnly)
{
    const struct
    {
        const char* m_Attributes;
        float m_Left, m_Right, m_Y;
    } cases[] = {
        {R"(line_x="10" line_y="20" line_width="30")", 10, 40, 20},
        {R"(line_y="20" line_width="30")", 0, 30, 20},
        {R"(line_x="" line_y="20" line_width="30")", 0, 30, 20},
        {R"(line_x="10" line_y="20")", 10, 10, 20},
        // A number that is not finite keeps the field, with a line.
        {R"(line_x="nan" line_y="20" line_width="inf")", 0, 0, 20},
    };
    for (const auto& c : cases)
    {
        // The asset sorts before "gui", so its column template is the one found.
        const vx::IdString asset("a_lines");
        ASSERT_EQ(vx::test::OfferGuiAsset(
                      m_Gui, asset.CStr(),
                      std::string("<GUI><widget id=\"aim_column\" width=\"60\" height=\"60\" ") +
                          c.m_Attributes +
                          R"(><image_widget id="image"/><label_widget id="value"/>)"
                          R"(<label_widget id="current_value"/><clip_widget id="tick"/></widget></GUI>)",
                      "<GUITemplates/>"),
                  vx::res::ResOk);
        CLevelGoal goal(1, 3);
        const vx::misc::CPtr<CAimColumn> column = CAimColumn::Create(goal);
        EXPECT_EQ(m_Gui.ReleaseResource(asset), vx::res::ResOk);
        const bool finite = std::string(c.m_Attributes).find("nan") == std::string::npos;
        EXPECT_EQ(m_Log.CountContaining("is not a finite number"), finite ? 0u : 2u) << c.m_Attributes;
        m_Log.Clear();
        DrawnBox();
        column->Draw(m_Rendering.Renderer());
        const SDrawnBox open = DrawnBox();
        ASSERT_GT(open.m_Vertices, 0u) << c.m_Attributes;
        EXPECT_EQ(open.m_Color, 0xFFFFFFFFu) << c.m_Attributes;
        EXPECT_NEAR(open.m_Left, c.m_Left, 1.0f) << c.m_Attributes;
        EXPECT_NEAR(open.m_Right, c.m_Right, 1.0f) << c.m_Attributes;
        EXPECT_NEAR((open.m_Top + open.m_Bottom) * 0.5f, c.m_Y, 1.0f) << c.m_Attributes;

        goal.m_Done = true;
        column->Update();
        column->Draw(m_Rendering.Renderer());
        EXPECT_EQ(DrawnBox().m_Vertices, 0u) << c.m_Attributes;
    }
}

} // namespace
} // namespace game::test
