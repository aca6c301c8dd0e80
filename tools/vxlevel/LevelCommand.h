#pragma once

#include <string>
#include <vector>

namespace vx::tools::level
{

// Runs the level tool:
//   <level.xml> <out>            compiles the sources into the prebuilt dump out ("_b_*.xml"), through
//                                "<out>.tmp"
//   --dump <file>                walks a prebuilt dump, or the sources compiled, printing each field
//   --check [--werror] <level.xml>...  compiles and looks for traps, printing each issue and a summary
// Paths are relative to the working folder or absolute. The answer is the exit code: 0 done, 1 a level
// failed (or, with --werror, drew warnings), 2 a bad command line. What the tool prints goes to out, its
// complaints to err.
int RunLevelCommand(const std::vector<std::string>& args, std::string& out, std::string& err);

} // namespace vx::tools::level
