#pragma once

#include "Common/UI/Window.h"

#include <string_view>

namespace game
{

class CGameWindow;

// The level's bonus dialog ("bonus_dialog"): one row per bonus in the list box "table", "ok" and "close".
// It opens and closes with the window effects, is built anew each time it opens, and reads the owned counts
// when built and on every "sync".
class CBonusDialog : public CWindow
{
public:
    static const vx::IdString LayoutId;
    // The events the rows send their dialog.
    static constexpr std::string_view EventClose = "close_it";
    static constexpr std::string_view EventShowRoulette = "show_roulette";

    // A new dialog, centred over the level window, becomes its modal window.
    static void Show(CGameWindow& window);

    CBonusDialog();

    // "pressed" from "ok" or "close" and "close_it" close it with the hide effect; "show_roulette" opens the
    // roulette over it; "sync" refreshes the rows and goes on to the parent window.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // The base's opening, then the show effect, whose end makes the dialog take input.
    void Open() override;
    // Escape: the hide effect, then the dialog leaves.
    void Dismiss() override;
    // The layout, the six rows in type order, the layout box arranged.
    void Setup() override;

    // Every row of "table" and of its overflow list reads its count again.
    void Refresh();
};

} // namespace game
