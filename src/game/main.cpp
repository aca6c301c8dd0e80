#include "platform/ui/MessageBox.h"
#include "vx/core/CrashHandler.h"
#include "vx/core/Log.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    vx::core::InstallCrashHandler();
    vx::core::SetMessageBoxHook(&vx::platform::ShowMessageBox);
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0)
    {
        std::printf("meadowlark %s\n", VX_VERSION);
        return 0;
    }
    std::printf("meadowlark %s: the game is not playable yet\n", VX_VERSION);
    return 0;
}
