/*
 * Shows the level's bonuses as rows in a modal window and keeps their counts current. Show builds
 * the dialog through Setup, centres it and hands it to the level window. After that OnEvent is the
 * hub: it closes the dialog, opens the roulette, or refreshes the rows on "sync" and passes that
 * event on to the parent.
 */
#include "Game/UI/BonusDialog.h"

#include "Common/UI/ListBoxWidget.h"
#include "Common/UI/ScreenOpeners.h"
#include "Common/UI/Widget.h"
#include "Game/UI/BonusPanel.h"
#include "Game/UI/BonusWidget.h"
#include "Game/UI/GameWindow.h"

#include "vx/gui/GuiFactory.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

namespace game
{
namespace
{

const vx::IdString s_Table("table");
constexpr std::string_view s_Sync = "sync";

// "table" as a list box; null, after the assertions, when missing or of another kind.
CListBoxWidget* FindTable(const CBonusDialog& dialog)
{
    const vx::misc::CPtr<vx::gui::CWidget> widget = dialog.FindChild(s_Table, true);
    VX_ASSERT_MSG(widget, u"table");
    auto* const table = dynamic_cast<CListBoxWidget*>(widget.Get());
    // A missing widget passes this check, since the assertion before it has already reported it;
    // only a widget of the wrong kind fails here.
    VX_ASSERT_MSG(!widget || table, u"dynamic_cast<CListBoxWidget*>(__widget.get())");
    return table;
}

void RefreshRows(const CListBoxWidget& list)
{
    for (const CListBoxWidget::ItemPtr& item : list.m_Items)
        if (auto* const row = dynamic_cast<CBonusWidget*>(item.Get()))
            row->Refresh();
}

} // namespace

const vx::IdString CBonusDialog::LayoutId("bonus_dialog");

void CBonusDialog::Show(CGameWindow& window)
{
    const vx::misc::CPtr<CBonusDialog> dialog = new CBonusDialog();
    dialog->Setup();
    const vx::core::CVector2& outer = window.GetSize();
    const vx::core::CVector2& inner = dialog->GetSize();
    // Needs the size that Setup leaves behind: a dialog 500 wide in a window 900 wide is placed at
    // x 200.
    dialog->SetPosition((outer.X - inner.X) * 0.5f, (outer.Y - inner.Y) * 0.5f);
    window.ShowModal(dialog);
}

CBonusDialog::CBonusDialog() = default;

void CBonusDialog::Setup()
{
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(LayoutId, this))
        VX_LOG("game", vx::misc::LogError, "The bonus dialog's layout '%s' is missing", LayoutId.CStr());
    CWindow::Setup();
    CListBoxWidget* const table = FindTable(*this);
    // Without the table the dialog still has its base set-up but no rows, and its box is not
    // arranged.
    if (!table)
        return;
    for (int type = 0; type < CBonusPanel::BonusCount; ++type)
    {
        const vx::misc::CPtr<CBonusWidget> row = new CBonusWidget(type);
        // A missing template is only logged; the row is added all the same, so the table still
        // gets one row per type.
        if (!row->LoadFromTemplate(CBonusWidget::TemplateId))
            VX_LOG("game", vx::misc::LogError, "The bonus row's template '%s' is missing",
                   CBonusWidget::TemplateId.CStr());
        table->AddItem(row);
    }
    // The counts are written before the box is arranged, so the layout works with the labels'
    // final texts.
    Refresh();
    ArrangeWholeBox(*this);
}

void CBonusDialog::Refresh()
{
    const CListBoxWidget* const table = FindTable(*this);
    if (!table)
        return;
    RefreshRows(*table);
    if (table->m_SlaveListBox)
        RefreshRows(*table->m_SlaveListBox);
}

void CBonusDialog::Open()
{
    CWindow::Open();
    RunEffect(CreateShowEffect(nullptr), [this] { OnAppearFinished(); });
}

void CBonusDialog::Dismiss()
{
    CloseWithEffect(FinishedCallback());
}

void CBonusDialog::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (name == vx::gui::CPushBehaviour::EventPressed)
    {
        // A press without a sender gets an empty id, which matches neither button and leaves the
        // dialog open. The comparison below is case-sensitive.
        const std::string_view id = sender ? sender->GetId().Text() : std::string_view();
        if (id == "ok" || id == "close")
            Dismiss();
    }
    else if (name == EventClose)
        Dismiss();
    else if (name == EventShowRoulette)
        CScreenOpeners::Open(CScreenOpeners::EScreen::Roulette, *this, 0);
    else if (name == s_Sync)
    {
        // The dialog's own rows are updated before the parent hears of the event, which travels on
        // with its name and sender unchanged. The other events handled here stop at this dialog.
        Refresh();
        // Every window that shows what the player owns hears of it.
        if (vx::gui::CWindow* parent = GetParentWindow())
            parent->OnEvent(name, sender);
    }
}

} // namespace game
