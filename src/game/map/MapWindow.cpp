/*
 * Runs the world map between levels: it passes input to the map view, opens the shop, awards,
 * roulette and level windows over itself, and keeps its buttons in step with the profile. Input
 * goes to the window's own widgets first and reaches the map only if they leave it. Wishes to
 * continue or restart a level are merely noted when they arise, and OnUpdate carries them out.
 * Levels go by two numbers, a position in the level table and a Name stored in the profile;
 * PositionOfName turns the second into the first, which StartLevel needs. Methods fetch the
 * current profile afresh and must cope with null.
 */
#include "map/MapWindow.h"

#include "Awards/Awards.h"
#include "Common/UI/GenericDialog.h"
#include "Common/UI/LoadingDialog.h"
#include "Common/UI/ScreenOpeners.h"
#include "Common/UI/Widget.h"
#include "Core/GameEvents.h"
#include "Core/MapEvents.h"
#include "Core/UiEvents.h"
#include "Dialogues/DialogueWidget.h"
#include "Game/GameTypes.h"
#include "Game/LevelWindow.h"
#include "Game/levels/LevelInfo.h"
#include "Game/levels/LevelState.h"
#include "Game/levels/LevelTable.h"
#include "Misc/CheatEngine.h"
#include "Misc/GameScreen.h"
#include "Misc/GameTexts.h"
#include "Shop/Shop.h"
#include "Shop/ShopBonusItem.h"
#include "Shop/ShopItemHouse.h"
#include "Shop/ShopWindow.h"
#include "Tutorial/TutorialWidget.h"
#include "map/MapMissionObject.h"
#include "map/StartLevelWindow.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "qe/actions/DelayAction.h"
#include "vx/fs/FileManager.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/LayoutBox.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/misc/Ptr.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace game
{
namespace
{

constexpr char s_Log[] = "game";
constexpr std::string_view s_Sync = "sync";
constexpr std::string_view s_ContinueGame = "continue_game";
constexpr float s_DragThreshold = 10.0f; // units from the start before a drag moves the map
constexpr float s_OpeningPan = -3072.0f; // the map opens at its lower end
constexpr int32_t s_CheatStars = 999999;
constexpr int32_t s_CheatTokens = 500;
constexpr int32_t s_CheatBonusUnits = 10;

const vx::IdString s_MainContainer("main_container");
const vx::IdString s_MenuButton("menu_button");
const vx::IdString s_ShopButton("shop_button");
const vx::IdString s_ShopUpgradeButton("shop_button_upgrade");
const vx::IdString s_StarsButton("stars_button");
const vx::IdString s_AwardsButton("awards_button");
const vx::IdString s_AwardsHighlighted("awards_button_highlighted");
const vx::IdString s_RouletteButton("roulett_button");
const vx::IdString s_BonusButton("bonus_button");
const vx::IdString s_Arrow("arrow");
// The buttons that open the roulette.
const std::array<vx::IdString, 7> s_RouletteButtons = {
    s_RouletteButton,
    vx::IdString("car_buff_button"),
    vx::IdString("ground_buff_button"),
    vx::IdString("bear_buff_button"),
    vx::IdString("meet_buff_button"),
    vx::IdString("house_buff_button"),
    vx::IdString("animal_buff_button"),
};

// A delay whose callback runs once when it ends.
class CDelayedCall final : public qe::actions::CDelayAction
{
public:
    CDelayedCall(uint32_t delayMs, vx::core::CTimeGroup* group, std::function<void()> callback)
        : CDelayAction(delayMs, group), m_Callback(std::move(callback))
    {
    }

    static void OnDone(void* /*data*/, const qe::actions::ActionPtr& action)
    {
        // The cast is unchecked, so OnDone may be registered only with a CDelayedCall, as
        // RunDelayed does.
        auto& call = static_cast<CDelayedCall&>(*action);
        // The callback moves to a local first, so what it captured outlives the call even if
        // running it releases the action. The member is then emptied explicitly, because a
        // moved-from std::function has no specified content, and a second call finds nothing to
        // run.
        const std::function<void()> callback = std::move(call.m_Callback);
        call.m_Callback = nullptr;
        if (callback)
            callback();
    }

private:
    std::function<void()> m_Callback;
};

CProfile* CurrentProfile()
{
    return CProfileManager::Instance().GetCurrentProfile();
}

// The purse and the shop's items as the map reads and changes them.
int32_t Stars(CProfile& profile)
{
    return profile.GetShop().GetMoney().GetStars();
}

int32_t Tokens(CProfile& profile)
{
    return profile.GetShop().GetMoney().GetTokens();
}

// The all-cheats code's stars (the purse advances "award2" and saves) and tokens.
void AddCheatMoney(CProfile& profile)
{
    profile.GetShop().GetMoney().AddStars(s_CheatStars);
    profile.GetShop().GetMoney().AddTokens(s_CheatTokens);
}

// False when the catalogue has no bonus of the kind.
bool AddBonusUnits(CProfile& profile, int32_t kind, int32_t units)
{
    // The range is tested before the shop is asked, so a kind such as -1 or 6 gives false without
    // a lookup.
    CShopBonusItem* const item = kind >= 0 && kind <= 5 ? profile.GetShop().GetBonusItem(kind) : nullptr;
    if (!item)
        return false;
    item->Add(units);
    return true;
}

// Whether the house of the criterion's type is below the criterion's level; a type the shop does not sell
// needs nothing.
bool NeedsUpgrade(CProfile& profile, const CLevelInfo::SCriterion& criterion)
{
    // The criterion's id serves as the house type and its value as the level needed. For a value
    // of 3, a house at level 2 needs an upgrade and one at level 3 does not.
    const CShopItemHouse* const item = profile.GetShop().GetHouseItem(criterion.m_CritId);
    return item && item->m_UpgradeLevel < criterion.m_Value;
}

void SetButtonLabel(vx::gui::CButtonWidget* button, int value)
{
    // A layout without the button, or a button without a label, is passed over silently.
    if (button && button->GetLabel())
        button->GetLabel()->SetText(ToWString(value));
}

} // namespace

void CMapWindow::LoadAndOpen(vx::gui::CWindow& menu)
{
    const vx::misc::CPtr<CLoadingDialog> loading = new CLoadingDialog();
    const vx::misc::CPtr<vx::gui::CWindow> opener(&menu);
    // The callback is in place before ShowModalOver at the end starts the dialog, so loading
    // cannot finish without it. It takes the packages over to the map, which holds them for its
    // lifetime.
    loading->m_OnLoaded = [opener](const std::shared_ptr<vx::res::CPackagePrefetchCtx>& packages)
    {
        const vx::misc::CPtr<vx::gui::CWindow> map(new CMapWindow(packages));
        opener->ShowModal(map);
        CProfile* const profile = CurrentProfile();
        // The comics open over the map, so the map must be shown first. The profile is marked
        // beforehand, which keeps them to one showing per profile; with no profile they are
        // skipped.
        if (profile && !profile->IsComicsShown())
        {
            profile->SetComicsShown(true);
            CScreenOpeners::Open(CScreenOpeners::EScreen::Comics, *map, 0);
        }
    };
    loading->AddPackage("common").AddPackage("map").ShowModalOver(menu);
}

CMapWindow::CMapWindow(std::shared_ptr<vx::res::CPackagePrefetchCtx> packages)
    : m_Packages(std::move(packages))
{
    m_Fullscreen = true;
    m_DarkenParent = false;
    const vx::core::CVector2 screen = CGameScreen::GetScreenSize();
    SetSize(screen.X, screen.Y);
    // The view has to exist before Setup, which reads its last pointer, pans it and hands it to
    // the tutorial.
    m_MapView = std::make_unique<CMapView>(*this);
    Setup();
    // A level left for the map, saved, is offered again.
    CGameEvents::Instance().GetUiEvents().WindowClosed.Subscribe(
        this,
        [this](CWindow* closed)
        {
            // Only a direct child that is a level window counts; the shop or a dialog closing
            // fails the cast and brings no offer. The handler just sets the flag, since the
            // closing window may still be the modal one at this moment.
            if (closed && closed->GetParentWindow() == this && dynamic_cast<ILevelWindow*>(closed))
                m_OfferContinue = true;
        });
}

CMapWindow::~CMapWindow()
{
    // The cheat handler, the event subscription and the delayed start from StartLevelLater all
    // capture this, so they are dropped before any member is destroyed.
    CCheatEngine::Instance().RemoveHandler(CheatScope);
    CGameEvents::Instance().UnsubscribeAll(this);
    m_Actions.CancelAll();
    // The windows over the map close after this body, and the hints they feed must not reach the view.
    if (CTutorialWidget* tutorial = CTutorialWidget::OverlayOf(*this))
        tutorial->SetViewConvert(nullptr);
    m_MapView.reset();
}

void CMapWindow::Setup()
{
    const vx::IdString layout(LayoutId);
    // Without the reset, a reload with an unchanged purse would take the early return in
    // RefreshMoney and leave the new labels unset.
    m_ShownMoney.reset(); // fresh labels
    // A missing layout is logged and the setup goes on, which is why the widget lookups below test
    // for null.
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(layout, this))
        VX_LOG(s_Log, vx::misc::LogError, "The map window's layout '%s' is missing", LayoutId);
    CWindow::Setup();
    // Hints point at the map's places through the map view.
    if (CTutorialWidget* tutorial = CTutorialWidget::OverlayOf(*this))
        tutorial->SetViewConvert(m_MapView.get());
    const vx::core::CVector2 from = m_MapView->GetLastPointer();
    // The target is the last pointer plus an offset, so the view is asked for a purely vertical
    // move: from Y 100 it goes to -2972, with X unchanged.
    m_MapView->Pan(true, from.X, from.Y + s_OpeningPan);
    ArrangeTutorial();
    CCheatEngine::Instance().SetHandler(CheatScope, [this](CCheatEngine::Cheat kind, int32_t value)
                                        { OnCheat(kind, value); });
    vx::gui::CWidget* const container = GetWidget<vx::gui::CWidget>(s_MainContainer);
    VX_ASSERT_MSG(container, u"container");
    if (container)
    {
        // The full window width goes into both the layout box's minimum and the container's own
        // size, so the two agree; the height stays as loaded.
        if (const LayoutBoxPtr box = container->GetLayoutBox())
            box->m_MinSize.X = GetSize().X;
        container->SetSize(GetSize().X, container->GetSize().Y);
    }
    ArrangeWholeBox(*this);
    RefreshButtons();
}

