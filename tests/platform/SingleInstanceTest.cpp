/*
 * Runs CSingleInstance against files in a temporary folder of each test's own. The fixture points
 * XDG_RUNTIME_DIR at that folder and clears TMPDIR, so instances of other programs on the machine
 * stay out of the picture. Most tests play both instances inside one process; one forks a child,
 * because only a killed process shows what happens to a claim that was not released.
 */
#include "platform/shell/SingleInstance.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vx::platform
{
namespace
{

// Sets or clears an environment variable for the lifetime of the object.
class CEnvOverride
{
public:
    CEnvOverride(const char* name, const char* value) : m_Name(name)
    {
        // The value is copied because later setenv and unsetenv calls may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name))
            m_Old = old;
        Set(value);
    }
    ~CEnvOverride() { Set(m_Old ? m_Old->c_str() : nullptr); }
    void Set(const char* value) const { value ? setenv(m_Name, value, 1) : unsetenv(m_Name); }

private:
    // Held as a bare pointer and used again in the destructor, so the name must outlive the
    // object; string literals do.
    const char* m_Name;
    std::optional<std::string> m_Old;
};

class SingleInstanceTest : public ::testing::Test
{
protected:
    vx::test::CTempDir m_Folder;
    // Declared after m_Folder, whose path it needs. Destruction runs in reverse, so the variables
    // are restored before the folder object goes.
    CEnvOverride m_Runtime{"XDG_RUNTIME_DIR", m_Folder.Path().c_str()};
    CEnvOverride m_Temp{"TMPDIR", nullptr};
};

TEST_F(SingleInstanceTest, SecondInstanceGivesWayAndNotifiesTheFirst)
{
    CSingleInstance first;
    CSingleInstance second;
    ASSERT_EQ(first.ClaimFor("Meadow"), CSingleInstance::Claim::First);
    EXPECT_FALSE(first.PollNotify());

    EXPECT_EQ(second.ClaimFor("Meadow"), CSingleInstance::Claim::Second);
    EXPECT_TRUE(first.PollNotify());
    // Polling consumes the notification: one refused claim gives one true, then false again.
    EXPECT_FALSE(first.PollNotify());

    first.Release();
    EXPECT_EQ(second.ClaimFor("Meadow"), CSingleInstance::Claim::First);
}

TEST_F(SingleInstanceTest, ProbeSeesTheHolderWithoutNotifyingIt)
{
    EXPECT_FALSE(CSingleInstance::IsClaimed("Meadow"));
    CSingleInstance first;
    ASSERT_EQ(first.ClaimFor("Meadow"), CSingleInstance::Claim::First);
    EXPECT_TRUE(CSingleInstance::IsClaimed("Meadow"));
    EXPECT_FALSE(first.PollNotify());
    first.Release();
    EXPECT_FALSE(CSingleInstance::IsClaimed("Meadow"));
}

TEST_F(SingleInstanceTest, OtherProductsDoNotConflict)
{
    CSingleInstance a;
    CSingleInstance b;
    EXPECT_EQ(a.ClaimFor("Meadow"), CSingleInstance::Claim::First);
    EXPECT_EQ(b.ClaimFor("Orchard"), CSingleInstance::Claim::First);
}

TEST_F(SingleInstanceTest, LockOfAKilledHolderIsNeverStale)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        CSingleInstance holder;
        const char claimed = holder.ClaimFor("Meadow") == CSingleInstance::Claim::First ? 'y' : 'n';
        (void)!write(ready[1], &claimed, 1);
        // Keeps the holder and its claim alive until the parent's SIGKILL. _exit would end the
        // child without running the fixture's destructors on its copy of the parent's state.
        pause();
        _exit(0);
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 instead
    // of blocking forever.
    close(ready[1]);
    char claimed = 0;
    ASSERT_EQ(read(ready[0], &claimed, 1), 1);
    close(ready[0]);
    ASSERT_EQ(claimed, 'y');

    CSingleInstance next;
    EXPECT_EQ(next.ClaimFor("Meadow"), CSingleInstance::Claim::Second);

    kill(child, SIGKILL);
    int status = 0;
    // kill only sends the signal. Waiting for the child to end ensures that its descriptors are
    // closed before the next claim.
    waitpid(child, &status, 0);
    EXPECT_EQ(next.ClaimFor("Meadow"), CSingleInstance::Claim::First);
}

TEST_F(SingleInstanceTest, ProductNamesStayInsideTheFolder)
{
    EXPECT_EQ(CSingleInstance::SafeName("../a b"), ".._a_b");
    EXPECT_EQ(CSingleInstance::SafeName("Meadow-2.x_y"), "Meadow-2.x_y");

    CSingleInstance instance;
    ASSERT_EQ(instance.ClaimFor("../a b"), CSingleInstance::Claim::First);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path()))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order; sorted, '.' comes before 'N'.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".._a_bMutexVX.lock", "Notify.._a_b.sock"}));
    EXPECT_FALSE(std::filesystem::exists(m_Folder.Path().parent_path() / "a bMutexVX.lock"));
}

TEST_F(SingleInstanceTest, FallbackFolderMustBePrivate)
{
    m_Runtime.Set(nullptr);
    m_Temp.Set(m_Folder.Path().c_str());
    const std::string folder = CSingleInstance::RuntimeFolder();
    EXPECT_EQ(folder, (m_Folder.Path() / ("vx-" + std::to_string(getuid()))).string());

    // Mode 0755 lets other users list and enter the folder, which is enough for it to be refused.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(CSingleInstance::RuntimeFolder(), "");
    CSingleInstance instance;
    EXPECT_EQ(instance.ClaimFor("Meadow"), CSingleInstance::Claim::Unavailable);
}

} // namespace
} // namespace vx::platform
