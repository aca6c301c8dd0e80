/*
 * Crashes child processes on purpose and checks the dump that the crash handler leaves behind.
 * EXPECT_EXIT runs the crash in a child and checks the signal that killed it; the parent then
 * finds the dump in the shared folder, reads it and picks out single values. The folder's path
 * travels through an environment variable, because the child runs SetUp again. The remaining tests
 * cover where the dump goes when no folder is set by hand, and a write that fails.
 */
#include "vx/misc/CrashHandler.h"

#include "vx/fs/ApplicationInfo.h"
#include "vx/misc/TextConversion.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace
{

namespace fs = std::filesystem;

// Death tests re-run the test in a child process: the folder is made once, in the parent, and reaches the
// child through the environment.
constexpr const char* s_FolderVariable = "VX_CRASH_TEST_FOLDER";

class CrashHandlerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The threadsafe style starts the test binary afresh for the child instead of only
        // forking, so the child goes through SetUp and the test body up to its EXPECT_EXIT.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The child takes the parent's folder and leaves m_Owned empty. With a folder of its own,
        // its dump would land where the parent never looks.
        if (const char* inherited = std::getenv(s_FolderVariable))
        {
            m_Folder = inherited;
            return;
        }
        m_Owned.emplace();
        m_Folder = m_Owned->Path().string();
        ::setenv(s_FolderVariable, m_Folder.c_str(), 1);
    }

    void TearDown() override
    {
        // Only the process that made the folder clears the variable. If it stayed set, the next
        // test in this process would mistake itself for a child and take over this test's path.
        if (m_Owned)
            ::unsetenv(s_FolderVariable);
    }

    // The one dump file in the folder, or empty when there is not exactly one.
    fs::path FindDump() const
    {
        fs::path found;
        int count = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_Folder))
        {
            if (entry.path().filename().string().starts_with("crashdump-"))
            {
                found = entry.path();
                ++count;
            }
        }
        return count == 1 ? found : fs::path();
    }

    static std::string ReadAll(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string m_Folder;
    // Set only in the process that created the folder.
    std::optional<vx::test::CTempDir> m_Owned;
};

void* ReadOnlyPage()
{
    // Reading the page is allowed but writing raises SIGSEGV, which gives a fault at a known
    // mapping with the permissions "r--p".
    return ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
}

// An exception leaving a thread's function ends the process through std::terminate, out of the test
// framework's reach.
void ThrowUncaught()
{
    std::thread([] { throw std::runtime_error("boom"); }).join();
}

// The text after "<key>: " up to the end of its line, or empty.
std::string FindValue(const std::string& text, const std::string& key)
{
    const std::size_t start = text.find("\n" + key + ": ");
    if (start == std::string::npos)
        return {};
    // The 3 stands for the newline before the key and the ": " after it. Since that newline is
    // part of the search, a key on the very first line is not found.
    const std::size_t value = start + key.size() + 3;
    return text.substr(value, text.find('\n', value) - value);
}

// The permissions of the /proc/self/maps line whose range holds `address`, or empty.
std::string FindMappingPermissions(const std::string& text, uint64_t address)
{
    std::istringstream maps(text.substr(text.find("\nmaps:\n") + 7));
    std::string line;
    while (std::getline(maps, line))
    {
        unsigned long begin = 0, end = 0;
        // Four permission characters and the terminator, matching the %4s below.
        char permissions[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &begin, &end, permissions) == 3 && address >= begin &&
            address < end)
            return permissions;
    }
    return {};
}

// Parses "crashdump-YYYY-MM-DD-HH-MM.dmp" into minutes since the epoch (local time); -1 for another name.
long DumpNameMinutes(const std::string& name)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, consumed = 0;
    // The name has 10 + 16 + 4 = 30 characters. sscanf returns 5 even when the suffix differs,
    // because %n is not counted; `consumed` reaches 30 only if ".dmp" matched as well.
    if (name.size() != 30 ||
        std::sscanf(name.c_str(), "crashdump-%4d-%2d-%2d-%2d-%2d.dmp%n", &year, &month, &day, &hour, &minute,
                    &consumed) != 5 ||
        consumed != 30)
        return -1;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    // Lets mktime work out whether daylight saving time applies at that moment; a fixed 0 could
    // shift the result by an hour.
    local.tm_isdst = -1;
    return static_cast<long>(std::mktime(&local) / 60);
}

