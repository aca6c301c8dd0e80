#pragma once

#include "Common/UI/Window.h"

#include "vx/misc/String.h"

#include <cstdint>
#include <string_view>

namespace game
{

class CGameWindow;

// The in-game menu over the level window: "continue" and "close" go back to the level, "map", "restart"
// and "main_menu" leave it after a yes/no question, "help" gives its place to the help window and
// "settings" opens the options over it. Each opening builds a new menu. Its layout is "game_menu_dialog"
// of the Gui "gui".
class CGameMenuDialog final : public CWindow
{
public:
    static const vx::IdString LayoutId;
    // String of the question before a way out.
    static constexpr int32_t LeaveQuestion = 65;

    // A new menu as the level window's modal window, which closes the one before; without a level window
    // nothing opens, with a line.
    static void Show();

    CGameMenuDialog();

    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // Opens with the show effect.
    void Open() override;
    // Escape as "continue": the menu closes with its hide effect.
    void Dismiss() override;
    // The layout, centred on the level window; no tutorial or dialogue overlay.
    void Setup() override;

private:
    // The yes/no question as the menu's modal window; Yes runs the way out, then every paused sound goes
    // on; No leaves the menu open.
    void Confirm(void (CGameWindow::*leave)());
};

} // namespace game
