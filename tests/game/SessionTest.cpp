/*
 * Runs the game as real child processes: a second start must exit quickly with 0 while the first
 * lives on, and SIGTERM must then end the first through its full shutdown, as its log shows.
 */
#include "GameSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>

namespace
{

using namespace std::chrono_literals;

TEST_F(GameSession, SecondInstanceHandsOverAndTerminationEndsTheFirstCleanly)
{
    const pid_t first = m_First = Start();
    ASSERT_TRUE(WaitForClaim());

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Wait(Start()), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    // With WNOHANG, waitpid answers 0 while the child is still running.
    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0) << "the first instance must keep running";

    kill(first, SIGTERM);
    EXPECT_EQ(Wait(first), 0);
    // The process is reaped, so the fixture must not keep its pid.
    m_First = -1;

    const std::string log = Log();
    size_t at = 0;
    for (const char* line : {"app created", "app init...", "app init complete...", "change screen mode...",
                             "screen mode changed", "change screen mode complete", "shutdown...",
                             "shutdown complete...", "app destroyed"})
    {
        // Searching on from the previous match enforces the order of the lines.
        const size_t found = log.find(std::string("]: ") + line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << log;
        at = found + 1;
    }
    EXPECT_EQ(log.find("shutdown..."), log.rfind("shutdown...")) << log;
}

} // namespace
