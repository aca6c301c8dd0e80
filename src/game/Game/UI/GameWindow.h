#pragma once

#include "Common/UI/Window.h"
#include "Game/LevelView.h"
#include "Game/LevelWindow.h"
#include "Game/UI/BonusPanel.h"

#include "vx/misc/String.h"

#include <memory>
#include <string_view>

namespace vx::res
{
class CPackagePrefetchCtx;
}

namespace game
{

class CLevelInfo;

// The window on which one farm level is played: the level scene fitted to the screen under the layout
// "main_game_window", whose "menu_button" shows the level clock and "balance_label" the money. It holds the
// running level, advances it once a frame and hands it the presses and moves no widget took; Escape saves
// the level and closes the window. The level's dialogs are still to come: the start-level dialog starts the
// level at once, the others only log their call. Widgets are found by name at each use, so the developer's
// reload of the layout leaves nothing dangling.
class CGameWindow final : public CWindow, public ILevelWindow
{
public:
    static const vx::IdString LayoutId;
    // Loaded while the window lives.
    static constexpr const char* PackageId = "game";

    // The package "game" loads behind the loading dialog over the parent; then the level's window becomes
    // the parent's modal window. The level definition outlives the window.
    static void Open(const CLevelInfo& level, vx::gui::CWindow& parent);

    // Builds the level of the definition and loads the layout; packages keeps what the level needs loaded.
    CGameWindow(const CLevelInfo& level, std::shared_ptr<vx::res::CPackagePrefetchCtx> packages);
    ~CGameWindow() override;

    // The layout, the game window's overlays, and the scene fitted to the screen.
    void Setup() override;
    // The window opens, then the level becomes the running one.
    void Open() override;
    // Escape: the level is saved and the window closes.
    void Dismiss() override;
    // The level's actions end with the window.
    void OnLeaveParent() override;
    // The widgets first; what none of them took goes to the level: every move, and presses of the first
    // button.
    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    // The level scene through its fit, then the widgets.
    void Render(vx::graphics::CRenderer& renderer) override;
    // The window, the bonus panel's actions, then one step of the level.
    void OnUpdate() override;
    // The bonus panel's commands; "sync" refreshes the panel and goes on to the parent window.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;

    // The bonus panel: an activation of the bonus type, and one button's count.
    void ApplyBonus(int type) { m_BonusPanel.ApplyBonus(type); }
    void UpdateBonusButton(int type) { m_BonusPanel.UpdateBonusButton(type); }
    CBonusPanel& GetBonusPanel() { return m_BonusPanel; }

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
    std::shared_ptr<vx::res::CPackagePrefetchCtx> m_Packages;
    CLevelView m_LevelView;
    CBonusPanel m_BonusPanel{*this, m_LevelView};
};

} // namespace game
