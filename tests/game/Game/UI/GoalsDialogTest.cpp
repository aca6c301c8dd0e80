#include "Common/UI/ListBoxWidget.h"
#include "Common/UI/ToolTips/SimpleToolTipWidget.h"
#include "Game/UI/AimDialog.h"
#include "Game/UI/AimRow.h"

#include "GoalsWindowFixture.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/PushBehaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

using vx::gui::CBaseWidget;

class GoalsDialog : public CGoalsWindowFixture
{
protected:
    // The level started, then the goals dialog opened as the level asks for it, its show effect run out.
    CAimDialog& Open()
    {
        StartLevel();
        m_Window->GetLevelView().ShowGoals();
        auto* dialog = dynamic_cast<CAimDialog*>(m_Window->GetModal().Get());
        EXPECT_NE(dialog, nullptr);
        for (int frame = 0; frame < 60; ++frame)
            Frame(*m_Parent, 16);
        return *dialog;
    }
    std::vector<CAimRow*> Rows(const CAimDialog& dialog)
    {
        std::vector<CAimRow*> rows;
        for (const CListBoxWidget::ItemPtr& item :
             dialog.GetWidget<CListBoxWidget>(vx::IdString("table"))->m_Items)
            rows.push_back(dynamic_cast<CAimRow*>(item.Get()));
        return rows;
    }
};

TEST_F(GoalsDialog, ListsTheGoalsInAscendingTypeWithTheirNamesTargetsAndTips)
{
    DefineLevel("StartMoney=\"250\"",
                "<goal Type=\"29\" Val=\"40\"/><goal Type=\"1\" Val=\"3\"/><goal Type=\"5\" Val=\"12000\"/>");
    CAimDialog& dialog = Open();
    const std::vector<CAimRow*> rows = Rows(dialog);
    ASSERT_EQ(rows.size(), 3u);
    const struct
    {
        int m_Type;
        const char16_t* m_Name;
        const char16_t* m_Value;
    } expected[] = {{1, u"Goal 1: 3", u"3"}, {5, u"Goal 5: 12000", u"12000"}, {29, u"Goal 29: 40", u"40"}};
    for (size_t i = 0; i < rows.size(); ++i)
    {
        ASSERT_NE(rows[i], nullptr);
        EXPECT_EQ(rows[i]->m_Goal->m_Type, expected[i].m_Type);
        EXPECT_EQ(LabelText(*rows[i], "name"), expected[i].m_Name);
        EXPECT_EQ(LabelText(*rows[i], "value"), expected[i].m_Value);
        EXPECT_TRUE(IsHidden(*rows[i], "tick"));
    }
    // One tip per row inside the dialog.
    std::vector<std::u16string> tips;
    for (const auto& child : dialog.m_Children)
        if (const auto* tip = dynamic_cast<const CSimpleToolTipWidget*>(child.Get()))
            tips.push_back(LabelText(*tip, "text"));
    std::sort(tips.begin(), tips.end());
    EXPECT_EQ(tips, (std::vector<std::u16string>{u"Tip 1", u"Tip 29", u"Tip 5"}));
    ExpectNoErrors();
}

TEST_F(GoalsDialog, TheTitleNamesTheLevelOrTheBonusLevel)
{
    for (const auto& [bonus, title] :
         {std::pair<const char*, const char16_t*>{"0", u"Level 1"}, {"1", u"Bonus level 1"}})
    {
        DefineLevel(std::string("StartMoney=\"250\" BonusLevel=\"") + bonus + "\"",
                    "<goal Type=\"1\" Val=\"3\"/>");
        EXPECT_EQ(LabelText(Open(), "level_name"), title) << bonus;
    }
}

// The title and the goals' names are texts of the tables with the number in them: conversions of their own
// are shown as they are, never read as printf formats.
TEST_F(GoalsDialog, ConversionsInTheTitleAndTheNamesShowLiterally)
{
    const vx::test::CScopedStrings strings(
        {{1010, u"%s%n level %d"}, {2001, u"%s and %n: %d of %x"}, {3001, u"%s tip"}});
    DefineLevel("StartMoney=\"250\"", "<goal Type=\"1\" Val=\"3\"/>");
    CAimDialog& dialog = Open();
    EXPECT_EQ(LabelText(dialog, "level_name"), u"%s%n level 1");
    ASSERT_EQ(Rows(dialog).size(), 1u);
    EXPECT_EQ(LabelText(*Rows(dialog)[0], "name"), u"%s and %n: 3 of %x");
}

