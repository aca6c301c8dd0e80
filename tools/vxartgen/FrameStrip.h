#pragma once

#include "FrameTable.h"

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace vx::tools::art
{

// An animation strip: one square cell per frame, `columns` cells to a row.
struct SStripLayout
{
    int cellSize;
    int columns;
};

// Draws every frame into its cell (the context's origin at the cell's corner, clipped to it). Empty on
// success, otherwise why it failed.
std::string WriteFrameStrip(const std::vector<SFrame>& frames, const SStripLayout& layout,
                            const std::function<void(cairo_t*, const SFrame&)>& drawFrame,
                            const std::string& pngPath);
// The "AnimationData" of a strip: explicit frame size, one frame per cell, a loop of the delays.
std::string WriteStripAnimation(const std::vector<SFrame>& frames, const SStripLayout& layout,
                                const std::string& xmlPath);
// Reads a frame table file and writes its strip and animation.
std::string WriteFrameTableStrip(const std::string& tablePath, size_t maxFrames, const SStripLayout& layout,
                                 const std::function<void(cairo_t*, const SFrame&)>& drawFrame,
                                 const std::string& pngPath, const std::string& xmlPath);

} // namespace vx::tools::art
