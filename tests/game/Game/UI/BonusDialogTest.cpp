#include "Game/UI/BonusDialog.h"

#include "BonusFixture.h"

#include "Common/UI/LabelExtWidget.h"
#include "Common/UI/ListBoxWidget.h"
#include "Common/UI/ScreenOpeners.h"
#include "Game/UI/BonusWidget.h"

#include "vx/gui/InputKeys.h"
#include "vx/gui/LabelWidget.h"

#include <string>
#include <vector>

namespace game::test
{
namespace
{

using vx::gui::CBaseWidget;

constexpr uint32_t HiddenAndDisabled = CBaseWidget::FlagHidden | CBaseWidget::FlagDisabled;

// The bonus dialog opened over the level window by "bonuses_button", with the owned counts of the table.
class BonusDialog : public CBonusFixture
{
protected:
    static constexpr int Counts[] = {0, 2, 0, 1, 0, 5};

    BonusDialog()
    {
        for (int type = 0; type < 6; ++type)
            Item(type).m_Count = Counts[type];
        StartLevel(*m_Parent, *m_Window);
        m_Window->OnEvent("sync", nullptr);
        Open();
    }

    void Open()
    {
        Click(*m_Window, *m_Window->GetWidget<vx::gui::CButtonWidget>(vx::IdString("bonuses_button")));
        m_Dialog = dynamic_cast<CBonusDialog*>(m_Window->GetModal().Get());
    }
    // Frames of 16 ms until the dialog's effect has ended.
    void Settle()
    {
        for (int frame = 0; frame < 100; ++frame)
            Frame(*m_Parent, 16);
    }

    std::vector<CBonusWidget*> Rows() const
    {
        std::vector<CBonusWidget*> rows;
        for (const CListBoxWidget::ItemPtr& item :
             m_Dialog->GetWidget<CListBoxWidget>(vx::IdString("table"))->m_Items)
            rows.push_back(dynamic_cast<CBonusWidget*>(item.Get()));
        return rows;
    }
    template <typename T> static T& Part(const CBonusWidget& row, const char* id)
    {
        return dynamic_cast<T&>(*row.FindChild(vx::IdString(id), true));
    }
    static uint32_t Flags(const CBonusWidget& row, const char* id)
    {
        return Part<CBaseWidget>(row, id).m_Flags;
    }