void CMapWindow::Open()
{
    CWindow::Open();
    // The base opens first, so the dialog is shown over a map that is already open.
    OfferContinue();
}

void CMapWindow::OfferContinue()
{
    const CProfile* const profile = CurrentProfile();
    if (!profile)
        return;
    const int name = profile->GetLastLevel();
    // Position 0 covers both a profile with no last level and a name that the level table does not
    // hold.
    if (PositionOfName(name) == 0)
        return;
    const vx::CPathString path = profile->GetLevelFilePath(name);
    // The name alone is not enough: without a saved file on disk there is nothing to resume, and
    // no question is asked.
    if (path.IsEmpty() || !vx::fs::CFileManager::Instance().isPathExists(path))
        return;
    const vx::misc::CPtr<CGenericDialog> dialog = CGenericDialog::Create(CGenericDialog::ModeYesNo);
    // Accepting only sets the flag. The level then starts from OnUpdate and not from inside the
    // dialog's own callback.
    dialog->SetMessage(ContinueString).SetOnAccept([this] { m_Continue = true; });
    ShowModal(vx::misc::CPtr<vx::gui::CWindow>(dialog.Get()));
}

void CMapWindow::Dismiss()
{
    const vx::misc::CPtr<CGenericDialog> dialog = CGenericDialog::Create(CGenericDialog::ModeYesNo);
    // The qualified call goes straight to the base's closing; a plain Dismiss would come back here
    // and ask again.
    dialog->SetMessage(LeaveString).SetOnAccept([this] { CWindow::Dismiss(); });
    ShowModal(vx::misc::CPtr<vx::gui::CWindow>(dialog.Get()));
}

