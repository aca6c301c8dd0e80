/*
 * Shows the player profiles as selectable rows and carries out what the buttons ask for. Setup
 * loads the layout and calls FillList, which rebuilds the rows from the profile manager, brings
 * the current one into view and sets the arrows. Presses and row changes arrive in OnEvent; create
 * and rename open a dialog and delete asks a question, and their callbacks run FillList again when
 * they are confirmed. The selection lives in the rows' own states, while m_LastVisibleRow keeps
 * the scroll place and has to change together with each ScrollBy.
 */
#include "MainMenu/ProfileWindow.h"

#include "Awards/AwardWidget.h"
#include "Common/UI/GenericDialog.h"
#include "Common/UI/ListBoxWidget.h"
#include "MainMenu/EditProfileDialog.h"
#include "MainMenu/ProfileWidget.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/res/factories/StringsFactory.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace game
{
namespace
{

const vx::IdString s_UsersId("users");
const vx::IdString s_OkId("ok");
const vx::IdString s_CloseId("close");
const vx::IdString s_CreateId("create");
const vx::IdString s_DeleteId("delete");
const vx::IdString s_RenameId("rename");
const vx::IdString s_UpId("up");
const vx::IdString s_DownId("down");
constexpr int32_t s_DeleteQuestion = 1161;
constexpr int32_t s_DefaultProfileName = 1155;

} // namespace

const vx::IdString CProfileWindow::LayoutId("profile_window");

vx::misc::CPtr<CProfileWindow> CProfileWindow::Open(vx::gui::CWindow& parent)
{
    const vx::misc::CPtr<CProfileWindow> window(new CProfileWindow());
    // Setup comes first so that the window is filled before it is shown, and centring waits until
    // ShowModal has given the window its parent.
    window->Setup();
    parent.ShowModal(vx::misc::CPtr<vx::gui::CWindow>(window.Get()));
    window->CenterInParent();
    return window;
}

void CProfileWindow::Open()
{
    CWindow::Open();
    RunEffect(CreateShowEffect(nullptr), [this] { OnAppearFinished(); });
}

void CProfileWindow::Dismiss()
{
    // Only the first call closes the window; another press on "close" or "ok" after that does not
    // start the closing again.
    if (m_Dismissed)
        return;
    m_Dismissed = true;
    CloseWithEffect(vx::misc::CPtr<CBaseGUIEffect>());
}

void CProfileWindow::Setup()
{
    // A missing layout is only logged and the setup goes on, which is why later code tests m_List
    // and each button for null.
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(LayoutId, this))
        VX_LOG("game", vx::misc::LogError, "The profile window's layout '%s' is missing", LayoutId.CStr());
    CWindow::Setup();
    m_List = GetWidget<CListBoxWidget>(s_UsersId);
    if (m_List)
        m_List->ClearFlags(FlagDisabled);
    FillList();
}

void CProfileWindow::SetButton(const vx::IdString& id, bool enabled) const
{
    if (vx::gui::CButtonWidget* button = GetWidget<vx::gui::CButtonWidget>(id))
        SetButtonEnabled(*button, enabled);
}

void CProfileWindow::FillList()
{
    SetButton(s_DeleteId, true);
    SetButton(s_RenameId, true);
    SetButton(s_CreateId, CProfileManager::Instance().GetProfileCount() < CProfileManager::MaxProfilesCount);
    m_LastVisibleRow = 0;
    bool upOpen = false;
    bool downOpen = false;
    if (m_List)
    {
        FillRows();
        const auto count = static_cast<int32_t>(m_List->m_Items.size());
        // With four rows or fewer everything is in view: three rows give 3 here, and both arrows
        // stay closed.
        if (count <= VisibleRows)
            m_LastVisibleRow = count;
        else
        {
            CProfileWidget* const currentRow = FindSelected(false);
            VX_ASSERT_MSG(currentRow, u"current_profile_widget");
            if (currentRow)
                m_List->ScrollToItem(currentRow);
            // Without the current profile's row the list stays at its top.
            const int32_t r = currentRow ? RowNumber(*currentRow) : 1;
            // The number is never below four, as the first four rows are in view before any
            // scrolling. With six rows and the fifth current it is 5, the extra scroll is (5 - 4)
            // * 159 = 159 and both arrows open; with the second current it is 4, nothing more is
            // scrolled and only "down" opens.
            m_LastVisibleRow = std::max(r, VisibleRows);
            if (r > VisibleRows)
                m_List->ScrollBy((r - VisibleRows) * RowHeight);
            upOpen = r > VisibleRows;
            downOpen = r < count;
        }
    }
    // Each arrow is set once, so that a rebuilt list shows no passing look.
    SetButton(s_UpId, upOpen);
    SetButton(s_DownId, downOpen);
}

