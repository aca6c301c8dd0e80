/*
 * Shows the awards three at a time in a modal window and keeps its parent informed. Both static
 * openers come down to an award number passed to Show, which builds the window, runs Setup and
 * hands it to the parent. Setup looks up the three item widgets once and derives the first page
 * from the number; RefreshPage then points those same widgets at other awards. m_PausedLevel
 * records a pause taken in Show, which Dismiss or the destructor lifts.
 */
#include "Awards/AwardsWindow.h"

#include "Awards/AwardWidget.h"
#include "Awards/Awards.h"
#include "Awards/AwardsPlayer.h"
#include "Common/UI/Widget.h"
#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "Core/RunningLevel.h"
#include "Misc/GameTexts.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include <string>

namespace game
{
namespace
{

const vx::IdString s_AwardsTextId("awards_text");
const vx::IdString s_TokensTextId("tokens_text");
const vx::IdString s_LeftId("left_button");
const vx::IdString s_RightId("right_button");
const vx::IdString s_CloseId("close");
const vx::IdString s_LevelWindowId("main_game_window");
constexpr std::string_view s_Sync = "sync";
constexpr std::u16string_view s_ClosedNotice = u"awards_closed";
constexpr size_t s_MaxCountChars = 20;

void SetEnabled(vx::gui::CButtonWidget* button, bool enabled)
{
    if (button)
        SetButtonEnabled(*button, enabled);
}

} // namespace

const vx::IdString CAwardsWindow::LayoutId("awards_window");

vx::misc::CPtr<CAwardsWindow> CAwardsWindow::Open(vx::gui::CWindow& parent)
{
    CAwards* awards = CurrentAwards();
    const CAward* target = awards ? awards->FindCompleteUnshown() : nullptr;
    // Zero stands for no target and opens the first page without a warning.
    return Show(parent, target ? target->m_Number : 0);
}

vx::misc::CPtr<CAwardsWindow> CAwardsWindow::OpenAtAward(vx::gui::CWindow& parent, const CAward& award)
{
    return Show(parent, award.m_Number);
}

vx::misc::CPtr<CAwardsWindow> CAwardsWindow::Show(vx::gui::CWindow& parent, int32_t targetNumber)
{
    const vx::misc::CPtr<CAwardsWindow> window(new CAwardsWindow(targetNumber));
    window->Setup();
    parent.ShowModal(vx::misc::CPtr<vx::gui::CWindow>(window.Get()));
    window->CenterInParent();
    // The test asks for the parent window, so it has to follow ShowModal.
    if (window->IsOverLevel())
    {
        if (IRunningLevel* level = IRunningLevel::Instance())
        {
            level->SetPaused(true);
            // Set only when a level was really paused, so closing does not resume one this window
            // left alone.
            window->m_PausedLevel = true;
        }
    }
    return window;
}

// After an ordinary Dismiss the flag is already clear and nothing happens here.
CAwardsWindow::~CAwardsWindow()
{
    // A window dropped with its parent still lets the level run on.
    if (m_PausedLevel)
        if (IRunningLevel* level = IRunningLevel::Instance())
            level->SetPaused(false);
}

bool CAwardsWindow::IsOverLevel() const
{
    const vx::gui::CWindow* parent = GetParentWindow();
    return parent && parent->GetId().Equals(s_LevelWindowId);
}

void CAwardsWindow::Open()
{
    CWindow::Open();
    RunEffect(CreateShowEffect(nullptr), [this] { OnAppearFinished(); });
}

void CAwardsWindow::Setup()
{
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(LayoutId, this))
        VX_LOG("game", vx::misc::LogError, "The awards window's layout '%s' is missing", LayoutId.CStr());
    CWindow::Setup();
    for (int32_t i = 0; i < AwardsPerPage; ++i)
    {
        // Layout ids count from 1 and slots from 0, so slot 0 is "item1". A missing item stays
        // null in m_Items and RefreshPage passes over it.
        auto* item = GetWidget<CAwardWidget>(vx::IdString("item" + std::to_string(i + 1)));
        VX_ASSERT_MSG(item, u"m_Items[i-1]");
        m_Items[static_cast<size_t>(i)] = item;
        if (item)
            item->ClearFlags(FlagDisabled);
    }
    CAwards* awards = CurrentAwards();
    const int32_t complete = awards ? awards->CountComplete() : 0;
    // Seven complete awards give "7 / 15".
    SetLabelText(s_AwardsTextId,
                 vx::misc::Utf8ToWide(std::to_string(complete) + " / " + std::to_string(AwardCount))
                     .substr(0, s_MaxCountChars));
    ShowTokens();
    // A number outside the window's places opens the first page and tells nobody.
    m_Page = 1;
    if (m_TargetNumber >= 1 && m_TargetNumber <= AwardCount)
    {
        // Award 8 gives page (8 - 1) / 3 + 1 = 3 and slot 8 - 1 - 3 * 2 = 1, which is "item2".
        m_Page = (m_TargetNumber - 1) / AwardsPerPage + 1;
        const int32_t slot = m_TargetNumber - 1 - AwardsPerPage * (m_Page - 1);
        // Raised before RefreshPage, so handlers receive the widget before it is given its award
        // id.
        CGameEvents::Instance().GetLevelEvents().AwardsWindowItem.Raise(m_Items[static_cast<size_t>(slot)], slot);
    }
    else if (m_TargetNumber != 0)
        VX_LOG("game", vx::misc::LogWarning, "The awards window has no place for award number %d", m_TargetNumber);
    RefreshPage();
}