TEST_F(CrashHandlerTest, SegmentationFaultWritesDumpNamedByLocalMinute)
{
    void* page = ReadOnlyPage();
    ASSERT_NE(page, MAP_FAILED);
    EXPECT_EXIT(
        {
            vx::misc::InstallCrashHandler();
            vx::misc::SetCrashDumpFolder(m_Folder.c_str());
            *static_cast<volatile char*>(page) = 1;
        },
        testing::KilledBySignal(SIGSEGV), "");

    const fs::path dump = FindDump();
    ASSERT_FALSE(dump.empty());
    const long dumped = DumpNameMinutes(dump.filename().string());
    ASSERT_GE(dumped, 0) << dump;
    // One minute of difference is allowed because the clock may move on between the dump and this
    // check.
    EXPECT_LE(std::labs(dumped - static_cast<long>(std::time(nullptr) / 60)), 1);

    struct stat info
    {
    };
    ASSERT_EQ(::stat(dump.c_str(), &info), 0);
    // Only the owner may read or write the dump.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The child mapped its own page: the fault address must lie in a read-only mapping of its maps.
    const std::string text = ReadAll(dump);
    EXPECT_TRUE(text.starts_with("VXCRASH 1\nsignal: 11 SIGSEGV\n")) << text.substr(0, 200);
    const std::string address = FindValue(text, "address");
    // "0x" and 16 hexadecimal digits, so the address is padded to its full width.
    ASSERT_EQ(address.size(), 18u) << address;
    EXPECT_EQ(FindMappingPermissions(text, std::stoull(address, nullptr, 16)), "r--p");
    EXPECT_EQ(FindValue(text, "exception"), "none");
    EXPECT_FALSE(FindValue(text, "pid").empty());
    EXPECT_NE(text.find("\nrip 0x"), std::string::npos);
    const std::size_t backtrace = text.find("\nbacktrace:\n");
    ASSERT_NE(backtrace, std::string::npos);
    EXPECT_NE(text.find("[0x", backtrace), std::string::npos);
    // The closing line shows that the handler got through the whole dump and did not stop halfway.
    EXPECT_TRUE(text.ends_with("\nend\n"));
    ::munmap(page, 4096);
}

TEST_F(CrashHandlerTest, UncaughtExceptionAbortsAndDumpNamesItsTypeAndText)
{
    EXPECT_EXIT(
        {
            vx::misc::InstallCrashHandler();
            vx::misc::SetCrashDumpFolder(m_Folder.c_str());
            ThrowUncaught();
        },
        testing::KilledBySignal(SIGABRT), "");

    const fs::path dump = FindDump();
    ASSERT_FALSE(dump.empty());
    const std::string text = ReadAll(dump);
    EXPECT_NE(text.find("\nsignal: 6 SIGABRT\n"), std::string::npos);
    EXPECT_NE(text.find("\nexception: std::runtime_error\nwhat: boom\n"), std::string::npos)
        << text.substr(0, 400);
}

// Loads the application information from `gameXml` with its data folders below `folder`, then crashes.
[[noreturn]] void CrashAfterLoadingApplicationInfo(const std::string& folder, const std::string& gameXml)
{
    // No dump folder is set here, so where the dump ends up depends on what Load does. The handler
    // is installed first, so it is already in place while loading runs.
    vx::misc::InstallCrashHandler();
    vx::fs::CApplicationInfo::SSources sources;
    sources.gameXml = vx::CPathString(vx::misc::Utf8ToWide(gameXml));
    sources.appDataBase = vx::CPathString(vx::misc::Utf8ToWide(folder + "/app"));
    sources.commonAppDataBase = vx::CPathString(vx::misc::Utf8ToWide(folder + "/common"));
    vx::fs::CApplicationInfo info(sources);
    info.Load();
    std::raise(SIGSEGV);
    // Keeps the [[noreturn]] promise should raise ever come back.
    std::abort();
}

TEST_F(CrashHandlerTest, DumpGoesToTheUserDataFolderOnceItIsMade)
{
    const std::string gameXml = m_Folder + "/game.xml";
    std::ofstream(gameXml)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings company=\"Acme\" product=\"Orchard\"/>";
    EXPECT_EXIT(CrashAfterLoadingApplicationInfo(m_Folder, gameXml), testing::KilledBySignal(SIGSEGV), "");
    // The company and product from the XML name the folder below the application data base.
    // FindDump searches m_Folder, so the path is extended here, in the parent, once the child has
    // ended.
    m_Folder += "/app/Acme/Orchard";
    EXPECT_FALSE(FindDump().empty());
}

TEST_F(CrashHandlerTest, WithoutGameXmlDumpGoesToTheTemporaryFolder)
{
    // Copied into a string because the setenv that follows may invalidate the pointer from getenv.
    // The variable is changed before EXPECT_EXIT so that the child inherits it.
    const std::optional<std::string> savedTemp =
        std::getenv("TMPDIR") ? std::optional<std::string>(std::getenv("TMPDIR")) : std::nullopt;
    ::setenv("TMPDIR", m_Folder.c_str(), 1);
    EXPECT_EXIT(CrashAfterLoadingApplicationInfo(m_Folder, m_Folder + "/missing.xml"),
                testing::KilledBySignal(SIGSEGV), "");
    if (savedTemp)
        ::setenv("TMPDIR", savedTemp->c_str(), 1);
    else
        ::unsetenv("TMPDIR");

    EXPECT_FALSE(FindDump().empty());
}

TEST_F(CrashHandlerTest, UnwritableFolderMakesWriteMiniDumpFail)
{
    const std::string path = m_Folder + "/missing/crashdump.dmp";
    // The folder "missing" was never created, so the file can't be opened; the call has to report
    // that and leave nothing at the path.
    EXPECT_FALSE(vx::misc::WriteMiniDump(path.c_str(), vx::misc::SCrashContext{}));
    EXPECT_FALSE(fs::exists(path));
}

} // namespace
