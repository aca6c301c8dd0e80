#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using namespace std::chrono_literals;

// The game on SDL's dummy video driver, with private data and runtime folders.
class GameSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_Data.Path());
        std::filesystem::create_directories(m_Runtime.Path());
        std::filesystem::permissions(m_Runtime.Path(), std::filesystem::perms::owner_all);
    }

    pid_t Start() const
    {
        const pid_t child = fork();
        if (child == 0)
        {
            setenv("XDG_DATA_HOME", m_Data.Path().c_str(), 1);
            setenv("XDG_RUNTIME_DIR", m_Runtime.Path().c_str(), 1);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            execl(MEADOWLARK_EXE, MEADOWLARK_EXE, static_cast<char*>(nullptr));
            _exit(127);
        }
        return child;
    }

    static int Wait(pid_t child)
    {
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Log() const
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Data.Path()))
        {
            if (entry.path().filename() == "log.vxlog")
            {
                std::ifstream file(entry.path());
                std::stringstream text;
                text << file.rdbuf();
                return text.str();
            }
        }
        return {};
    }

    // The running instance listens for hand-overs once it has claimed the product.
    bool WaitForClaim() const
    {
        const std::filesystem::path socket = m_Runtime.Path() / "NotifyMeadowlark.sock";
        for (auto deadline = std::chrono::steady_clock::now() + 20s;
             std::chrono::steady_clock::now() < deadline;)
        {
            if (std::filesystem::exists(socket))
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    void TearDown() override
    {
        if (m_First > 0 && waitpid(m_First, nullptr, WNOHANG) == 0)
        {
            kill(m_First, SIGKILL);
            waitpid(m_First, nullptr, 0);
        }
    }

    vx::test::CTempDir m_Data;
    vx::test::CTempDir m_Runtime;
    pid_t m_First = -1;
};

TEST_F(GameSession, SecondInstanceHandsOverAndTerminationEndsTheFirstCleanly)
{
    const pid_t first = m_First = Start();
    ASSERT_TRUE(WaitForClaim());

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Wait(Start()), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0) << "the first instance must keep running";

    kill(first, SIGTERM);
    EXPECT_EQ(Wait(first), 0);
    m_First = -1;

    const std::string log = Log();
    size_t at = 0;
    for (const char* line : {"app created", "app init...", "app init complete...", "change screen mode...",
                             "screen mode changed", "change screen mode complete", "shutdown...",
                             "shutdown complete...", "app destroyed"})
    {
        const size_t found = log.find(std::string("]: ") + line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << log;
        at = found + 1;
    }
    EXPECT_EQ(log.find("shutdown..."), log.rfind("shutdown...")) << log;
}

} // namespace
