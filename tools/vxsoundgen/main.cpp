/*
 * Passes the arguments after the program name to RunSoundCommand, prints its output and returns
 * its code, with errors on stderr.
 */
#include "SoundCommand.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::string output;
    std::string error;
    const int code =
        vx::tools::sound::RunSoundCommand(std::vector<std::string>(argv + 1, argv + argc), output, error);
    std::fputs(output.c_str(), stdout);
    if (code != 0)
        std::fprintf(stderr, "vxsoundgen: %s\n", error.c_str());
    return code;
}
