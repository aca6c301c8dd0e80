#pragma once

namespace vx::graphics
{
class CRenderer;
}

namespace vx::gui
{

// The pointer's look: the system cursor or a software cursor drawn by the render step.
class CCursorManager
{
public:
    static CCursorManager& Instance();

    // Shows the current cursor; called when the pointer is over the client area.
    void ApplyCursor();
    // Draws the software cursor, if one is set.
    void Draw(graphics::CRenderer& renderer);
};

} // namespace vx::gui
