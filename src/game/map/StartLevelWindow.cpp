/*
 * Sets out what a level asks of the player, and hands its start to the window below. The
 * constructor runs Setup, which works out the unmet houses once and uses that result twice: to
 * choose the layout and to fill the list. After that the list is not rebuilt by events: "sync"
 * updates the star count and refreshes the lines already there. "play" ignores the earlier result
 * and checks access again against the profile's shop at the moment of the press. An open level
 * closes this window first, and the parent starts the level from the closing callback.
 */
#include "map/StartLevelWindow.h"

#include "Common/UI/LevelStarter.h"
#include "Common/UI/ListBoxWidget.h"
#include "Common/UI/ScreenOpeners.h"
#include "Common/UI/ToolTips/SimpleToolTipWidget.h"
#include "Common/UI/Widget.h"
#include "Game/GameTypes.h"
#include "Game/LevelAccess.h"
#include "Game/levels/LevelInfo.h"
#include "Game/levels/LevelState.h"
#include "Misc/GameTexts.h"
#include "Shop/Shop.h"
#include "Shop/ShopItemHouse.h"
#include "Shop/ShopWindow.h"
#include "Shop/ShopWindowHooks.h"
#include "map/ItemAboutWidget.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/res/factories/StringsFactory.h"

namespace game
{
namespace
{

const vx::IdString s_MoneyId("money");
const vx::IdString s_LevelNameId("level_name");
const vx::IdString s_BestTimeId("best_time");
const vx::IdString s_HousesListId("houses_list");
const vx::IdString s_RouletteId("open_roulette");
constexpr std::string_view s_Close = "close";
constexpr std::string_view s_Roulette = "open_roulette";
constexpr std::string_view s_Shop = "shop";
constexpr std::string_view s_Play = "play";
constexpr std::string_view s_Sync = "sync";
// Ids passed to GetString. Either title goes through FormatNumberText with the level's number; the
// best-time text gets a space and the time added behind it.
constexpr int32_t s_BonusTitleString = 180;
constexpr int32_t s_LevelTitleString = 1010;
constexpr int32_t s_BestTimeString = 824;
constexpr int32_t s_RouletteLockedString = 145;
constexpr size_t s_MaxTitle = 127;
// "play" starts the level this long after the window has gone.
constexpr uint32_t s_StartDelayMs = 10;
// Up to this many lines are centred in the list; more keep the list's own arrangement.
constexpr size_t s_CentredLines = 2;

// Gives an empty text while no strings factory exists, so callers can use the result without a
// check.
std::u16string GetString(int32_t id)
{
    return g_StringsFactory ? std::u16string(g_StringsFactory->GetString(id)) : std::u16string();
}

// Both ends count: 1 and LEVELS_COUNT pass, 0 is reported and refused. Callers still test the
// result, since the assertion alone does not end the function.
bool IsLevelNumber(int n)
{
    VX_ASSERT_MSG(n > 0 && n <= LEVELS_COUNT, u"_num > 0 && _num <= LEVELS_COUNT");
    return n > 0 && n <= LEVELS_COUNT;
}

// May be null, so each caller chooses a fallback: 0 stars, a blank record, no unmet houses, or a
// locked roulette button.
CProfile* CurrentProfile()
{
    return CProfileManager::Instance().GetCurrentProfile();
}

} // namespace

const vx::IdString CStartLevelWindow::LayoutId("start_level_window");
const vx::IdString CStartLevelWindow::SmallLayoutId("start_level_window_small");

vx::misc::CPtr<CStartLevelWindow> CStartLevelWindow::OpenForLevel(vx::gui::CWindow& parent, int levelNumber)
{
    if (!IsLevelNumber(levelNumber))
        return nullptr;
    const vx::misc::CPtr<CStartLevelWindow> window = new CStartLevelWindow(levelNumber);
    parent.ShowModal(window);
    // The constructor has already loaded the layout, so the window's size can be read here. Half
    // of the spare room goes on either side: a parent 1000 wide and a window 600 wide give x =
    // 200.
    const vx::core::CVector2& outer = parent.GetSize();
    const vx::core::CVector2& inner = window->GetSize();
    window->SetPosition((outer.X - inner.X) * 0.5f, (outer.Y - inner.Y) * 0.5f);
    return window;
}

std::vector<int32_t> CStartLevelWindow::FindUnmetHouses(int levelNumber)
{
    std::vector<int32_t> unmet;
    CProfile* const profile = CurrentProfile();
    // An empty result also stands for "no profile", and Setup then takes the small layout just as
    // it does when nothing is missing.
    if (!profile || !IsLevelNumber(levelNumber))
        return unmet;
    for (const CLevelInfo::SCriterion& criterion :
         CGameTypes::Instance().GetLevel(levelNumber).GetAccessibility())
    {
        const CShopItemHouse* const house_item = profile->GetShop().GetHouseItem(criterion.m_CritId);
        VX_ASSERT_MSG(house_item, u"house_item");
        // Strictly less: a criterion of 2 is met by an upgrade of 2 and unmet by 1.
        if (house_item && house_item->m_UpgradeLevel < criterion.m_Value)
            unmet.push_back(criterion.m_CritId);
    }
    return unmet;
}

CStartLevelWindow::CStartLevelWindow(int levelNumber) : m_Level(levelNumber)
{
    // During construction this virtual call reaches the class's own Setup, which needs m_Level;
    // the initialiser list has set it by now.
    Setup();
}

void CStartLevelWindow::Setup()
{
    // Has to come before the layout is loaded, because the result decides which of the two layouts
    // that is.
    const std::vector<int32_t> unmet = FindUnmetHouses(m_Level);
    const vx::IdString& layout = unmet.empty() ? SmallLayoutId : LayoutId;
    // A failed load is logged and the setup carries on; FillHouses and SetUpRouletteButton
    // therefore test for their widgets before using them.
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(layout, this))
        VX_LOG("game", vx::misc::LogError, "The start-level window's layout '%s' is missing", layout.CStr());
    CWindow::Setup();
    FillLabels();
    FillHouses(unmet);
    SetUpRouletteButton();
    ArrangeWholeBox(*this);
}

