// vxlevel: compiles a level's XML sources into its prebuilt dump, prints dumps and checks sources.
#include "LevelCommand.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::string out, err;
    const int code = vx::tools::level::RunLevelCommand(std::vector<std::string>(argv + 1, argv + argc), out, err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return code;
}
