#pragma once

#include "vx/gui/Window.h"

#include <string_view>

namespace game
{

// A window that its button of a given id closes: the button's "pressed" detaches the window, so the window
// that shows it drops it at its next update.
class CCloseOnPressWindow : public vx::gui::CWindow
{
public:
    explicit CCloseOnPressWindow(const vx::IdString& closeButtonId) : m_CloseButtonId(closeButtonId) {}

    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;

protected:
    // Whether the event is "pressed" raised by the widget of the id.
    static bool IsPressOf(std::string_view name, const vx::gui::CWidget* sender, const vx::IdString& id);

private:
    vx::IdString m_CloseButtonId;
};

} // namespace game