void CStartLevelWindow::FillLabels()
{
    CProfile* const profile = CurrentProfile();
    SetLabelNumber(s_MoneyId, profile ? profile->GetShop().GetMoney().GetStars() : 0);

    const CLevelInfo& level = CGameTypes::Instance().GetLevel(m_Level);
    const std::u16string title = GetString(level.IsBonusLevel() ? s_BonusTitleString : s_LevelTitleString);
    // The cut comes after the number is put in, so the limit of 127 UTF-16 units holds for the
    // finished title.
    SetLabelText(s_LevelNameId, FormatNumberText(title, m_Level).substr(0, s_MaxTitle));

    const CLevelState record = profile ? profile->GetLevelInfo(m_Level) : CLevelState(m_Level);
    // NoBestTime and anything above it means that no time has been set, and dashes are shown in
    // its place.
    const std::u16string time = record.m_BestTime >= NoBestTime ? u"--:--" : FormatTime(record.m_BestTime);
    SetLabelText(s_BestTimeId, GetString(s_BestTimeString) + u" " + time);
}

void CStartLevelWindow::FillHouses(const std::vector<int32_t>& unmet)
{
    const vx::misc::CPtr<vx::gui::CWidget> widget = FindChild(s_HousesListId, true);
    m_HousesList = dynamic_cast<CListBoxWidget*>(widget.Get());
    VX_ASSERT_MSG(!widget || m_HousesList, u"dynamic_cast<CListBoxWidget*>(__widget.get())");
    VX_ASSERT_MSG(m_HousesList, u"m_HousesList");
    if (!m_HousesList)
        return;
    // Walks a copy of the items, because RemoveItem changes the list's own m_Items and would upset
    // a loop running over it. The clearing matters when Setup runs again: the old lines would
    // otherwise stay beside the new ones.
    for (const CListBoxWidget::ItemPtr& item : std::vector<CListBoxWidget::ItemPtr>(m_HousesList->m_Items))
        m_HousesList->RemoveItem(item);
    for (const int32_t houseType : unmet)
        if (const vx::misc::CPtr<CItemAboutWidget> line = CItemAboutWidget::Create(houseType, m_Level))
            m_HousesList->AddItem(line);

    const std::vector<CListBoxWidget::ItemPtr>& lines = m_HousesList->m_Items;
    if (lines.empty() || lines.size() > s_CentredLines)
        return;
    // The first line's width stands for all of them. In a list 400 wide with lines of 150, a
    // single line starts at 125, and two start at 50 and 200. Only x changes; each line keeps its
    // y.
    const float w = lines.front()->GetSize().X;
    const float left = (m_HousesList->GetSize().X - w * static_cast<float>(lines.size())) * 0.5f;
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i]->SetPosition(left + static_cast<float>(i) * w, lines[i]->GetPosition().Y);
}

