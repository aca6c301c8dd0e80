#pragma once

#include "Common/UI/Window.h"

#include <string_view>

namespace game
{

// The game's main menu, its first window: the meadow with the turning windmill, the current player's name
// in "message_label" and the menu's buttons. Escape and "exit_button" ask whether to quit, "play_button" opens
// the map, which plays the levels, "settings_button" the options dialog; a player profile that could not
// be loaded is told of once, at the first update.
class CMainMenuWindow final : public CWindow
{
public:
    // Loads its layout "main_menu_window".
    CMainMenuWindow();

    // The layout with the current profile's name; "more_games_button" is hidden and disabled without a
    // more-games link.
    void Setup() override;
    // The quit question: Yes asks the application to quit, No keeps the menu.
    void Dismiss() override;
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    void OnUpdate() override;

private:
    // "main_container" spans the window from its left edge, so its buttons stand centred over the centred
    // background on screens of any width.
    void SpanColumn();

    bool m_DamageNoticeDue = true; // the damaged-profile notice is looked at once
};

} // namespace game
