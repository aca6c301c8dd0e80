/*
 * Joins a level's view to the HUD, the buttons and the dialogs over it. Open builds the window
 * once its packages are loaded; the constructor runs Setup and moves the HUD off screen, and
 * ShowHud later slides it back and starts the level. Mouse input is offered to the widgets before
 * the level view, while each frame updates the view before the widgets. The ways out look up their
 * parent or host before they mark the window detached, and saving happens on all of them except
 * after a win.
 */
#include "Game/UI/GameWindow.h"

#include "Awards/Awards.h"
#include "Awards/AwardsPlayer.h"
#include "Common/UI/LevelHost.h"
#include "Common/UI/LoadingDialog.h"
#include "Common/UI/Widget.h"
#include "Core/GameEvents.h"
#include "Core/UiEvents.h"
#include "Game/UI/GameMenuDialog.h"
#include "Game/SceneFit.h"
#include "Game/UI/AimDialog.h"
#include "Game/UI/EndLevelDialog.h"
#include "Game/UI/GoalsTable.h"
#include "Game/UI/LevelCheats.h"
#include "Game/UI/PlaneDialog.h"
#include "Game/UI/ShipmentDialog.h"
#include "Game/UI/StartLevelDialog.h"
#include "Game/levels/LevelInfo.h"
#include "Misc/CheatEngine.h"
#include "Misc/DecodeAheadScope.h"
#include "Misc/GameTexts.h"
#include "Tutorial/TutorialWidget.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "qe/actions/MoveAction.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/LayoutBox.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"
#include "vx/sound/BaseAudioManager.h"

#include <string>
#include <string_view>
#include <utility>

