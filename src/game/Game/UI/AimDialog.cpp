/*
 * Builds and runs the modal goals window of a level. Show creates the dialog and calls Setup,
 * which loads the layout, writes the title and adds one row per goal with a tip on its picture;
 * only then is the window shown and centred. Opening plays a show effect, and both a press and
 * Dismiss end in CloseWithHideEffect.
 */
#include "Game/UI/AimDialog.h"

#include "Common/UI/ListBoxWidget.h"
#include "Common/UI/ToolTips/SimpleToolTipWidget.h"
#include "Common/UI/Widget.h"
#include "Game/LevelGoals.h"
#include "Game/UI/AimRow.h"
#include "Game/UI/GameWindow.h"
#include "Game/UI/GoalsTable.h"
#include "Game/levels/LevelInfo.h"
#include "Misc/GameTexts.h"

#include "vx/gui/GuiFactory.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/res/factories/StringsFactory.h"

namespace game
{
namespace
{

const vx::IdString s_TitleId("level_name");
const vx::IdString s_TableId("table");
const vx::IdString s_ImageId("image");
const vx::IdString s_TipTemplate("simple_tool_tip");

constexpr int32_t s_BonusLevelTitle = 180;
constexpr int32_t s_LevelTitle = 1010;
constexpr size_t s_MaxTitleChars = 127;

} // namespace

const vx::IdString CAimDialog::LayoutId("aim_dialog");

vx::misc::CPtr<CAimDialog> CAimDialog::Show(CWindow& gameWindow, const CLevelInfo& level,
                                            const CLevelGoals& goals)
{
    const vx::misc::CPtr<CAimDialog> dialog(new CAimDialog(level, goals));
    dialog->Setup();
    gameWindow.ShowModal(vx::misc::CPtr<vx::gui::CWindow>(dialog.Get()));
    const vx::core::CVector2 window = gameWindow.GetSize();
    const vx::core::CVector2 own = dialog->GetSize();
    // Half the difference of the sizes: a dialog 600 wide in a window 1000 wide lands at x 200. A
    // dialog larger than the window gets a negative position.
    dialog->SetPosition((window.X - own.X) * 0.5f, (window.Y - own.Y) * 0.5f);
    return dialog;
}

void CAimDialog::OnEvent(std::string_view name, vx::gui::CWidget* /*sender*/)
{
    if (name == vx::gui::CPushBehaviour::EventPressed)
        CloseWithHideEffect();
}

void CAimDialog::Open()
{
    CWindow::Open();
    RunEffect(CreateShowEffect(nullptr), [this] { OnAppearFinished(); });
}

void CAimDialog::Dismiss()
{
    CloseWithHideEffect();
}

void CAimDialog::Setup()
{
    // A missing layout is only logged and the set-up goes on; the rows are skipped when no list
    // box is found.
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(LayoutId, this))
        VX_LOG("game", vx::misc::LogError, "The goals dialog's layout '%s' is missing", LayoutId.CStr());
    // The title is a text of the game's tables: the level's number goes into it, never through printf.
    const int32_t titleId = m_Level.IsBonusLevel() ? s_BonusLevelTitle : s_LevelTitle;
    // With no strings factory or a null text the format becomes empty, so FormatNumberText gets no
    // null pointer.
    const char16_t* title = g_StringsFactory ? g_StringsFactory->GetString(titleId) : nullptr;
    SetLabelText(s_TitleId,
                 FormatNumberText(title ? title : u"", m_Level.GetName()).substr(0, s_MaxTitleChars));
    if (CListBoxWidget* table = FindListBox(*this, s_TableId))
    {
        // A reload brings a fresh layout; whatever the list holds goes first all the same.
        while (!table->m_Items.empty())
            table->RemoveItem(CListBoxWidget::ItemPtr(table->m_Items.back()));
        for (const CLevelGoal& goal : m_Goals.Get())
        {
            const vx::misc::CPtr<CAimRow> row = CAimRow::Create(goal);
            // The row joins the table before its picture is looked up, so a row without one still
            // shows, just without a tip.
            table->AddItem(row);
            const vx::misc::CPtr<vx::gui::CWidget> image = row->FindChild(s_ImageId, true);
            VX_ASSERT_MSG(image, u"image");
            if (!image)
                continue;
            const vx::misc::CPtr<CSimpleToolTipWidget> tip(new CSimpleToolTipWidget(s_TipTemplate));
            tip->SetText(CAimRow::ExpandText(goal.GetTip()));
            // The local pointer to the tip ends with this pass of the loop, so the tip lives on
            // only through what Attach sets up.
            tip->Attach(nullptr, image.Get(), nullptr, this);
        }
    }
    // Arranged after the title and the rows are in, so that the box is laid out around its final
    // content.
    ArrangeWholeBox(*this);
    CWindow::Setup();
}

void CAimDialog::CloseWithHideEffect()
{
    VX_ASSERT_MSG(dynamic_cast<CGameWindow*>(GetParentWindow()),
                  u"dynamic_cast<CGameWindow *>(GetParentWindow())");
    // The pointer is empty, so no particular effect is handed over; its type tells this call from
    // the one CBonusDialog makes with an empty callback.
    CloseWithEffect(vx::misc::CPtr<CBaseGUIEffect>());
}

} // namespace game
