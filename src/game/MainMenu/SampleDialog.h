#pragma once

#include "Common/UI/CloseOnPressWindow.h"

#include <string_view>

namespace game
{

// The welcome dialog, the window "sample_dialog" loads into: a sample of the widget kit, which no screen
// opens any more. Its OK button "ok" closes it; its "More..." button "more" shows the widget samples
// "sample_widgets" modally, centred on the screen, until their "Close" button "close" closes them.
class CSampleDialog final : public CCloseOnPressWindow
{
public:
    static const vx::IdString LayoutId;
    static const vx::IdString OkId;
    static const vx::IdString MoreId;
    static const vx::IdString WidgetsLayoutId;
    static const vx::IdString WidgetsCloseId;
    static const vx::IdString ProgressId;
    // How far the sample progress bar is filled; the bar has no value of its own in the data.
    static constexpr float kProgress = 0.4f;

    CSampleDialog() : CCloseOnPressWindow(OkId) {}

    // Fills the progress bar "harvest".
    void OnLoaded() override;
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;

private:
    void ShowWidgets();
};

} // namespace game
