#pragma once

#include "vx/app/Application.h"

#include <memory>

namespace vx::app
{
class CStandaloneApplicationWindows;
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

private:
    // The virtual screen and the video mode for a desktop work area of the size: full screen at the desktop
    // size, or a window as high as the design whose width follows the work area's aspect.
    void ApplyDisplayMode(int workWidth, int workHeight);
    // The saved profiles, a first one when there is none, the current one with its settings applied.
    void LoadProfiles(int workWidth, int workHeight);

    std::unique_ptr<vx::app::CStandaloneApplicationWindows> m_Shell;
};

} // namespace game