namespace game
{
namespace
{

constexpr char s_Log[] = "game";
constexpr std::string_view s_Sync = "sync";
constexpr uint32_t s_HudSlideTime = 600; // ms

const vx::IdString s_MenuButton("menu_button");
const vx::IdString s_MoneyPanel("money_panel");
const vx::IdString s_AimButton("aim_button");
const vx::IdString s_AimContainer("aim_container");
const vx::IdString s_BonusesButton("bonuses_button");
const vx::IdString s_GoldIcon("time_gold_icon");
const vx::IdString s_GoldLabel("gold_time_label");
const vx::IdString s_SilverIcon("time_silver_icon");
const vx::IdString s_SilverLabel("silver_time_label");
const vx::IdString s_BronzeIcon("time_bronze_icon");
const vx::IdString s_PrizeClip("prize_clip");
const vx::IdString s_Bonuses("bonuses");
const vx::IdString s_PetContainer("pet_container");
const vx::IdString s_FlyBalanceLabel("fly_balance_label");
const vx::IdString s_MainContainer("main_container");
const vx::IdString s_SoundGroup("sound");

// Where a HUD widget waits off screen, as a multiple of its own size.
struct SHudSlide
{
    // A reference, so the id has to outlive the table; the constants above do.
    const vx::IdString& m_Id;
    float m_X;
    float m_Y;
};
const SHudSlide s_HudSlides[] = {
    {s_BonusesButton, -1.0f, 0.0f}, {s_AimButton, 1.0f, 0.0f},   {s_AimContainer, 1.0f, 0.0f},
    {s_MenuButton, 0.0f, -1.0f},    {s_MoneyPanel, 0.0f, -1.0f},
};

// A menu button of 120 by 80 with the factors 0 and -1 gives the offset (0, -80). HideHud adds
// this offset and ShowHud takes it away again.
vx::core::CVector2 SlideOffset(const SHudSlide& slide, const vx::gui::CBaseWidget& widget)
{
    return {slide.m_X * widget.GetSize().X, slide.m_Y * widget.GetSize().Y};
}

} // namespace

const vx::IdString CGameWindow::LayoutId("main_game_window");

// An entry here and the one at the same index in m_BuyButtons are the same button. The price feeds
// the button's label and its enabled state; the method is called without it, so a change here does
// not reach the purchase itself.
const std::array<CGameWindow::SBuyButton, 6> CGameWindow::BuyButtons = {{
    {"buy_chicken_button", 100, &CLevelView::BuyChicken},
    {"buy_pig_button", 1000, &CLevelView::BuyPig},
    {"buy_parrot_button", 10000, &CLevelView::BuyParrot},
    {"buy_monkey_button", 50000, &CLevelView::BuyMonkey},
    {"buy_dog_button", 2600, &CLevelView::BuyDog},
    {"buy_cat_button", 2500, &CLevelView::BuyCat},
}};

CGameWindow* CGameWindow::s_Instance = nullptr;

void CGameWindow::Open(const CLevelInfo& level, vx::gui::CWindow& parent)
{
    const vx::misc::CPtr<CLoadingDialog> loading = new CLoadingDialog();
    // Held by the callback, so the opener stays alive until the loading has ended.
    vx::misc::CPtr<vx::gui::CWindow> opener(&parent);
    // The level is captured by reference, so its definition has to stay alive through the loading.
    loading->m_OnLoaded = [&level, opener](const std::shared_ptr<vx::res::CPackagePrefetchCtx>& packages)
    {
        vx::misc::CPtr<vx::gui::CWindow> window;
        {
            // The level's scene loads all its pictures as it opens: they decode side by side on the pool and
            // upload as they are first drawn.
            const CDecodeAheadScope decodeAhead;
            window = new CGameWindow(level, packages);
        }
        // The window is shown only after the block above has closed the decoding scope.
        opener->ShowModal(window);
    };
    loading->AddPackage(PackageId).ShowModalOver(parent);
}

CGameWindow::CGameWindow(const CLevelInfo& level, std::shared_ptr<vx::res::CPackagePrefetchCtx> packages)
    : m_Packages(std::move(packages)), m_LevelView(*this, level)
{
    s_Instance = this;
    // The shop's items are prepared before Setup, which sets up the bonus panel.
    if (CProfile* profile = CProfileManager::Instance().GetCurrentProfile())
        profile->GetShop().PrepareItemsForLevel();
    Setup();
    // This has to follow Setup: the offsets are multiples of the widgets' sizes, which are known
    // only once the layout is loaded and arranged.
    HideHud();
    // The level's cheats: the engine keeps the handler only while debugging is on.
    CCheatEngine::Instance().SetHandler(CLevelCheats::Scope, [this](CCheatEngine::Cheat kind, int32_t value)
                                        { CLevelCheats(m_LevelView).OnCheat(kind, value); });
}

CGameWindow::~CGameWindow()
{
    if (g_AudioManager)
        g_AudioManager->StopGroup(s_SoundGroup, 0.0f);
    // The handlers subscribed in Setup capture this, so none may be left behind.
    CGameEvents::Instance().UnsubscribeAll(this);
    // A newer window may have entered itself by now; a window clears only its own entry.
    if (s_Instance == this)
        s_Instance = nullptr;
    CCheatEngine::Instance().RemoveHandler(CLevelCheats::Scope);
    // The windows over the level close after this body, and the hints they feed must not reach its view.
    if (CTutorialWidget* tutorial = CTutorialWidget::OverlayOf(*this))
        tutorial->SetViewConvert(nullptr);
}

void CGameWindow::Setup()
{
    CGameEvents& events = CGameEvents::Instance();
    // Setup also runs on a reload. Dropping the old subscriptions first keeps one per event and
    // lets no hint event reach the window while its layout is being replaced.
    events.UnsubscribeAll(this);
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(LayoutId, this))
        VX_LOG(s_Log, vx::misc::LogError, "The level window's layout '%s' is missing", LayoutId.CStr());
    CWindow::Setup();

    // The pointers belong to the layout just loaded, so each Setup fetches them again. A missing
    // button stays null, and false records the buttons as enabled until OnUpdate finds one too
    // dear.
    for (size_t i = 0; i < BuyButtons.size(); ++i)
        m_BuyButtons[i] = {GetWidget<vx::gui::CButtonWidget>(vx::IdString(BuyButtons[i].m_Id)), false};
    for (const vx::IdString* clipped : {&s_Bonuses, &s_PetContainer})
    {
        if (vx::gui::CWidget* widget = GetWidget<vx::gui::CWidget>(*clipped))
            widget->SetFlags(FlagClip);
    }
    HideWidget(s_FlyBalanceLabel);

    if (ISceneFit* fit = m_LevelView.GetSceneFit())
        fit->Fit();
    vx::gui::CWidget* container = GetWidget<vx::gui::CWidget>(s_MainContainer);
    VX_ASSERT_MSG(container, u"container");
    if (container)
    {
        // The minimum is widened along with the widget itself, so that the arranging below has no
        // reason to make the container narrower than the window.
        if (const LayoutBoxPtr box = container->GetLayoutBox())
            box->m_MinSize.X = GetSize().X;
        container->SetSize(GetSize().X, container->GetSize().Y);
    }
    ArrangeWholeBox(*this);
    m_BonusPanel.Setup();

    for (size_t i = 0; i < BuyButtons.size(); ++i)
    {
        vx::gui::CButtonWidget* button = m_BuyButtons[i].m_Button;
        if (button && button->GetLabel())
            button->GetLabel()->SetText(vx::misc::Utf8ToWide(std::to_string(BuyButtons[i].m_Price)));
    }

