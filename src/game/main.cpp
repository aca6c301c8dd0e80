/*
 * Starts the game, runs its main loop and turns the outcome into the exit status. The process is
 * prepared and the working folder changed before the application exists, so relative paths already
 * resolve during Init.
 */
#include "GameApplication.h"
#include "ProcessStart.h"

#include "vx/app/SystemIntegration.h"
#include "vx/misc/Log.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace
{

// Assets and "game.xml" lie beside the executable.
void EnterExecutableFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // A failure is only logged, and the start goes on in the current folder.
    if (error || chdir(executable.parent_path().c_str()) != 0)
        VX_LOG("app", vx::misc::LogWarning, "cannot enter the executable's folder");
}

} // namespace

int main(int argc, char** argv)
{
    // Answered before any setup, so asking for the version starts no game.
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0)
    {
        std::printf("meadowlark %s\n", VX_VERSION);
        return 0;
    }

    game::PrepareProcess();
    EnterExecutableFolder();

    int status = 0;
    {
        // The inner scope destroys the application before main returns; Shutdown comes first,
        // after a failed Init too.
        game::CGameApplication app;
        if (app.Init())
            app.m_SystemIntegration->Execute();
        else if (!app.m_SystemIntegration || !app.m_SystemIntegration->HandedOverToRunningInstance())
            status = 1; // a second instance hands over and ends normally; anything else is a failure
        app.Shutdown();
    }
    return status;
}
