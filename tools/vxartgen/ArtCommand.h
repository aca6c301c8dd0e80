#pragma once

#include <string>
#include <vector>

namespace vx::tools::art
{

// Runs one subcommand of the art generator:
//   background <png> | windmill <frames.txt> <png> <anim.xml> | cursors <png>
//   | bird <frames.txt> <png> <anim.xml> | glow <png> | pollen <png> | sign_board <png>
//   | butterfly_flap <frames.txt> <png> <anim.xml> | shop <png>... (ShopArt.h)
// Returns the exit code: 0 on success, 1 when an asset fails (`error` names it), 2 for a bad command line.
int RunArtCommand(const std::vector<std::string>& args, std::string& error);

} // namespace vx::tools::art