void CStartLevelWindow::SetUpRouletteButton()
{
    const vx::misc::CPtr<vx::gui::CWidget> widget = FindChild(s_RouletteId, true);
    auto* const rouletteButton = dynamic_cast<vx::gui::CButtonWidget*>(widget.Get());
    VX_ASSERT_MSG(rouletteButton, u"rouletteButton");
    CProfile* const profile = CurrentProfile();
    // Reaching TokenSaleLevels exactly is enough to leave the button enabled. Without a profile it
    // is locked, as it is for a player with too few levels.
    if (!rouletteButton || (profile && profile->GetCompleteLevelsCount() >= TokenSaleLevels))
        return;
    rouletteButton->SetDisabled(true);
    m_RouletteTip = new CSimpleToolTipWidget();
    m_RouletteTip->SetText(GetString(s_RouletteLockedString));
    m_RouletteTip->Attach(nullptr, rouletteButton, nullptr, this);
}

// Only refreshes: a line whose wish has been met since the window opened stays in the list.
void CStartLevelWindow::RefreshHouses() const
{
    if (!m_HousesList)
        return;
    for (const CListBoxWidget::ItemPtr& item : m_HousesList->m_Items)
        if (auto* const line = dynamic_cast<CItemAboutWidget*>(item.Get()))
            line->Refresh();
}

void CStartLevelWindow::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    // Handled before the sender is looked at, so a "sync" may come without one. A press needs its
    // sender, whose id tells the buttons apart.
    if (name == s_Sync)
    {
        CProfile* const profile = CurrentProfile();
        SetLabelNumber(s_MoneyId, profile ? profile->GetShop().GetMoney().GetStars() : 0);
        RefreshHouses();
        // The map shows the stars too.
        if (vx::gui::CWindow* const parent = GetParentWindow())
            parent->OnEvent(name, sender);
        return;
    }
    if (name != vx::gui::CPushBehaviour::EventPressed || !sender)
        return;
    const std::string_view id = sender->GetId().Text();
    if (id == s_Close)
        Dismiss();
    else if (id == s_Roulette)
        CScreenOpeners::Open(CScreenOpeners::EScreen::Roulette, *this, 1);
    else if (id == s_Shop)
        CShopWindow::Show(*this, m_Level);
    else if (id == s_Play)
    {
        CProfile* const profile = CurrentProfile();
        // Looks the house up in the live shop, so an upgrade bought while this window was open
        // counts. Gives null when there is no profile.
        const auto findHouseItem = [profile](int32_t houseType) -> const CShopItemHouse*
        { return profile ? profile->GetShop().GetHouseItem(houseType) : nullptr; };
        if (IsLevelAccessible(CLevelState(m_Level), findHouseItem))
            Play();
        else
            ShowMissingHouses();
    }
}

void CStartLevelWindow::Play()
{
    // A second press while the window fades out would start the level twice.
    if (m_Starting)
        return;
    // Set before the closing effect begins and not cleared again in this class, so a window starts
    // its level at most once.
    m_Starting = true;
    const int level = m_Level;
    // The callback asks for the parent only when it runs, so the window must still be attached to
    // it at that point. If the parent is no ILevelStarter, this window closes and no level starts.
    CloseWithEffect(
        [this, level]
        {
            auto* const wnd = dynamic_cast<ILevelStarter*>(GetParentWindow());
            VX_ASSERT_MSG(wnd, u"wnd");
            if (wnd)
                wnd->StartLevelLater(level, s_StartDelayMs);
        });
}

void CStartLevelWindow::ShowMissingHouses() const
{
    if (!m_HousesList)
        return;
    for (const CListBoxWidget::ItemPtr& item : m_HousesList->m_Items)
        if (auto* const line = dynamic_cast<CItemAboutWidget*>(item.Get()); line && !line->IsRequirementMet())
            m_HousesList->ScrollToItem(line);
}

} // namespace game