void CMapWindow::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (name == s_Sync)
    {
        RefreshButtons();
        // The event travels on to the parent, so the window below can bring its own display up to
        // date too.
        if (vx::gui::CWindow* parent = GetParentWindow())
            parent->OnEvent(name, sender);
        return;
    }
    // Unlike the continue dialog, this event starts the level at once, without waiting for the
    // next update and without looking for a saved file.
    if (name == s_ContinueGame)
    {
        RefreshButtons();
        const CProfile* const profile = CurrentProfile();
        const int position = profile ? PositionOfName(profile->GetLastLevel()) : 0;
        if (position == 0)
            VX_LOG(s_Log, vx::misc::LogInfo, "Map: no level to continue");
        else
            StartLevel(position);
        return;
    }
    // Presses with a sender are handled here in full and do not reach the base; everything else
    // goes to it.
    if (name != vx::gui::CPushBehaviour::EventPressed || !sender)
    {
        CWindow::OnEvent(name, sender);
        return;
    }
    const vx::core::CSettingsKey id = sender->GetId();
    if (id.Equals(s_MenuButton))
        Dismiss();
    else if (id.Equals(s_ShopButton) || id.Equals(s_StarsButton) || id.Equals(s_ShopUpgradeButton))
        OpenShop(NextLevel());
    else if (id.Equals(s_AwardsButton) || id.Equals(s_AwardsHighlighted))
        CScreenOpeners::Open(CScreenOpeners::EScreen::Awards, *this, 0);
    else
    {
        for (const vx::IdString& roulette : s_RouletteButtons)
            if (id.Equals(roulette))
            {
                CScreenOpeners::Open(CScreenOpeners::EScreen::Roulette, *this, 1);
                break;
            }
    }
    // Reached after a press of any button, even one whose id matched nothing above.
    CompleteDialogue();
}

