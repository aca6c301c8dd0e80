#pragma once

namespace vx::gui
{
class CWindow;
}

namespace game
{

// The credits. Not built yet: opening them only logs.
class CCreditsWindow
{
public:
    static void Open(vx::gui::CWindow& parent);
};

} // namespace game
