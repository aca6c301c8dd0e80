#pragma once

#include "Common/UI/Window.h"

namespace game
{

// The game's main menu, its first window: the meadow with the turning windmill, and the current player's
// name in "message_label".
class CMainMenuWindow final : public CWindow
{
public:
    // Loads its layout "main_menu_window".
    CMainMenuWindow();

    void Setup() override;
    // The window opens with the current profile's name.
    void Open() override;
};

} // namespace game