    vx::misc::CPtr<CWindow> m_Parent = new CWindow();
    vx::misc::CPtr<CGameWindow> m_Window = MakeWindow();
    CBonusDialog* m_Dialog = nullptr; // the level window holds it
};

// One row per bonus, in type order: its name, description and count, "apply_button" and the
// highlight while a unit is owned, "roulette_button" while none is. The dialog stands in the window's middle.
TEST_F(BonusDialog, ShowsOneRowPerBonusInTypeOrderWithWhatIsOwned)
{
    ASSERT_NE(m_Dialog, nullptr);
    const vx::core::CVector2& size = m_Dialog->GetSize();
    EXPECT_EQ(m_Dialog->GetPosition(), (vx::core::CVector2{(2732.0f - size.X) / 2, (1536.0f - size.Y) / 2}));
    const std::vector<CBonusWidget*> rows = Rows();
    ASSERT_EQ(rows.size(), 6u);
    for (int type = 0; type < 6; ++type)
    {
        SCOPED_TRACE(type);
        const CBonusWidget& row = *rows[static_cast<size_t>(type)];
        const bool owned = Counts[type] > 0;
        EXPECT_EQ(row.GetBonusType(), type);
        EXPECT_EQ(Part<CLabelExtWidget>(row, "caption").GetText(), u"Bonus " + ToWString(type));
        EXPECT_EQ(Part<CLabelExtWidget>(row, "description").GetText(),
                  u"What bonus " + ToWString(type) + u" does");
        EXPECT_EQ(Part<CLabelExtWidget>(row, "count").GetText(), ToWString(Counts[type]));
        EXPECT_EQ(Flags(row, "apply_button") & HiddenAndDisabled, owned ? 0u : HiddenAndDisabled);
        EXPECT_EQ(Flags(row, "highlight") & CBaseWidget::FlagHidden, owned ? 0u : CBaseWidget::FlagHidden);
        EXPECT_EQ(Flags(row, "roulette_button") & HiddenAndDisabled, owned ? HiddenAndDisabled : 0u);
    }
}

// Bonuses won meanwhile (as the roulette opened from the dialog adds them) reach the rows and the panel with
// "sync", which goes on from the dialog to the level window.
TEST_F(BonusDialog, SyncRefreshesTheRowsAndThePanelAtOnce)
{
    ASSERT_NE(m_Dialog, nullptr);
    Item(0).m_Count = 4;
    Item(5).m_Count = 0;
    m_Dialog->OnEvent("sync", nullptr);
    const std::vector<CBonusWidget*> rows = Rows();
    EXPECT_EQ(Part<CLabelExtWidget>(*rows[0], "count").GetText(), u"4");
    EXPECT_EQ(Flags(*rows[0], "apply_button") & HiddenAndDisabled, 0u);
    EXPECT_EQ(Flags(*rows[5], "roulette_button") & HiddenAndDisabled, 0u);
    CBonusPanel& panel = m_Window->GetBonusPanel();
    EXPECT_EQ(panel.GetButton(0)->GetLabel()->GetText(), u"4");
    EXPECT_NE(panel.GetButton(0)->GetState(), vx::gui::CButtonWidget::StateDisabled);
    EXPECT_EQ(panel.GetButton(5)->GetState(), vx::gui::CButtonWidget::StateDisabled);
}

// "ok", "close" and Escape close the dialog with its hide effect; the level window stays.
TEST_F(BonusDialog, OkCloseAndEscapeCloseIt)
{
    for (const char* way : {"ok", "close", "escape"})
    {
        SCOPED_TRACE(way);
        Settle();
        ASSERT_NE(m_Dialog, nullptr);
        if (std::string(way) == "escape")
            EXPECT_TRUE(m_Dialog->OnKeyDown(vx::gui::KeyEscape, 0, 0, false));
        else
            Click(*m_Window, *m_Dialog->GetWidget<vx::gui::CButtonWidget>(vx::IdString(way)));
        EXPECT_EQ(m_Window->GetModal().Get(), m_Dialog); // the hide effect runs first
        Settle();
        EXPECT_EQ(m_Window->GetModal().Get(), nullptr);
        EXPECT_EQ(m_Parent->GetModal().Get(), m_Window.Get());
        Open();
    }
}

// A row's apply button closes the dialog and starts its bonus at once; its roulette button asks for the
// roulette over the dialog, without darkening it.
TEST_F(BonusDialog, ARowsButtonsApplyItsBonusOrAskForTheRoulette)
{
    static vx::gui::CWindow* s_Parent = nullptr;
    static int s_Argument = -1;
    CScreenOpeners::Install(CScreenOpeners::EScreen::Roulette,
                            [](vx::gui::CWindow& parent, int argument)
                            {
                                s_Parent = &parent;
                                s_Argument = argument;
                            });
    Settle();
    const std::vector<CBonusWidget*> rows = Rows();
    Click(*m_Window, Part<vx::gui::CButtonWidget>(*rows[0], "roulette_button"));
    EXPECT_EQ(s_Parent, m_Dialog);
    EXPECT_EQ(s_Argument, 0);
    CScreenOpeners::Install(CScreenOpeners::EScreen::Roulette, nullptr);

    Click(*m_Window, Part<vx::gui::CButtonWidget>(*rows[5], "apply_button"));
    EXPECT_TRUE(m_Window->GetBonusPanel().IsApplying());
    Settle();
    EXPECT_EQ(m_Window->GetModal().Get(), nullptr);
    EXPECT_FALSE(m_Window->GetBonusPanel().IsApplying());
    EXPECT_EQ(Item(5).m_Count, 4);
    EXPECT_EQ(m_Window->GetLevelView().GetPauseCount(), 0);
}

} // namespace
} // namespace game::test