void CMapWindow::CompleteDialogue()
{
    for (const vx::misc::CPtr<vx::gui::CWidget>& child : m_Children)
    {
        auto* dialogue = dynamic_cast<CDialogueWidget*>(child.Get());
        // A bubble that is hidden or holds no dialogue is left alone, so one already finished is
        // not completed again.
        if (dialogue && (dialogue->m_Flags & FlagHidden) == 0 && dialogue->GetDialogue())
            dialogue->CompleteAndHide();
    }
}

void CMapWindow::ArrangeTutorial()
{
    if (CTutorialWidget* tutorial = CTutorialWidget::OverlayOf(*this))
        tutorial->ArrangeStep();
}

bool CMapWindow::OnMouseMove(const Point& point, uint32_t modifiers, bool listener)
{
    const bool taken = CWindow::OnMouseMove(point, modifiers, listener);
    // Hover reaches the map only in the direct call; the listener call serves the base alone.
    if (!taken && !listener)
        m_MapView->MouseMove({static_cast<float>(point.m_X), static_cast<float>(point.m_Y)});
    return taken;
}

bool CMapWindow::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    const bool taken = CWindow::OnMouseDown(point, button, modifiers, listener);
    // Remembers whether a widget took the press, so that the tap or drag growing out of it is not
    // also applied to the map. A press on a button gives true, one on bare map false. The listener
    // call can only clear the flag, when a modal window is up. It starts as true, so gestures
    // before the first press are ignored.
    if (!listener)
        m_PressTaken = taken && !GetModal();
    else
        m_PressTaken = m_PressTaken && !GetModal();
    return taken;
}

bool CMapWindow::OnMouseWheel(const Point& point, int notches, uint32_t modifiers, bool listener)
{
    if (CWindow::OnMouseWheel(point, notches, modifiers, listener))
        return true;
    if (listener || GetModal())
        return false;
    m_MapView->Scroll(notches);
    ArrangeTutorial();
    return true;
}

bool CMapWindow::OnTap(const Point& point, bool listener)
{
    if (CWindow::OnTap(point, listener))
        return true;
    // The flag from OnMouseDown matters here: a gesture that began on a widget must not choose a
    // marker, even if the base did not take the tap itself.
    if (listener || m_PressTaken || GetModal())
        return false;
    return m_MapView->Click({static_cast<float>(point.m_X), static_cast<float>(point.m_Y)});
}

