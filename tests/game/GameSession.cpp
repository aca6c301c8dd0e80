/*
 * Runs the game as a child process in private folders and watches it from outside, through its
 * exit status, its log file and its socket.
 */
#include "GameSession.h"

#include "support/TextFiles.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

void GameSession::SetUp()
{
    std::filesystem::create_directories(m_Data.Path());
    std::filesystem::create_directories(m_Runtime.Path());
    std::filesystem::permissions(m_Runtime.Path(), std::filesystem::perms::owner_all);
}

void GameSession::TearDown()
{
    // With WNOHANG, 0 means the child still runs. It is then killed and waited for again, so that
    // no zombie stays behind.
    if (m_First > 0 && waitpid(m_First, nullptr, WNOHANG) == 0)
    {
        kill(m_First, SIGKILL);
        waitpid(m_First, nullptr, 0);
    }
}

pid_t GameSession::Start(const Environment& environment, const std::filesystem::path& stderrFile) const
{
    const pid_t child = fork();
    if (child == 0)
    {
        setenv("XDG_DATA_HOME", m_Data.Path().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", m_Runtime.Path().c_str(), 1);
        setenv("TMPDIR", m_Temp.Path().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        // Set last, so a caller's value replaces a default of the same name.
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        if (!stderrFile.empty())
        {
            const int file = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(file, STDERR_FILENO);
        }
        execl(MEADOWLARK_EXE, MEADOWLARK_EXE, static_cast<char*>(nullptr));
        // Reached only when execl failed; _exit leaves without running the exit handlers copied
        // from the test process.
        _exit(127);
    }
    return child;
}

int GameSession::Wait(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string GameSession::Log() const
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Data.Path()))
    {
        if (entry.path().filename() == "log.vxlog")
            return vx::test::ReadTextFile(entry.path());
    }
    return {};
}

bool GameSession::WaitForClaim() const
{
    const std::filesystem::path socket = m_Runtime.Path() / "NotifyMeadowlark.sock";
    // The steady clock keeps the 20 second limit unaffected by changes of the system time.
    for (auto deadline = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < deadline;)
    {
        if (std::filesystem::exists(socket))
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}
