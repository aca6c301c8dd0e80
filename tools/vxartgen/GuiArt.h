#pragma once

#include <string>

namespace vx::tools::art
{

// The dialog pictures, drawn in thirds because the engine stretches a tiled image by its thirds: the
// corner cells stay, the edge cells repeat along their edge, the middle cell fills the rest.
// "gui_panel": a cream panel in a brown wooden frame with rounded corners; the middle third is plain.
constexpr int GuiPanelSize = 48;
// "gui_tooltip": a dark, slightly translucent label with a light rim.
constexpr int GuiToolTipSize = 24;
// "gui_wheat": three ripe wheat ears on their stalks, on transparency.
constexpr int GuiWheatSize = 128;
// "gui_button": the dialog button's four looks side by side (normal, over, pressed, disabled), each a
// golden plate in a brown frame drawn in thirds: brighter under the pointer, darker pressed, grey disabled.
constexpr int GuiButtonFrame = 48;
constexpr int GuiButtonFrames = 4;

// "gui_grid": the lines of a table, fifteen 8 x 8 frames side by side, each a 2-px brown line from the
// frame's centre to the sides the piece joins: corners, junctions, the crossing, edges and inner lines.
constexpr int GuiGridFrame = 8;
constexpr int GuiGridFrames = 15;
// "gui_list_back": a light inset field with a thin brown rim, behind lists and an open combo box's list.
constexpr int GuiListBackSize = 24;
// "gui_combo_back": the closed combo box's field, white with a brown rim.
constexpr int GuiComboBackSize = 24;
// "gui_tab_back": the plate behind the tab panels, a shade darker than the dialog's.
constexpr int GuiTabBackSize = 48;
// "gui_edit_back": the text field, a white plate sunk into a thin brown frame, drawn in thirds.
constexpr int GuiEditBackSize = 48;
// "gui_edit_caret": the text caret, a dark brown bar as high as a line of "font_text".
constexpr int GuiEditCaretWidth = 4;
constexpr int GuiEditCaretHeight = 56;
// The welcome dialog's controls.
// "gui_check_box", "gui_check_mark" and their gray pair "gui_check_box_gray", "gui_check_mark_gray": a
// rounded box and a tick in white, which the check box's colour tints; the gray pair is the same, faint.
constexpr int GuiCheckBoxSize = 56;
constexpr int GuiCheckMarkSize = 40;
// "gui_slider_track": a sunk groove drawn in thirds; "gui_slider_thumb": an upright golden knob.
constexpr int GuiSliderTrackWidth = 48;
constexpr int GuiSliderTrackHeight = 24;
constexpr int GuiSliderThumbWidth = 32;
constexpr int GuiSliderThumbHeight = 48;
// "gui_progress_frame": a dark trough in a brown frame; "gui_progress_fill": a golden bar inset by the
// frame's width on transparency, so that it lies inside the frame. Both drawn in thirds.
constexpr int GuiProgressSize = 36;
constexpr int GuiProgressInset = 5;

std::string WriteGuiPanel(const std::string& pngPath);
std::string WriteGuiToolTip(const std::string& pngPath);
std::string WriteGuiWheat(const std::string& pngPath);
std::string WriteGuiGrid(const std::string& pngPath);
std::string WriteGuiListBack(const std::string& pngPath);
std::string WriteGuiComboBack(const std::string& pngPath);
std::string WriteGuiTabBack(const std::string& pngPath);
std::string WriteGuiEditBack(const std::string& pngPath);
std::string WriteGuiEditCaret(const std::string& pngPath);
std::string WriteGuiButton(const std::string& pngPath);
std::string WriteGuiCheckBox(const std::string& pngPath);
std::string WriteGuiCheckMark(const std::string& pngPath);
std::string WriteGuiCheckBoxGray(const std::string& pngPath);
std::string WriteGuiCheckMarkGray(const std::string& pngPath);
std::string WriteGuiSliderTrack(const std::string& pngPath);
std::string WriteGuiSliderThumb(const std::string& pngPath);
std::string WriteGuiProgressFrame(const std::string& pngPath);
std::string WriteGuiProgressFill(const std::string& pngPath);

} // namespace vx::tools::art