bool CMapWindow::OnDrag(const Point& point, float speed, int state, bool listener)
{
    if (CWindow::OnDrag(point, speed, state, listener))
        return true;
    if (listener || m_PressTaken || GetModal())
        return false;
    // Any drag that gets this far hides the arrow, even before it passes the threshold.
    HideArrow();
    const vx::core::CVector2 at{static_cast<float>(point.m_X), static_cast<float>(point.m_Y)};
    switch (state)
    {
    case 1: // begins
        // The start point is kept for the threshold test, and the view is given the same point
        // without a move, so that later steps have a place to start from.
        m_DragMoved = false;
        m_DragActive = true;
        m_DragStart = at;
        m_MapView->Pan(false, at.X, at.Y);
        break;
    case 2: // moves
        // A drag whose beginning was not seen, for instance because a modal window was up, has no
        // valid start point and is refused.
        if (!m_DragActive)
            return false;
        // The flag stays set once the threshold is passed, so returning close to the start keeps
        // moving the map. From (0, 0), the point (6, 8) is exactly 10 away and does not count yet;
        // (6, 9), about 10.8 away, does.
        if (!m_DragMoved)
            m_DragMoved = std::hypot(at.X - m_DragStart.X, at.Y - m_DragStart.Y) > s_DragThreshold;
        if (m_DragMoved)
            m_MapView->Pan(true, at.X, at.Y);
        break;
    case 3: // ends
        // The end resets both flags whether or not the map moved, so the next drag must pass the
        // threshold anew.
        m_MapView->Pan(false, at.X, at.Y);
        m_DragMoved = false;
        m_DragActive = false;
        break;
    default:
        return false;
    }
    ArrangeTutorial();
    return true;
}

void CMapWindow::Render(vx::graphics::CRenderer& renderer)
{
    if ((m_Flags & FlagHidden) == 0)
    {
        // Both Render and OnUpdate ask for the scene, so it does not matter which of them runs
        // first.
        m_MapView->EnsureScene();
        m_MapView->Render(renderer);
    }
    CWindow::Render(renderer);
}

void CMapWindow::OnUpdate()
{
    CWindow::OnUpdate();
    if ((m_Flags & FlagHidden) == 0)
    {
        m_MapView->EnsureScene();
        m_MapView->Update();
        // Polling here picks up stars and tokens changed by other windows without an event from
        // them; the comparison in RefreshMoney keeps it cheap.
        RefreshMoney();
        // Awards won in a level, the shop or the roulette pop up here in turn, over nothing else.
        CProfile* const profile = CurrentProfile();
        if (profile && !GetModal() && !profile->GetAwards().GetWaiting().empty())
            profile->GetAwards().ShowPendingMessage(this);
    }
    // This stands outside the hidden test, so a delayed level start still runs while the map is
    // hidden.
    m_Actions.Update();
    // The flag survives as long as another modal window is open, and the offer waits for it to
    // close. A detached map drops the offer for good.
    if (m_OfferContinue && !GetModal())
    {
        m_OfferContinue = false;
        if ((m_Flags & FlagDetached) == 0)
            OfferContinue();
    }
    if (m_RestartName != 0)
    {
        const int position = PositionOfName(m_RestartName);
        // Cleared before the start, so a request made while the level opens is kept for the next
        // update. An unknown name gives position 0, which StartLevel refuses.
        m_RestartName = 0;
        StartLevel(position);
    }
    if (m_Continue)
    {
        m_Continue = false;
        const CProfile* const profile = CurrentProfile();
        // The last level is read again now, not remembered from when the dialog was shown, and a
        // position of 0 starts nothing.
        if (const int position = profile ? PositionOfName(profile->GetLastLevel()) : 0; position != 0)
            StartLevel(position);
    }
}

