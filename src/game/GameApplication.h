#pragma once

#include "vx/app/Application.h"
#include "vx/core/Vector2.h"

#include <memory>

namespace vx::app
{
class CStandaloneApplicationWindows;
}

namespace vx::core
{
class CTimeGroup;
}

namespace game
{

// The game's application: the engine's application with the game's shell, virtual screen, frame rate
// and first window.
class CGameApplication final : public vx::app::CApplication
{
public:
    CGameApplication();
    ~CGameApplication() override;

    bool Init() override;
    // Saves the game settings, then shuts the engine down.
    void Shutdown() override;

    // The size the game's full-screen windows are designed for, whatever the virtual screen; known before
    // any application exists.
    static constexpr int DesignWidth = 2732;
    static constexpr int DesignHeight = 1536;
    static vx::core::CVector2 GetDesignSize() { return {DesignWidth, DesignHeight}; }
    // The GUI templates come with the packages Init loads: there is nothing more to load.
    static void LoadGuiResources() {}

private:
    // The virtual screen and the video mode for a desktop work area of the size: full screen at the desktop
    // size, or a window as high as the design whose width follows the work area's aspect.
    void ApplyDisplayMode(int workWidth, int workHeight);
    // The saved profiles, a first one when there is none, the current one with its settings applied.
    void AddGestureRecognizers();
    void LoadProfiles(int workWidth, int workHeight);

    std::unique_ptr<vx::app::CStandaloneApplicationWindows> m_Shell;
};

} // namespace game

// The time group "game" of the game's windows, dialogs and widget tweens; null until Init made it.
extern vx::core::CTimeGroup* g_GameTimeGroup;
