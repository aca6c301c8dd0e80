#pragma once

#include "vx/core/Vector2.h"

namespace game
{

// The screen the game's windows are laid out on: the size its full-screen windows are designed for, whatever
// the virtual screen, and the GUI host's virtual screen.
class CGameScreen
{
public:
    static constexpr int DesignWidth = 2732;
    static constexpr int DesignHeight = 1536;
    static constexpr int SquareSourceWidth = 2048;

    static vx::core::CVector2 GetDesignSize() { return {DesignWidth, DesignHeight}; }
    // The design size without a host.
    static vx::core::CVector2 GetScreenSize();
};

} // namespace game
