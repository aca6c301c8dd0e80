#pragma once

#include "vx/core/Application.h"

#include <memory>

namespace vx::core
{
class CStandaloneApplicationWindows;
}

namespace game
{

// The game's application: the engine's application with the game's shell, virtual screen, frame rate
// and first window.
class CGameApplication final : public vx::core::CApplication
{
public:
    CGameApplication();
    ~CGameApplication() override;

    bool Init() override;

private:
    // The virtual screen and the video mode for a desktop work area of the size.
    void ApplyDisplayMode(int workWidth, int workHeight);

    std::unique_ptr<vx::core::CStandaloneApplicationWindows> m_Shell;
};

} // namespace game