    // Hints point at the farm's objects through the level view; the reload's fresh overlay shows no hint.
    if (CTutorialWidget* tutorial = CTutorialWidget::OverlayOf(*this))
        tutorial->SetViewConvert(&m_LevelView);
    // The events tell only of later changes. This first call brings the pause in line with the
    // fresh overlay, and so ends one that a hint held before a reload.
    OnTutorialHint();
    events.TutorialHintShown.Subscribe(this, [this] { OnTutorialHint(); });
    events.TutorialHintHidden.Subscribe(this, [this] { OnTutorialHint(); });
}

void CGameWindow::HideHud()
{
    for (const SHudSlide& slide : s_HudSlides)
    {
        vx::gui::CWidget* widget = GetWidget<vx::gui::CWidget>(slide.m_Id);
        VX_ASSERT_MSG(widget, u"widget");
        if (!widget)
            continue;
        // The offset is added to the present position, so each hiding needs one ShowHud: hiding
        // twice would move a widget two steps, and ShowHud would bring it back by one.
        const vx::core::CVector2 offset = SlideOffset(slide, *widget);
        widget->SetPosition(widget->GetPosition().X + offset.X, widget->GetPosition().Y + offset.Y);
        widget->SetFlags(FlagHidden);
    }
    for (const vx::IdString* icon : {&s_GoldIcon, &s_SilverIcon, &s_BronzeIcon})
    {
        vx::gui::CWidget* widget = GetWidget<vx::gui::CWidget>(*icon);
        VX_ASSERT_MSG(widget, u"widget");
        if (widget)
            widget->SetFlags(FlagHidden);
    }
}

void CGameWindow::ShowHud()
{
    // Silver is hidden and gold shown, as the gold time is the first to run. The 0 is not used
    // when hiding.
    ShowSilverTime(false, 0);
    ShowGoldTime(true, m_LevelView.GetLevelInfo().GetGoldTime());
    for (const vx::IdString* id : {&s_MenuButton, &s_AimButton})
    {
        if (vx::gui::CButtonWidget* button = GetWidget<vx::gui::CButtonWidget>(*id))
            button->SetDisabled(false);
    }
    for (const SHudSlide& slide : s_HudSlides)
    {
        vx::gui::CWidget* widget = GetWidget<vx::gui::CWidget>(slide.m_Id);
        if (!widget)
            continue;
        widget->ClearFlags(FlagHidden);
        const vx::core::CVector2 offset = SlideOffset(slide, *widget);
        // The way back relies on the size being the same as in HideHud. An aim button 100 wide at
        // x = 900 waits at 1000, and its home is 1000 - 100 = 900.
        const vx::core::CVector2 home{widget->GetPosition().X - offset.X, widget->GetPosition().Y - offset.Y};
        m_LevelView.RunAction(new qe::actions::CMoveAction(*widget, home, s_HudSlideTime));
    }
    m_LevelView.Start();
    m_LevelView.StartIntro();
}

void CGameWindow::Open()
{
    CWindow::Open();
    m_LevelView.Activate();
}

void CGameWindow::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    // Handled ahead of the press test and not given to the base, since this event goes on to the
    // parent window by itself.
    if (name == s_Sync)
    {
        // What the player owns changed: every window that shows it refreshes, up to the root.
        m_BonusPanel.UpdateAllButtons();
        if (vx::gui::CWindow* parent = GetParentWindow())
            parent->OnEvent(name, sender);
        return;
    }
    if (name != vx::gui::CPushBehaviour::EventPressed || !sender)
    {
        CWindow::OnEvent(name, sender);
        return;
    }
    const vx::core::CSettingsKey id = sender->GetId();
    // The menu stands above the test of IsStarted, so it opens even before the level has started.
    if (id.Equals(s_MenuButton))
        OpenGameMenu();
    // Until the level has started, the bonus, buy and aim buttons do nothing. The bonus panel is
    // asked first, and a press it takes goes no further.
    if (!m_LevelView.IsStarted() || m_BonusPanel.OnCommand(name, sender))
        return;
    for (const SBuyButton& buy : BuyButtons)
    {
        if (id.Equals(vx::IdString(buy.m_Id)))
        {
            (m_LevelView.*buy.m_Buy)();
            return;
        }
    }
    if (id.Equals(s_AimButton))
        m_LevelView.ShowGoals();
}

void CGameWindow::OpenGameMenu()
{
    CGameMenuDialog::Show();
}

