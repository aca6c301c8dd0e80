#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace vx::test
{

// Runs a shell command with its error output merged into `output`; answers its exit status (-1 when it
// did not run).
inline int RunCommand(const std::string& command, std::string& output)
{
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[512];
    while (fgets(buffer, sizeof(buffer), pipe))
        output += buffer;
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace vx::test
