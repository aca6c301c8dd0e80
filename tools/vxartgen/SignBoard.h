#pragma once

#include <string>

namespace vx::tools::art
{

// "sign_board": a board of three wooden planks in a darker 24 px frame, 192 x 96, so that drawn as tiled
// thirds (64 x 32 cells) the frame stays whole at its corners and repeats along the edges.
constexpr int SignBoardWidth = 192;
constexpr int SignBoardHeight = 96;
constexpr int SignBoardFrame = 24;

std::string WriteSignBoard(const std::string& pngPath);

} // namespace vx::tools::art
