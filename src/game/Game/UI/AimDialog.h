#pragma once

#include "Common/UI/Window.h"

#include "vx/misc/Ptr.h"
#include "vx/misc/String.h"

#include <string_view>

namespace game
{

class CLevelGoals;
class CLevelInfo;

// The goals dialog "aim_dialog" over a running level: the level's title ("level_name") and one CAimRow per
// goal in the list box "table", in ascending type order, each picture with the goal's tip. It shows the
// values of the moment it opened; a goal met while it is open turns its row to done. Any press or Escape
// closes it with the hide effect. Whether the level runs under it is the layout's "pause_game".
class CAimDialog final : public CWindow
{
public:
    static const vx::IdString LayoutId;

    // A new dialog over the goals, set up, shown as the game window's modal child and centred over it.
    static vx::misc::CPtr<CAimDialog> Show(CWindow& gameWindow, const CLevelInfo& level,
                                           const CLevelGoals& goals);

    // The level and its goals outlive the dialog.
    CAimDialog(const CLevelInfo& level, const CLevelGoals& goals) : m_Level(level), m_Goals(goals) {}

    // "pressed" from any widget closes the dialog; every other event is ignored.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // The base opening, then the show effect, at whose end the dialog takes input.
    void Open() override;
    // Escape closes the dialog.
    void Dismiss() override;
    // The layout, the title and the rows with their tips.
    void Setup() override;

    // The hide effect, then the dialog is hidden, disabled and detached.
    void CloseWithHideEffect();

private:
    const CLevelInfo& m_Level;
    const CLevelGoals& m_Goals;
};

} // namespace game
