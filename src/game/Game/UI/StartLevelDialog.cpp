/*
 * Fills a start window from the level's data and the player's record, then starts the level when
 * the window is closed. The constructor runs Setup, which loads the layout, fills the labels and
 * goal rows and arranges the result, so the dialog is complete before it is shown. Button presses
 * and Escape both end in CloseAndStart, where m_Closing lets the start happen once. Without a
 * profile the dialog still works, using a new record for the level.
 */
#include "Game/UI/StartLevelDialog.h"

#include "Common/UI/ListBoxWidget.h"
#include "Common/UI/ToolTips/SimpleToolTipWidget.h"
#include "Common/UI/Widget.h"
#include "Game/LevelView.h"
#include "Game/UI/GameWindow.h"
#include "Game/levels/LevelInfo.h"
#include "Game/levels/LevelState.h"
#include "Misc/GameTexts.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "vx/gui/GuiFactory.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/res/factories/StringsFactory.h"

#include <string>

namespace game
{
namespace
{

const vx::IdString s_LevelNameId("level_name");
const vx::IdString s_BestTimeId("best_time");
const vx::IdString s_PrizeId("prize");
const vx::IdString s_GoldTimeId("gold_time");
const vx::IdString s_GoldPrizeId("gold_prize");
const vx::IdString s_SilverTimeId("silver_time");
const vx::IdString s_SilverPrizeId("silver_prize");
const vx::IdString s_TableId("table");
const vx::IdString s_TokensId("tokens");
const vx::IdString s_ImageId("image");
const vx::IdString s_ValueId("value");
constexpr int32_t s_BonusTitleString = 180;
constexpr int32_t s_LevelTitleString = 1010;
constexpr size_t s_MaxTitle = 127;
constexpr size_t s_MaxGoalText = 255;

std::u16string GetString(int32_t id)
{
    // Without a strings factory the answer is an empty text, so callers need no check of their
    // own.
    return g_StringsFactory ? std::u16string(g_StringsFactory->GetString(id)) : std::u16string();
}

// "+n" of what the medal adds to the base prize; "+0" when nothing.
std::u16string ExtraPrize(int32_t medalPrize, int32_t prize)
{
    // A medal prize of 150 over a base of 100 gives "+50", and one of 80 gives "-20", whose minus
    // comes from to_string. The difference is taken in 64 bits, where two 32-bit prizes cannot
    // overflow.
    const int64_t extra = int64_t{medalPrize} - prize;
    std::u16string text = extra < 0 ? u"" : u"+";
    for (const char c : std::to_string(extra))
        text += static_cast<char16_t>(c);
    return text;
}

} // namespace

const vx::IdString CStartLevelDialog::LayoutId("start_level_dialog");
const vx::IdString CStartLevelDialog::CGoalRow::TemplateId("start_level_dialog_row");

std::u16string CStartLevelDialog::LevelTitle(const CLevelInfo& level)
{
    const std::u16string format = GetString(level.IsBonusLevel() ? s_BonusTitleString : s_LevelTitleString);
    // Cut after the number is put in, so the limit of 127 characters holds for the finished title.
    return FormatNumberText(format, level.GetName()).substr(0, s_MaxTitle);
}

vx::misc::CPtr<CStartLevelDialog> CStartLevelDialog::Show(CGameWindow& window)
{
    const vx::misc::CPtr<CStartLevelDialog> dialog = new CStartLevelDialog(window.GetLevelView());
    dialog->CenterWidget(*dialog, window);
    window.ShowModal(dialog);
    return dialog;
}

CStartLevelDialog::CStartLevelDialog(CLevelView& view) : m_View(view)
{
    // Setup reads m_View through Fill, so the view has to be bound in the initialiser list before
    // this call.
    Setup();
}

void CStartLevelDialog::Setup()
{
    // A missing layout is logged and the setup goes on; the lookups that follow have to cope with
    // absent widgets.
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(LayoutId, this))
        VX_LOG("game", vx::misc::LogError, "The start-level dialog's layout '%s' is missing",
               LayoutId.CStr());
    CWindow::Setup();
    Fill();
    // Arranged last, when the texts and goal rows that take up the space are in place.
    ArrangeWholeBox(*this);
}

