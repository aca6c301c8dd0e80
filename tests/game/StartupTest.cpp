#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace
{

struct CRun
{
    int m_Status = -1;
    std::string m_Output;
};

// Runs the game with the given environment prefix, stderr folded into the output.
CRun RunGame(const std::string& environment)
{
    CRun run;
    const std::string command = environment + " " MEADOWLARK_EXE " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
        run.m_Output += buffer;
    const int status = ::pclose(pipe);
    run.m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Without a display the game cannot start its shell: it says so and fails.
TEST(GameExecutable, ExitsWithOneWhenThereIsNoDisplay)
{
    const CRun run = RunGame("SDL_VIDEODRIVER=x11 DISPLAY=:99999 ASAN_OPTIONS=detect_leaks=0");
    EXPECT_EQ(run.m_Status, 1);
    EXPECT_NE(run.m_Output.find("error in m_SystemIntegration->Init"), std::string::npos) << run.m_Output;
}

} // namespace
