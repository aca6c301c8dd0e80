#pragma once

#include "Common/UI/LevelHost.h"
#include "Common/UI/LevelStarter.h"
#include "Common/UI/Window.h"
#include "map/MapView.h"

#include "qe/actions/ActionList.h"
#include "vx/core/Vector2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace vx::gui
{
class CWindow;
}

namespace vx::res
{
class CPackagePrefetchCtx;
}

namespace game
{

// The screen between the levels: the layout "bigmap_window" over the world map, the menu's modal child for as
// long as the player plays. Its markers open the start-level window of their level, its buttons the shop and
// the roulette; it shows the player's stars and tokens, offers to continue an unfinished level and leaves to
// the main menu. Levels are played in the level window opened over it; when one ends the map refreshes. It
// holds the developer cheats of the scope "map". A level left for the map with its file saved is offered
// again.
class CMapWindow final : public CWindow, public ILevelHost, public ILevelStarter, public IMapHost
{
public:
    static constexpr const char* LayoutId = "bigmap_window";
    static constexpr const char* CheatScope = "map";
    static constexpr int ContinueString = 1000;
    static constexpr int LeaveString = 2;
    static constexpr int CountedLevels = 60; // the next level counts the completed ones among these

    // The packages "common" and "map" load behind the loading dialog over the menu; then the map becomes the
    // menu's modal child.
    static void LoadAndOpen(vx::gui::CWindow& menu);

    // The map and the layout; packages keeps what the map needs loaded.
    explicit CMapWindow(std::shared_ptr<vx::res::CPackagePrefetchCtx> packages = nullptr);
    // The cheats leave, the hub forgets the window, the map goes before the packages.
    ~CMapWindow() override;

    // The layout, the map panned to its lower end, the cheats, the container's width and the buttons. It runs
    // again on the developer's reload.
    void Setup() override;
    // The continue dialog.
    void Open() override;
    // The leave dialog (string 2); its Yes closes the map.
    void Dismiss() override;
    // The buttons' presses, "continue_game" and "sync"; a press completes a shown dialogue.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // The map acts on what none of the window's widgets took.
    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnMouseWheel(const Point& point, int notches, uint32_t modifiers, bool listener) override;
    bool OnTap(const Point& point, bool listener) override;
    bool OnDrag(const Point& point, float speed, int state, bool listener) override;
    // The map, then the widgets.
    void Render(vx::graphics::CRenderer& renderer) override;
    // The window, the map and its level, the stars, the delayed calls, then a restart or a continue asked.
    void OnUpdate() override;

    // Level n (position 1 to 90) is chosen, becomes the profile's last level and its window opens over the
    // map. Outside 1 to 90 nothing starts.
    void StartLevel(int levelNumber);
    // The position of the first definition whose Name is name; 0 when none.
    static int PositionOfName(int name);
    // The completed levels among 1 to 60 of the current profile, plus one.
    static int NextLevel();

    // The markers, labels and buttons anew, then LevelFinished.
    void OnLevelFinished(int levelName) override;
    // The level of that Name starts afresh at the next update.
    void RequestRestart(int levelName) override;
    // The menu shows again and the map closes.
    void CloseToMainMenu() override;
    // The start-level window's "play".
    void StartLevelLater(int levelNumber, uint32_t delayMs) override;

    CWindow& GetMapWindow() override { return *this; }
    // A delay on the window's time group in its own action list; the callback runs once at its end.
    void RunDelayed(uint32_t delayMs, std::function<void()> callback) override;
    void OnMarkerChosen(int levelNumber) override;

    // The stars and tokens labels, the awards buttons and the shop buttons.
    void RefreshButtons();
    void HideArrow();
    // The shop for that level over the map.
    void OpenShop(int levelNumber);

    CMapView& GetMapView() { return *m_MapView; }
    bool IsContinuePending() const { return m_Continue; }

private:
    // The continue dialog (string 1000) when the profile's last level has a saved file.
    void OfferContinue();
    // The cheats of the scope "map".
    void OnCheat(int kind, int32_t value);
    void UpdateAwardsButtons();
    void UpdateShopButtons();
    // The stars and tokens labels, set only when the purse differs from what they show.
    void RefreshMoney();
    // A shown dialogue bubble is completed and hidden.
    void CompleteDialogue();
    // The hint shown follows the map's places after the view has moved.
    void ArrangeTutorial();

    std::shared_ptr<vx::res::CPackagePrefetchCtx> m_Packages;
    std::unique_ptr<CMapView> m_MapView;
    qe::actions::CActionList m_Actions;
    vx::core::CVector2 m_DragStart;
    bool m_DragMoved = false;
    bool m_DragActive = false;
    bool m_PressTaken = true;
    int m_RestartName = 0; // 0: no restart asked
    bool m_Continue = false;
    bool m_OfferContinue = false; // a level window has closed: the dialog at the next update
    std::optional<std::pair<int32_t, int32_t>> m_ShownMoney; // stars and tokens on the labels; none: not set
};

} // namespace game
