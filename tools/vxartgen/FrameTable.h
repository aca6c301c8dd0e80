#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vx::tools::art
{

// One frame of an animation strip: the pose it shows and how long it stays.
struct SFrame
{
    double angle; // degrees, clockwise
    int delay;    // milliseconds, > 0
};

// A frame table: one "<angle> <delay>" line per frame; blank lines and lines starting with '#' are
// skipped. Reads all of `text` into `frames`; empty on success, otherwise "<name>:<line>: <problem>".
std::string ReadFrameTable(std::string_view text, const std::string& name, size_t maxFrames,
                           std::vector<SFrame>& frames);

} // namespace vx::tools::art
