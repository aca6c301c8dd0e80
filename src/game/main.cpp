#include "vx/core/CrashHandler.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    vx::core::InstallCrashHandler();
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0)
    {
        std::printf("meadowlark %s\n", VX_VERSION);
        return 0;
    }
    std::printf("meadowlark %s: the game is not playable yet\n", VX_VERSION);
    return 0;
}