void CStartLevelDialog::Fill()
{
    const CLevelInfo& level = m_View.GetLevelInfo();
    const int32_t n = level.GetName();
    const CProfile* profile = CProfileManager::Instance().GetCurrentProfile();
    const CLevelState record = profile ? profile->GetLevelInfo(n) : CLevelState(n);

    SetLabelText(s_LevelNameId, LevelTitle(level));
    // NoBestTime works as a threshold: a record at or above it counts as no time and shows dashes.
    SetLabelText(s_BestTimeId, record.m_BestTime >= NoBestTime ? u"--:--" : FormatTime(record.m_BestTime));
    SetLabelNumber(s_PrizeId, level.GetPrize());
    SetLabelText(s_GoldTimeId, FormatTime(level.GetGoldTime()));
    SetLabelText(s_GoldPrizeId, ExtraPrize(level.GetGoldPrize(), level.GetPrize()));
    SetLabelText(s_SilverTimeId, FormatTime(level.GetSilverTime()));
    SetLabelText(s_SilverPrizeId, ExtraPrize(level.GetSilverPrize(), level.GetPrize()));
    FillGoals();

    vx::gui::CWidget* tokens = FindChild(s_TokensId, true).Get();
    VX_ASSERT_MSG(tokens, u"tokens");
    // The marker stays only while the award exceeds the tokens on record. An award of 1 with 1
    // recorded hides it, as does an award of 0; an award of 2 with 1 recorded keeps it.
    if (tokens && level.GetTokenAward() <= record.m_Tokens)
        tokens->SetFlags(FlagHidden | FlagDisabled);
    Update();
}

void CStartLevelDialog::FillGoals()
{
    vx::gui::CWidget* widget = FindChild(s_TableId, true).Get();
    VX_ASSERT_MSG(widget, u"widget");
    auto* table = dynamic_cast<CListBoxWidget*>(widget);
    // Fires only for a widget of the wrong class, since a missing one was already reported by the
    // assertion above.
    VX_ASSERT_MSG(!widget || table, u"dynamic_cast<CListBoxWidget *>(widget.get())");
    if (!table)
        return;
    const std::vector<CLevelGoal>& goals = m_View.GetGoals().Get();
    // Walked backwards, so that the last goal of the list is the first row added.
    for (auto goal = goals.rbegin(); goal != goals.rend(); ++goal)
    {
        const vx::misc::CPtr<CGoalRow> row = CGoalRow::Create(*goal);
        // A goal whose row could not be built is left out, and the remaining goals are still
        // listed.
        if (!row)
            continue;
        table->AddItem(row);
        vx::gui::CWidget* image = row->FindChild(s_ImageId, true).Get();
        VX_ASSERT_MSG(image, u"image");
        // The row is already in the table, so without a picture it merely goes without its tool
        // tip.
        if (!image)
            continue;
        const vx::misc::CPtr<CSimpleToolTipWidget> tip = new CSimpleToolTipWidget();
        tip->SetText(goal->GetTip());
        tip->Attach(nullptr, image, nullptr, this);
    }
}

vx::misc::CPtr<CStartLevelDialog::CGoalRow> CStartLevelDialog::CGoalRow::Create(const CLevelGoal& goal)
{
    const vx::misc::CPtr<CGoalRow> row = new CGoalRow();
    if (!row->LoadFromTemplate(TemplateId))
        VX_LOG("game", vx::misc::LogError, "The goal row's template '%s' is missing", TemplateId.CStr());
    auto* image = FindDescendantAs<vx::gui::CImageWidget>(*row, s_ImageId);
    auto* value = FindDescendantAs<vx::gui::CLabelWidget>(*row, s_ValueId);
    // A template that failed to load also ends here, because neither part can then be found.
    if (!image || !value)
        return nullptr;
    image->SetImage(goal.m_Image);
    // References are expanded before the number is put in, so a place for the target may also come
    // from the text a reference brings in.
    const std::u16string name =
        g_StringsFactory ? g_StringsFactory->ExpandReferences(goal.m_Name) : goal.m_Name;
    value->SetText(FormatNumberText(name, goal.m_Target).substr(0, s_MaxGoalText));
    ArrangeWholeBox(*row);
    return row;
}

void CStartLevelDialog::Open()
{
    CWindow::Open();
    // Started after the base opening; a reload through Setup does not play it again.
    RunEffect(CreateShowEffect(nullptr), [this] { OnAppearFinished(); });
}

void CStartLevelDialog::OnEvent(std::string_view name, vx::gui::CWidget* /*sender*/)
{
    if (name == vx::gui::CPushBehaviour::EventPressed)
        CloseAndStart();
}

void CStartLevelDialog::Dismiss()
{
    CloseAndStart();
}

void CStartLevelDialog::CloseAndStart()
{
    // A second press or Escape while the dialog fades out would start the level again.
    if (m_Closing)
        return;
    // Set before anything else happens, so that a call arriving during the closing or the start
    // returns at the test above.
    m_Closing = true;
    // The level window may release the dialog while the level starts.
    const vx::misc::CPtr<CStartLevelDialog> self(this);
    CloseWithEffect(vx::misc::CPtr<CBaseGUIEffect>());
    // The level is started through the parent window. Under a parent of another class the dialog
    // closes and nothing is started.
    if (auto* window = dynamic_cast<CGameWindow*>(GetParentWindow()))
        window->ShowHud();
}

} // namespace game