void CMapWindow::StartLevel(int levelNumber)
{
    VX_ASSERT_MSG(CMapView::IsLevelNumber(levelNumber), u"_num > 0 && _num <= LEVELS_COUNT");
    // The test repeats the assertion so that a bad number is still turned away where assertions
    // are compiled out.
    if (!CMapView::IsLevelNumber(levelNumber))
        return;
    VX_LOG(s_Log, vx::misc::LogInfo, "Map: level %d starts", levelNumber);
    CGameEvents::Instance().GetMapEvents().LevelChosen.Raise(levelNumber);
    // The profile stores the Name, not the position. If position 5 has the Name 12, then 12 is
    // stored, and PositionOfName later leads back to 5.
    if (CProfile* profile = CurrentProfile())
        profile->SetLastLevel(CGameTypes::Instance().GetLevel(levelNumber).GetName());
    CScreenOpeners::Open(CScreenOpeners::EScreen::Level, *this, levelNumber);
}

int CMapWindow::PositionOfName(int name)
{
    // Zero and negative names mean no level, so they return before the table is searched.
    if (name <= 0)
        return 0;
    for (int position = 1; position <= CLevelTable::Count; ++position)
        if (CGameTypes::Instance().GetLevel(position).GetName() == name)
            return position;
    return 0;
}

int CMapWindow::NextLevel()
{
    const CProfile* const profile = CurrentProfile();
    int completed = 0;
    // This counts completed levels and does not look for the first open one: with 1, 2 and 5
    // complete the result is 4. Without a profile it is 1, and with all 60 complete it is 61, so
    // callers must allow for a result above CountedLevels.
    for (int level = 1; profile && level <= CountedLevels; ++level)
        completed += profile->GetLevelInfo(level).m_Complete ? 1 : 0;
    return completed + 1;
}

void CMapWindow::OnLevelFinished(int levelName)
{
    m_MapView->RefreshAll();
    RefreshButtons();
    // The event goes last, so its listeners find the markers and buttons already refreshed.
    CGameEvents::Instance().GetMapEvents().LevelFinished.Raise(levelName);
}

void CMapWindow::RequestRestart(int levelName)
{
    // Only the latest request counts: a second one before the next update replaces the first.
    m_RestartName = levelName;
}

void CMapWindow::CloseToMainMenu()
{
    // The parent is made visible and usable before the map closes, while it can still be reached.
    // The base's Dismiss is called directly, so no leave question appears.
    if (vx::gui::CWindow* parent = GetParentWindow())
        parent->ClearFlags(FlagHidden | FlagDisabled);
    CWindow::Dismiss();
}

void CMapWindow::StartLevelLater(int levelNumber, uint32_t delayMs)
{
    // The number is not checked here; StartLevel tests it when the delay ends.
    RunDelayed(delayMs, [this, levelNumber] { StartLevel(levelNumber); });
}

void CMapWindow::RunDelayed(uint32_t delayMs, std::function<void()> callback)
{
    const qe::actions::ActionPtr call = new CDelayedCall(delayMs, GetTimeGroup(), std::move(callback));
    // OnDone finds the callback in the action it is handed and ignores the data pointer.
    m_Actions.Run(call, &CDelayedCall::OnDone, this, true);
}

void CMapWindow::OnMarkerChosen(int levelNumber)
{
    CStartLevelWindow::OpenForLevel(*this, levelNumber);
}

void CMapWindow::OpenShop(int levelNumber)
{
    CShopWindow::Show(*this, levelNumber);
}

void CMapWindow::RefreshButtons()
{
    RefreshMoney();
    UpdateAwardsButtons();
    UpdateShopButtons();
}

void CMapWindow::RefreshMoney()
{
    CProfile* const profile = CurrentProfile();
    if (!profile)
        return;
    const std::pair<int32_t, int32_t> money{Stars(*profile), Tokens(*profile)};
    // An empty optional equals no pair, so the first call after Setup writes the labels. If either
    // amount differs, both are written: 5 stars and 2 tokens shown against 5 and 3 in the purse
    // renews the two.
    if (m_ShownMoney == money)
        return;
    m_ShownMoney = money;
    SetButtonLabel(FindDescendantAs<vx::gui::CButtonWidget>(*this, s_StarsButton), money.first);
    SetButtonLabel(FindDescendantAs<vx::gui::CButtonWidget>(*this, s_RouletteButton), money.second);
}

