#pragma once

#include "Common/UI/Window.h"
#include "Game/LevelView.h"
#include "Game/LevelWindow.h"
#include "Game/UI/BonusPanel.h"

#include "vx/misc/String.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace vx::gui
{
class CButtonWidget;
class CWidget;
} // namespace vx::gui

namespace vx::res
{
class CPackagePrefetchCtx;
}

namespace game
{

class CLevelInfo;
class ILevelHost;

// The window on which one farm level is played: the level scene fitted to the screen under the layout
// "main_game_window" and its head-up display (the menu button with the level clock, the money panel, the
// medal icons, the goals, the animals' buy buttons). It holds the running level, advances it once a frame
// and hands it the presses and moves no widget took. The HUD waits off screen until the start-level dialog
// (or a saved level) slides it in; until the level's opening drop has ended only the menu button acts.
// Escape opens the in-game menu. The window leaves through one of its ways out, which tell the window that
// showed it (its ILevelHost parent) how the level ended.
class CGameWindow final : public CWindow, public ILevelWindow
{
public:
    static const vx::IdString LayoutId;
    // Loaded while the window lives.
    static constexpr const char* PackageId = "game";

    // One animal's buy button: its price, shown on it and enabling it, and the level's purchase.
    struct SBuyButton
    {
        const char* m_Id;
        int m_Price;
        void (CLevelView::*m_Buy)();
    };
    // In the order chicken, pig, parrot, monkey, dog, cat.
    static const std::array<SBuyButton, 6> BuyButtons;

    // The package "game" loads behind the loading dialog over the parent; then the level's window becomes
    // the parent's modal window. The level definition outlives the window.
    static void Open(const CLevelInfo& level, vx::gui::CWindow& parent);
    // The level window most recently made while it lives; null otherwise.
    static CGameWindow* Instance() { return s_Instance; }

    // Builds the level of the definition, prepares the shop's items, runs Setup and hides the HUD;
    // packages keeps what the level needs loaded.
    CGameWindow(const CLevelInfo& level, std::shared_ptr<vx::res::CPackagePrefetchCtx> packages);
    // Stops the level's sounds and leaves the hub before the level goes.
    ~CGameWindow() override;

    // The layout, the game window's overlays, the scene fitted to the screen, the buy buttons' prices and
    // the tutorial's events. It runs again on the developer's reload and finds its widgets anew.
    void Setup() override;
    // The window opens, then the level becomes the running one.
    void Open() override;
    // The command table: "menu_button" always; the other buttons, the bonus panel's among them, once the
    // level has started. "sync" refreshes the panel and goes on to the parent window.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // Escape opens the in-game menu; the window stays.
    void Dismiss() override;
    // A child window closed: with every goal done the level is won.
    void NotifyOpened(CWindow* child, const std::u16string& message) override;
    // The level's actions end with the window.
    void OnLeaveParent() override;
    // The widgets first; what none of them took goes to the level: every move, and presses of the first
    // button.
    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    // The level scene through its fit, then the widgets.
    void Render(vx::graphics::CRenderer& renderer) override;
    // The level's step, the window, its own actions, the bonus panel's delay, then the buy buttons' states.
    void OnUpdate() override;

    // The bonus panel: an activation of the bonus type, and one button's count.
    void ApplyBonus(int type) { m_BonusPanel.ApplyBonus(type); }
    void UpdateBonusButton(int type) { m_BonusPanel.UpdateBonusButton(type); }
    CBonusPanel& GetBonusPanel() { return m_BonusPanel; }

    // Slides the HUD in and starts the level with its opening drop.
    void ShowHud();

    // The ways out. After a win: the window goes and its host learns the level was finished.
    void LeaveAfterWin();
    // The level is saved, then its file removed; the host starts it again afresh.
    void Restart();
    // The level is saved and the window goes; the host shows itself again.
    void LeaveToMap();
    // As LeaveToMap, then the host returns to the main menu.
    void LeaveToMainMenu();

    CLevelView& GetLevelView() { return m_LevelView; }

    // What the level asks of its window.
    CWindow& GetWindow() override { return *this; }
    void ShowGoldTime(bool show, int seconds) override;
    void ShowSilverTime(bool show, int seconds) override;
    void ShowBronzeTime() override;
    void FillGoalsTable(const CLevelGoals& goals) override;
    void UpdateGoalsTable() override;
    void StartSavedLevel() override;
    void OpenStartLevelDialog() override;
    void OpenEndLevelDialog() override;
    void OpenGoalsDialog(int levelNumber, const CLevelGoals& goals) override;
    void ShowShipmentDialog(CDepot& depot, CCar& truck) override;
    void ShowPlaneDialog(CAirplane& airplane) override;

private:
    struct SBuyButtonState
    {
        vx::gui::CButtonWidget* m_Button = nullptr; // the layout holds it
        bool m_Disabled = false;
    };

    // The in-game menu over the level.
    void OpenGameMenu();
    // The HUD off screen: the start state until ShowHud.
    void HideHud();
    // The icon and its label shown with the time, or both hidden.
    void ShowTimeIcon(const vx::IdString& icon, const vx::IdString& label, bool show, int seconds);
    // The icon's "prize_clip" from its start, then the icon shown.
    void RestartPrizeClip(const vx::IdString& icon);
    // Any window's hint came or went: the level stands still exactly while this window's own overlay shows
    // a step that catches the clicks.
    void OnTutorialHint();
    // The window that shows this one, as told how the level ends; null, after the assertion, otherwise.
    ILevelHost* GetHost() const;
    // The level saved and no longer the running one, the window marked to go.
    void SaveAndDetach();

    static CGameWindow* s_Instance;

    std::shared_ptr<vx::res::CPackagePrefetchCtx> m_Packages;
    CLevelView m_LevelView;
    bool m_HintPause = false; // the level is paused for this window's hint
    std::array<SBuyButtonState, 6> m_BuyButtons{};
    CBonusPanel m_BonusPanel{*this, m_LevelView};
};

} // namespace game
