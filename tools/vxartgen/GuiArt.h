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

std::string WriteGuiPanel(const std::string& pngPath);
std::string WriteGuiToolTip(const std::string& pngPath);
std::string WriteGuiWheat(const std::string& pngPath);

} // namespace vx::tools::art