// The values are those of the moment it opened; a goal met meanwhile turns its row done at the next frame.
TEST_F(GoalsDialog, ARowTurnsDoneWhenItsGoalIsMetWhileTheDialogIsOpen)
{
    DefineLevel("StartMoney=\"250\"", "<goal Type=\"1\" Val=\"3\"/><goal Type=\"32\" Val=\"5\"/>");
    CAimDialog& dialog = Open();
    CAimRow& eggs = *Rows(dialog).at(0);
    m_Window->GetLevelView().AddGoalProgress(1, 1);
    Frame(*m_Parent, 16);
    EXPECT_EQ(LabelText(eggs, "current_value"), u"0");
    EXPECT_FALSE(eggs.m_Done);
    m_Window->GetLevelView().AddGoalProgress(1, 2);
    Frame(*m_Parent, 16);
    EXPECT_TRUE(eggs.m_Done);
    EXPECT_FALSE(IsHidden(eggs, "tick"));
    EXPECT_TRUE(IsHidden(eggs, "value"));
    EXPECT_TRUE(IsHidden(eggs, "current_value"));
}

// Centred over the level window; any press or Escape closes it with the hide effect, after which the
// window drops it.
TEST_F(GoalsDialog, ItStandsCentredAndAnyPressOrEscapeClosesItWithItsHideEffect)
{
    const struct
    {
        const char* m_Way;
        std::function<void(CAimDialog&)> m_Close;
    } ways[] = {
        {"ok",
         [](CAimDialog& d)
         {
             d.OnEvent(vx::gui::CPushBehaviour::EventPressed,
                       d.GetWidget<vx::gui::CButtonWidget>(vx::IdString("ok")));
         }},
        {"any sender", [](CAimDialog& d) { d.OnEvent(vx::gui::CPushBehaviour::EventPressed, nullptr); }},
        {"Escape", [](CAimDialog& d) { EXPECT_TRUE(d.OnKeyDown(vx::gui::KeyEscape, 0, 0, false)); }},
    };
    for (const auto& way : ways)
    {
        vx::misc::CPtr<CAimDialog> dialog(&Open());
        const vx::core::CVector2 window = m_Window->GetSize(), own = dialog->GetSize();
        EXPECT_EQ(dialog->GetPosition(),
                  (vx::core::CVector2{(window.X - own.X) * 0.5f, (window.Y - own.Y) * 0.5f}));
        EXPECT_EQ(dialog->m_Flags & (CBaseWidget::FlagHidden | CBaseWidget::FlagDisabled), 0u) << way.m_Way;
        // The layout pauses the level under the dialog.
        EXPECT_EQ(m_Window->GetLevelView().GetPauseCount(), 1) << way.m_Way;

        // Another event is no press.
        dialog->OnEvent("value_changed", nullptr);
        EXPECT_EQ(dialog->m_Flags & CBaseWidget::FlagDisabled, 0u) << way.m_Way;

        way.m_Close(*dialog);
        EXPECT_EQ(dialog->m_Flags & CBaseWidget::FlagDetached, 0u) << way.m_Way;
        for (int frame = 0; frame < 60; ++frame)
            Frame(*m_Parent, 16);
        EXPECT_EQ(dialog->m_Flags &
                      (CBaseWidget::FlagHidden | CBaseWidget::FlagDisabled | CBaseWidget::FlagDetached),
                  CBaseWidget::FlagHidden | CBaseWidget::FlagDisabled | CBaseWidget::FlagDetached)
            << way.m_Way;
        EXPECT_EQ(m_Window->GetModal().Get(), nullptr) << way.m_Way;
        // The pause goes with the dialog.
        dialog = nullptr;
        EXPECT_EQ(m_Window->GetLevelView().GetPauseCount(), 0) << way.m_Way;
    }
    ExpectNoErrors();
}

} // namespace
} // namespace game::test