void CGameWindow::Dismiss()
{
    // The level is not closed from here; the player leaves it through the menu.
    OpenGameMenu();
}

void CGameWindow::NotifyOpened(CWindow* child, const std::u16string& message)
{
    CWindow::NotifyOpened(child, message);
    // The goals are looked at after the base has dealt with the child, so a level whose goals are
    // all done is won at this point.
    if (m_LevelView.GetGoals().AllDone())
        m_LevelView.WinLevel();
}

void CGameWindow::OnLeaveParent()
{
    CWindow::OnLeaveParent();
    // SaveAndDetach deactivates the view as well, so the view may be told twice on the way out.
    m_LevelView.Deactivate();
}

bool CGameWindow::OnMouseMove(const Point& point, uint32_t modifiers, bool listener)
{
    // The level view gets the move only when no widget took it and the call is not a listener's.
    // The answer is true in all cases.
    if (!CWindow::OnMouseMove(point, modifiers, listener) && !listener)
        m_LevelView.OnMouseMove(static_cast<float>(point.m_X), static_cast<float>(point.m_Y));
    return true;
}

bool CGameWindow::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    if (CWindow::OnMouseDown(point, button, modifiers, listener))
        return true;
    // A press that no widget took reaches the level view only for button 0 and outside listener
    // calls; the rest is reported as not handled.
    if (button != 0 || listener)
        return false;
    return m_LevelView.OnMouseDown({}, static_cast<float>(point.m_X), static_cast<float>(point.m_Y));
}

void CGameWindow::Render(vx::graphics::CRenderer& renderer)
{
    // Drawn before the base, so that the widgets come out on top.
    if (ISceneFit* fit = m_LevelView.GetSceneFit())
        fit->Render(renderer);
    CWindow::Render(renderer);
}

void CGameWindow::OnUpdate()
{
    // The view goes first, so the bonus panel and the buy buttons below work with this frame's
    // coins.
    m_LevelView.Update();
    CWindow::OnUpdate();
    m_BonusPanel.OnUpdate();
    // Completed awards pop up one after another while nothing is open over the level.
    if (CAwards* awards = CurrentAwards(); awards && !awards->GetWaiting().empty() && !GetModal())
        awards->ShowPendingMessage(this);
    const int coins = m_LevelView.GetCoinsCount();
    for (size_t i = 0; i < BuyButtons.size(); ++i)
    {
        SBuyButtonState& state = m_BuyButtons[i];
        // A price equal to the coins can be paid: with 2500 coins the cat button is enabled and
        // the dog button, at 2600, is not.
        const bool disabled = BuyButtons[i].m_Price > coins;
        // SetDisabled is called only when the state changes, not on each frame.
        if (!state.m_Button || disabled == state.m_Disabled)
            continue;
        state.m_Disabled = disabled;
        state.m_Button->SetDisabled(disabled);
    }
}

void CGameWindow::OnTutorialHint()
{
    const CTutorialWidget* tutorial = CTutorialWidget::OverlayOf(*this);
    const bool hold = tutorial && tutorial->ShowsCatchingStep();
    // Only a change touches the pause. Otherwise a hint that holds nothing would call
    // SetPaused(false) and lift a pause set elsewhere, such as the end-level dialog's.
    if (hold == m_HintPause)
        return;
    m_HintPause = hold;
    m_LevelView.SetPaused(hold);
}

ILevelHost* CGameWindow::GetHost() const
{
    // The cast goes from the window class across to the interface, and gives null when there is no
    // parent or the parent is no host.
    ILevelHost* host = dynamic_cast<ILevelHost*>(GetParentWindow());
    VX_ASSERT_MSG(host, u"dynamic_cast<ILevelHost*>(GetParentWindow())");
    return host;
}

void CGameWindow::LeaveAfterWin()
{
    // Closing the modal window and detaching can release the last holder of this window, while the
    // level view is still read and the event still raised below.
    const vx::misc::CPtr<CGameWindow> hold(this);
    ILevelHost* host = GetHost();
    if (GetModal())
        CloseModal();
    SetFlags(FlagDetached);
    if (host)
        host->OnLevelFinished(m_LevelView.GetLevelInfo().GetName());
    // Raised last, when the host already knows of the finished level; the hold above keeps the
    // pointer it passes valid.
    CGameEvents::Instance().GetUiEvents().GameWindowClosing.Raise(this);
}

void CGameWindow::SaveAndDetach()
{
    // The level is saved while its view is still active.
    m_LevelView.Save();
    m_LevelView.Deactivate();
    SetFlags(FlagDetached);
}

