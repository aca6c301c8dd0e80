#pragma once

#include <string>

namespace vx::tools::art
{

// The pushable parts of the sample widgets window's lists, combo box, table and tabs. A button strip holds
// GuiButtonFrames looks side by side: normal, over, pressed, disabled.
// "gui_combo_button": the combo box's drop button, a brown key with a cream arrow pointing down.
constexpr int GuiComboButtonSize = 64;
// "gui_tab_button": a tab's rider, rounded on top and open below, where it meets its panel; the chosen tab
// shows the disabled look, in the panel's colour.
constexpr int GuiTabButtonWidth = 280;
constexpr int GuiTabButtonHeight = 72;
// "gui_scroll_back": the groove of a vertical scroll bar, drawn in thirds.
constexpr int GuiScrollBackWidth = 24;
constexpr int GuiScrollBackHeight = 24;
// "gui_scroll_thumb": the scroll bar's thumb, a strip of four 24 x 48 looks.
constexpr int GuiScrollThumbWidth = 24;
constexpr int GuiScrollThumbHeight = 48;
// "gui_scroll_up" and "gui_scroll_down": the scroll bar's end buttons, strips of four square looks, each a
// brown key with a cream arrow pointing away from the groove.
constexpr int GuiScrollButtonSize = 24;

std::string WriteGuiComboButton(const std::string& pngPath);
std::string WriteGuiTabButton(const std::string& pngPath);
std::string WriteGuiScrollBack(const std::string& pngPath);
std::string WriteGuiScrollThumb(const std::string& pngPath);
std::string WriteGuiScrollUp(const std::string& pngPath);
std::string WriteGuiScrollDown(const std::string& pngPath);

} // namespace vx::tools::art