void CProfileWindow::FillRows()
{
    // The loop runs over a copy of the items, because RemoveItem changes the list's own vector and
    // would upset an iteration over it.
    for (const CListBoxWidget::ItemPtr& row : std::vector<CListBoxWidget::ItemPtr>(m_List->m_Items))
        m_List->RemoveItem(row);
    m_List->SetFlags(FlagClip);
    m_List->ClearFlags(FlagDisabled);
    CProfileManager& profiles = CProfileManager::Instance();
    const CProfile* current = profiles.GetCurrentProfile();
    for (size_t h = 0; h < profiles.GetProfileCount(); ++h)
    {
        CProfile* profile = profiles.GetProfile(h);
        const vx::misc::CPtr<CProfileWidget> row = profile ? CProfileWidget::Create(*profile) : nullptr;
        // A profile whose row could not be built is passed over, so the list can hold fewer rows
        // than there are profiles; scrolling therefore counts rows.
        if (!row)
            continue;
        // The state is set while the row is still outside the list, so its change event does not
        // reach this window during the rebuild.
        row->SetState(current && profile->GetUid() == current->GetUid() ? 1 : 0);
        m_List->AddItem(row);
    }
}

// Needs m_List to be set. The first item gives 1; a row that is not in the list would give the
// item count + 1.
int32_t CProfileWindow::RowNumber(const CProfileWidget& row) const
{
    const auto& items = m_List->m_Items;
    const auto found =
        std::find_if(items.begin(), items.end(),
                     [&row](const CListBoxWidget::ItemPtr& item) { return item.Get() == &row; });
    return static_cast<int32_t>(found - items.begin()) + 1;
}

void CProfileWindow::ScrollUp()
{
    if (!m_List || m_LastVisibleRow <= VisibleRows)
        return;
    // After a step up at least one row lies below the view, so "down" is opened whatever it was
    // before.
    SetButton(s_DownId, true);
    m_List->ScrollBy(-RowHeight);
    // Going from 5 to 4 brings the first row back into view, and "up" closes.
    if (--m_LastVisibleRow <= VisibleRows)
        SetButton(s_UpId, false);
}

void CProfileWindow::ScrollDown()
{
    if (!m_List || m_LastVisibleRow >= static_cast<int32_t>(m_List->m_Items.size()))
        return;
    SetButton(s_UpId, true);
    m_List->ScrollBy(RowHeight);
    // With six rows, going from 5 to 6 reaches the end and "down" closes.
    if (++m_LastVisibleRow == static_cast<int32_t>(m_List->m_Items.size()))
        SetButton(s_DownId, false);
}

bool CProfileWindow::OnMouseWheel(const Point& point, int notches, uint32_t modifiers, bool listener)
{
    // While a modal child such as the edit dialog or the delete question is open, the list must
    // not scroll beneath it, so the base class takes the wheel.
    if (listener || GetModal())
        return CWindow::OnMouseWheel(point, notches, modifiers, listener);
    // The arrows' disabled flags decide which way is open, so the wheel follows the same limits as
    // the buttons.
    const auto open = [this](const vx::IdString& id)
    {
        const vx::gui::CButtonWidget* button = GetWidget<vx::gui::CButtonWidget>(id);
        return button && !(button->m_Flags & FlagDisabled);
    };
    // One call moves the list by one row, however many notches it reports.
    if (notches > 0 && open(s_UpId))
        ScrollUp();
    else if (notches < 0 && open(s_DownId))
        ScrollDown();
    return true;
}

// The first match ends the search unless the last is wanted, in which case the loop runs on to the
// end. With a single selected row both ways give the same one.
CProfileWidget* CProfileWindow::FindSelected(bool last) const
{
    CProfileWidget* found = nullptr;
    if (!m_List)
        return nullptr;
    for (const CListBoxWidget::ItemPtr& item : m_List->m_Items)
    {
        auto* row = dynamic_cast<CProfileWidget*>(item.Get());
        if (!row || row->GetState() != 1)
            continue;
        found = row;
        if (!last)
            break;
    }
    return found;
}

void CProfileWindow::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (name == CProfileWidget::EventStateChanged)
    {
        // A change of selection alone is not passed on to the parent, as the current profile
        // changes only with "ok" or a deletion.
        OnRowStateChanged(sender);
        return;
    }
    if (name != vx::gui::CPushBehaviour::EventPressed || !sender)
        return;
    const auto& id = sender->GetId();
    if (id.Equals(s_CloseId))
        Dismiss();
    else if (id.Equals(s_OkId))
        Choose();
    else if (id.Equals(s_UpId))
        ScrollUp();
    else if (id.Equals(s_DownId))
        ScrollDown();
    else if (id.Equals(s_CreateId))
        Create();
    else if (id.Equals(s_DeleteId))
        AskDelete();
    else if (id.Equals(s_RenameId))
        Rename();
    // Runs after the action, so after "ok" the parent already finds the new current profile. After
    // "create", "rename" or "delete" only a dialog has been opened so far, and the parent is told
    // again once that is confirmed.
    TellParent();
}