void CGameWindow::LeaveToMap()
{
    // The window beneath is shown and enabled again before this one goes.
    if (vx::gui::CWindow* parent = GetParentWindow())
        parent->ClearFlags(FlagHidden | FlagDisabled);
    SaveAndDetach();
}

void CGameWindow::LeaveToMainMenu()
{
    const vx::misc::CPtr<CGameWindow> hold(this);
    // Taken before LeaveToMap detaches the window, because it is found through the parent.
    ILevelHost* host = GetHost();
    LeaveToMap();
    if (host)
        host->CloseToMainMenu();
}

void CGameWindow::Restart()
{
    // The number is copied now, as it is needed again after the window has been detached.
    const int level = m_LevelView.GetLevelInfo().GetName();
    if (ILevelHost* host = GetHost())
        host->RequestRestart(level);
    SaveAndDetach();
    // The file is deleted after SaveAndDetach, which writes the level once more. In the other
    // order the fresh save would stay, and the level would not begin anew.
    if (CProfile* profile = CProfileManager::Instance().GetCurrentProfile())
        profile->DeleteLevelFile(level);
}

void CGameWindow::ShowTimeIcon(const vx::IdString& icon, const vx::IdString& label, bool show, int seconds)
{
    vx::gui::CWidget* iconWidget = GetWidget<vx::gui::CWidget>(icon);
    vx::gui::CLabelWidget* labelWidget = GetWidget<vx::gui::CLabelWidget>(label);
    VX_ASSERT_MSG(iconWidget, u"widget");
    VX_ASSERT_MSG(labelWidget, u"label");
    // Both widgets are needed: if one is missing, the other is left as it is.
    if (!iconWidget || !labelWidget)
        return;
    if (!show)
    {
        iconWidget->SetFlags(FlagHidden);
        labelWidget->SetFlags(FlagHidden);
        return;
    }
    labelWidget->SetText(FormatTime(seconds));
    iconWidget->ClearFlags(FlagHidden);
    labelWidget->ClearFlags(FlagHidden);
}

void CGameWindow::RestartPrizeClip(const vx::IdString& icon)
{
    vx::gui::CWidget* iconWidget = GetWidget<vx::gui::CWidget>(icon);
    VX_ASSERT_MSG(iconWidget, u"widget");
    if (!iconWidget)
        return;
    // Silver and bronze use the same clip id, so the search stays inside the given icon.
    vx::gui::CClipWidget* prize = FindDescendantAs<vx::gui::CClipWidget>(*iconWidget, s_PrizeClip);
    VX_ASSERT_MSG(prize, u"prize");
    if (prize)
        prize->Restart();
}

void CGameWindow::ShowGoldTime(bool show, int seconds)
{
    ShowTimeIcon(s_GoldIcon, s_GoldLabel, show, seconds);
}

void CGameWindow::ShowSilverTime(bool show, int seconds)
{
    // The clip restarts only when the icon is about to show; hiding leaves it alone.
    if (show)
        RestartPrizeClip(s_SilverIcon);
    ShowTimeIcon(s_SilverIcon, s_SilverLabel, show, seconds);
}

void CGameWindow::ShowBronzeTime()
{
    // Bronze has no time label, so it is shown directly: ShowTimeIcon would return early without
    // one.
    RestartPrizeClip(s_BronzeIcon);
    ShowWidget(s_BronzeIcon);
}

void CGameWindow::FillGoalsTable(const CLevelGoals& goals)
{
    // The table object lives for this one call, so nothing it holds itself is there for a later
    // update.
    CGoalsTable(*this).Fill(goals, m_LevelView.GetLevelInfo().GetName());
}

void CGameWindow::UpdateGoalsTable()
{
    CGoalsTable(*this).Update();
}

void CGameWindow::StartSavedLevel()
{
    // A saved level needs no start dialog; bringing the HUD in also starts the level view.
    ShowHud();
}

void CGameWindow::OpenStartLevelDialog()
{
    CStartLevelDialog::Show(*this);
}

void CGameWindow::OpenEndLevelDialog()
{
    CEndLevelDialog::Show(*this);
}

void CGameWindow::OpenGoalsDialog(int /*levelNumber*/, const CLevelGoals& goals)
{
    // The title comes from the level's definition, as the number does.
    CAimDialog::Show(*this, m_LevelView.GetLevelInfo(), goals);
}

void CGameWindow::ShowShipmentDialog(CDepot& depot, CCar& truck)
{
    CShipmentDialog::Show(depot, truck, *this);
}

void CGameWindow::ShowPlaneDialog(CAirplane& airplane)
{
    CPlaneDialog::Show(airplane, *this);
}

} // namespace game
