#pragma once

#include "vx/gui/Window.h"

#include <string_view>

namespace game
{

// The welcome dialog of the first screen, the window "sample_dialog" loads into. Its OK button "ok"
// detaches it, so the window that shows it drops it at its next update.
class CSampleDialog final : public vx::gui::CWindow
{
public:
    static const vx::IdString LayoutId;
    static const vx::IdString OkId;

    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
};

} // namespace game
