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

private:
    // The virtual screen and the video mode for a desktop work area of the size.
    void ApplyDisplayMode(int workWidth, int workHeight);

    std::unique_ptr<vx::app::CStandaloneApplicationWindows> m_Shell;
};

} // namespace game