void CAwardsWindow::RefreshPage()
{
    for (int32_t i = 0; i < AwardsPerPage; ++i)
    {
        CAwardWidget* item = m_Items[static_cast<size_t>(i)];
        if (!item)
            continue;
        // The -2 turns a 0-based slot and a 1-based page into a 1-based award: page 1, slot 0
        // gives 0 + 3 - 2 = 1, and page 5, slot 2 gives 2 + 15 - 2 = 15.
        item->SetAwardId("award" + std::to_string(i + AwardsPerPage * m_Page - 2));
        item->Refresh();
    }
    SetEnabled(GetWidget<vx::gui::CButtonWidget>(s_LeftId), m_Page > 1);
    SetEnabled(GetWidget<vx::gui::CButtonWidget>(s_RightId), m_Page < PageCount);
}

void CAwardsWindow::ShowTokens()
{
    IAwardsPlayer* player = IAwardsPlayer::Current();
    SetLabelText(s_TokensTextId, ToWString(player ? player->GetTokens() : 0));
}

void CAwardsWindow::PassSync(vx::gui::CWidget* sender)
{
    if (vx::gui::CWindow* parent = GetParentWindow())
        parent->OnEvent(s_Sync, sender);
}

void CAwardsWindow::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (name == s_Sync)
    {
        ShowTokens();
        PassSync(sender);
        return;
    }
    if (name != vx::gui::CPushBehaviour::EventPressed || !sender)
        return;
    // The page limits are tested again here, not left to the disabled buttons, so m_Page stays
    // within 1 to PageCount and the ids built from it within the fifteen awards.
    if (sender->GetId().Equals(s_CloseId))
        Dismiss();
    else if (sender->GetId().Equals(s_LeftId) && m_Page > 1)
    {
        --m_Page;
        RefreshPage();
    }
    else if (sender->GetId().Equals(s_RightId) && m_Page < PageCount)
    {
        ++m_Page;
        RefreshPage();
    }
    // Reached by every press that has a sender, even one that turned no page.
    PassSync(sender);
}

void CAwardsWindow::Dismiss()
{
    if (m_Dismissed)
        return;
    // Set before the parent is called, so a Dismiss that comes back from its handlers returns at
    // once.
    m_Dismissed = true;
    CWindow* parent = GetParentGameWindow();
    if (parent)
        parent->NotifyOpened(this, std::u16string(s_ClosedNotice));
    if (m_PausedLevel)
    {
        // Cleared so that the destructor does not resume the level again, when something else may
        // have paused it.
        m_PausedLevel = false;
        if (IRunningLevel* level = IRunningLevel::Instance())
            level->SetPaused(false);
    }
    PassSync(nullptr);
    // Closing comes last, after the parent has had its notice and its sync.
    CloseWithEffect(vx::misc::CPtr<CBaseGUIEffect>());
}

} // namespace game
