#pragma once

namespace game
{

// What the game asks of the display for a desktop work area.
struct SDisplayMode
{
    int m_SourceWidth = 0; // the virtual screen, as high as the design
    bool m_Fullscreen = false;
    // The window's client size; 0 x 0 asks full screen at the desktop size.
    int m_Width = 0;
    int m_Height = 0;
    bool operator==(const SDisplayMode&) const = default;
};

// The virtual screen follows the work area's aspect held to 1.35 .. 1.77777 (or is 2048 wide in square
// mode); a window is as high as the design and as wide as the work area's own aspect makes it. An empty
// work area counts as the design size.
SDisplayMode PickDisplayMode(int workWidth, int workHeight, bool square, bool fullscreen);

} // namespace game
