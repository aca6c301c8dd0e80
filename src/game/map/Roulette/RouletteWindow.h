#pragma once

namespace vx::gui
{
class CWindow;
}

namespace game
{

// The roulette window, on which the player wins bonuses. It has no screen yet: opening it logs a line.
class CRouletteWindow
{
public:
    static void Open(vx::gui::CWindow& parent, bool darkenParent);
};

} // namespace game
