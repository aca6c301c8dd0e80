#pragma once

#include "DebugOverlay.h"
#include "DisplayMode.h"
#include "Game/ShopLookups.h"
#include "Game/levels/LevelTable.h"

#include "vx/app/Application.h"

#include <memory>

namespace qe
{
class CQuestDataFactory;
}

namespace vx::gui
{
class CBaseWidget;
}

namespace vx::res
{
class CPackagePrefetchCtx;
}

namespace game
{

// The game's application: the engine's application with the game's shell, packages, configuration, level
// table, virtual screen, profiles, debug overlay and first window.
class CGameApplication final : public vx::app::CApplication
{
public:
    // Without a shell, Init makes the standalone one.
    explicit CGameApplication(std::unique_ptr<vx::app::CSystemIntegration> shell = nullptr);
    ~CGameApplication() override;

    // False only when the engine's part fails.
    bool Init() override;
    // Saves the game settings, lets the packages go, then shuts the engine down.
    void Shutdown() override;
    // The root widget, then the debug overlay while debugging.
    void Render(vx::graphics::CRenderer& renderer) override;
    // A change of display the engine made itself reaches the profiles' full-screen flag.
    void OnVideoModeChanged(bool fullscreen, bool is32BitColor, int width, int height) override;

    // Level n (1 to CLevelTable::Count) of the running application.
    static CLevelInfo& GetLevel(int n);
    CLevelTable& GetLevels() { return m_Levels; }

    // The profiles' full-screen flag follows; a change raises FullscreenChanged.
    void SetFullscreen(bool fullscreen);
    const CDebugOverlay& GetDebugOverlay() const { return m_Overlay; }

private:
    void LoadPackages();
    // The pictures the root window shows are decoded on the worker pool while the start-up goes on, so
    // that its first frame only uploads them.
    void DecodePicturesAhead(vx::gui::CBaseWidget& root);
    // The level sources and the level table of the file resource "levels".
    void LoadLevels();
    // "config", "tutorial" and "dialogues" join the application settings.
    void MergeConfiguration();
    void AddGestureRecognizers();
    // The saved profiles, a first profile when there is none, the current one with its settings applied,
    // and the display mode they ask for, whose virtual screen is set at once; the window is made later.
    SDisplayMode LoadProfiles(int workWidth, int workHeight);

    std::unique_ptr<vx::app::CSystemIntegration> m_Shell;
    std::shared_ptr<vx::res::CPackagePrefetchCtx> m_MainPackagesPrefetch;
    std::unique_ptr<qe::CQuestDataFactory> m_QuestData;
    CLevelTable m_Levels;
    // Before the profiles load: the house items take their pictures from the game types.
    CShopLookups m_ShopLookups;
    CDebugOverlay m_Overlay;
};

} // namespace game

// The running game application; null outside its lifetime.
extern game::CGameApplication* g_GameApplication;