void CMapWindow::UpdateAwardsButtons()
{
    // Both variants are hidden first and one is shown at the end, so the two never stay visible
    // together. Disabling goes with hiding, so the variant not shown cannot be pressed.
    for (const vx::IdString* id : {&s_AwardsButton, &s_AwardsHighlighted})
        if (vx::gui::CWidget* button = GetWidget<vx::gui::CWidget>(*id))
            button->SetFlags(FlagHidden | FlagDisabled);
    // The highlighted look while some completed award still holds its prize for the awards window.
    bool prizeWaits = false;
    if (CProfile* const profile = CurrentProfile())
        for (const CAward& award : profile->GetAwards().GetAwards())
            prizeWaits = prizeWaits || (award.IsComplete() && !award.m_TokensCollected);
    if (vx::gui::CWidget* button =
            GetWidget<vx::gui::CWidget>(prizeWaits ? s_AwardsHighlighted : s_AwardsButton))
        button->ClearFlags(FlagHidden | FlagDisabled);
}

void CMapWindow::UpdateShopButtons()
{
    CProfile* const profile = CurrentProfile();
    const int next = NextLevel();
    VX_ASSERT_MSG(CMapView::IsLevelNumber(next), u"_num > 0 && _num <= LEVELS_COUNT");
    bool upgrade = false;
    // One unmet criterion is enough for the upgrade look. When all 60 counted levels are complete
    // next is 61, so the criteria of that position decide.
    if (profile && CMapView::IsLevelNumber(next))
        for (const CLevelInfo::SCriterion& criterion :
             CGameTypes::Instance().GetLevel(next).GetAccessibility())
            upgrade = upgrade || NeedsUpgrade(*profile, criterion);
    for (const vx::IdString* id : {&s_ShopButton, &s_ShopUpgradeButton})
        if (vx::gui::CWidget* button = GetWidget<vx::gui::CWidget>(*id))
            button->SetFlags(FlagHidden | FlagDisabled);
    if (vx::gui::CWidget* button = GetWidget<vx::gui::CWidget>(upgrade ? s_ShopUpgradeButton : s_ShopButton))
        button->ClearFlags(FlagHidden | FlagDisabled);
}

void CMapWindow::HideArrow()
{
    const vx::gui::CWidget* const arrow = FindDescendantAs<vx::gui::CWidget>(*this, s_Arrow);
    // Drag steps call this again and again; the test limits HideWidget to the first one that finds
    // the arrow visible.
    if (arrow && (arrow->m_Flags & FlagHidden) == 0)
        HideWidget(s_Arrow);
}

void CMapWindow::OnCheat(int kind, int32_t value)
{
    CProfile* const profile = CurrentProfile();
    if (!profile)
        return;
    switch (kind)
    {
    case CCheatEngine::CheatEverything:
        AddCheatMoney(*profile);
        RefreshButtons();
        break;
    case CCheatEngine::CheatCompleteAward:
        // The awards have no catalogue yet: no number names an award.
        VX_LOG(s_Log, vx::misc::LogWarning, "Map: award %d is not in the catalogue", value);
        break;
    case CCheatEngine::CheatToggleMarkers:
        m_MapView->ToggleNumbers();
        break;
    case CCheatEngine::CheatAddBonus:
        // The cheat's value is the bonus kind here, not an amount; the amount is fixed.
        if (!AddBonusUnits(*profile, value, s_CheatBonusUnits))
            VX_LOG(s_Log, vx::misc::LogWarning, "Map: the shop has no bonus of kind %d", value);
        RefreshButtons();
        break;
    case CCheatEngine::CheatFinishLevel:
    {
        if (!CMapView::IsLevelNumber(value))
            break;
        CLevelState record(value);
        record.m_Complete = true;
        record.m_Prize = 2;
        record.m_BestTime = CGameTypes::Instance().GetLevel(value).GetGoldTime();
        record.m_Tokens = 0;
        // The record, with the level's gold time as its best time, must be stored before the
        // refresh, because the markers are redrawn from the profile. No level window is opened for
        // this.
        profile->SetLevelInfo(value, record);
        m_MapView->RefreshAll();
        CGameEvents::Instance().GetMapEvents().LevelFinished.Raise(value);
        break;
    }
    default:
        break;
    }
}

} // namespace game