void CProfileWindow::OnRowStateChanged(vx::gui::CWidget* sender)
{
    VX_ASSERT_MSG(sender, u"o_child");
    auto* const changed = dynamic_cast<CProfileWidget*>(sender);
    VX_ASSERT_MSG(!sender || changed, u"dynamic_cast<CProfileWidget*>(_child)");
    if (!changed)
        return;
    // Clearing another row calls SetState(0), which sends the same event and enters this method
    // again. That nested call sees state 0 and skips the loop, so the recursion ends there.
    if (changed->GetState() == 1 && m_List)
    {
        // One selection at a time.
        for (const CListBoxWidget::ItemPtr& item : m_List->m_Items)
        {
            auto* row = dynamic_cast<CProfileWidget*>(item.Get());
            if (row && row != changed && row->GetState() == 1 &&
                !(row->GetProfile().GetUid() == changed->GetProfile().GetUid()))
                row->SetState(0);
        }
    }
    SetButton(s_DeleteId, true);
    SetButton(s_RenameId, true);
}

void CProfileWindow::Choose()
{
    // Without a selected row the window only leaves.
    if (CProfileWidget* row = FindSelected(false))
    {
        CProfileManager& profiles = CProfileManager::Instance();
        // The switch comes before the load, because the profile to load is read back from the
        // manager as its current one.
        profiles.SetCurrentProfile(&row->GetProfile());
        if (CProfile* current = profiles.GetCurrentProfile())
            current->Load();
    }
    Dismiss();
}

void CProfileWindow::Create()
{
    // The limit is tested here as well as in FillList, so it holds even if the button's look is
    // out of step with the count.
    if (CProfileManager::Instance().GetProfileCount() >= CProfileManager::MaxProfilesCount)
        return;
    const vx::misc::CPtr<CEditProfileDialog> dialog(new CEditProfileDialog());
    dialog->SetOnOk([this] { OnProfilesEdited(); });
    ShowModal(vx::misc::CPtr<vx::gui::CWindow>(dialog.Get()));
}

void CProfileWindow::Rename()
{
    CProfileWidget* row = FindSelected(true);
    if (!row)
        return;
    const vx::misc::CPtr<CEditProfileDialog> dialog(new CEditProfileDialog(row->GetProfile()));
    dialog->SetOnOk([this] { OnProfilesEdited(); });
    ShowModal(vx::misc::CPtr<vx::gui::CWindow>(dialog.Get()));
}

void CProfileWindow::AskDelete()
{
    if (!FindSelected(true))
        return;
    // The question keeps no profile: the selected row is looked up again on Yes. No rebuilds the
    // list, which puts the selection back on the current profile.
    const vx::misc::CPtr<CGenericDialog> question = CGenericDialog::Create(CGenericDialog::ModeYesNo);
    question->SetMessage(s_DeleteQuestion)
        .SetOnAccept([this] { DeleteSelected(); })
        .SetOnDecline([this] { FillList(); });
    ShowModal(question);
}

void CProfileWindow::DeleteSelected()
{
    CProfileWidget* const row = FindSelected(true);
    if (!row)
    {
        FillList();
        return;
    }
    CProfileManager& profiles = CProfileManager::Instance();
    const CProfile* const doomed = &row->GetProfile();
    // Nothing runs against a profile while it is removed: another one is current first.
    CProfile* next = nullptr;
    // Takes the lowest-numbered profile that is not the doomed one: deleting profile 0 of three
    // makes profile 1 current, deleting profile 2 makes profile 0 current.
    for (size_t i = 0; i < profiles.GetProfileCount() && !next; ++i)
        if (CProfile* other = profiles.GetProfile(i); other && other != doomed)
            next = other;
    if (!next)
    {
        const char16_t* name = g_StringsFactory ? g_StringsFactory->GetString(s_DefaultProfileName) : nullptr;
        // Reached when the doomed profile is the only one; its replacement is added before the
        // removal, so there is a profile to switch to.
        next = profiles.AddProfile(CProfile::Name(name));
    }
    profiles.SetCurrentProfile(next);
    profiles.RemoveProfile(doomed);
    // The old rows hold plain pointers to their profiles, one of which has just been removed, so
    // they are replaced before anything else uses them.
    FillList();
    TellParent();
}

void CProfileWindow::OnProfilesEdited()
{
    FillList();
    TellParent();
}

void CProfileWindow::TellParent()
{
    // The sender is null, so the parent has to recognise the event by its name alone.
    if (vx::gui::CWindow* parent = GetParentWindow())
        parent->OnEvent(EventProfileInfo, nullptr);
}

} // namespace game
