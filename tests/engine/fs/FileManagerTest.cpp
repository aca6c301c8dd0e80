/*
 * Exercises CFileManager against real files in a temporary directory: opening, reading and
 * writing, mapping, listing, making and deleting folders, and finding the standard folders of the
 * user and the system. Most tests prepare the disk with the standard library, make one call and
 * compare its result with the disk, the log or the manager's counts of open files and mappings.
 * Failures are reported twice, as a return value and as a log line that carries the errno number.
 * A missing file is logged at level 1, other open failures at level 3. Tests that change the
 * umask, the working directory or environment variables put them back, as these belong to the
 * whole process.
 */
#include "vx/fs/FileManager.h"
#include "vx/misc/TextConversion.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::fs
{
namespace
{
namespace stdfs = std::filesystem;

// Sets (or with null unsets) an environment variable for the scope.
class CScopedEnv
{
public:
    CScopedEnv(const char* name, const char* value) : m_Name(name)
    {
        // The old value is copied into a string before the variable is changed, since setenv may
        // invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name))
            m_Old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~CScopedEnv() { m_Old ? ::setenv(m_Name, m_Old->c_str(), 1) : ::unsetenv(m_Name); }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* m_Name;
    // Empty means that the variable was not set, which differs from one set to an empty text: the
    // first is unset again, the second is set back.
    std::optional<std::string> m_Old;
};

CPathString Path(const stdfs::path& path)
{
    return CPathString(path.u16string());
}

void WriteText(const stdfs::path& path, const std::string& text)
{
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test opens it through the manager.
    std::ofstream(path, std::ios::binary) << text;
}

class FileManagerTest : public testing::Test
{
protected:
    stdfs::path At(const char* name) const { return m_Dir.Path() / name; }

    test::CTempDir m_Dir;
    CFileManager m_Files;
    test::CLogCapture m_Log;
};

TEST_F(FileManagerTest, MissingFileLogsItsPathWithForwardSlashesAsInformation)
{
    EXPECT_EQ(m_Files.Open(CPathString(u"a\\b\\c.txt"), FileOpenRead), nullptr);
    // The backslashes are turned into slashes before the path is used and logged. The number 2 is
    // ENOENT, and level 1 marks a missing file as something expected.
    EXPECT_EQ(m_Log.Count("CFileManager", 1, "open \"a/b/c.txt\". GetLastError = 2"), 1u);
    EXPECT_EQ(m_Log.Lines().size(), 1u);
}

TEST_F(FileManagerTest, OpenFailureOtherThanMissingIsAnError)
{
    stdfs::create_directories(At("folder"));
    // A folder exists but cannot be opened for writing, which gives EISDIR and a line at level 3.
    EXPECT_EQ(m_Files.Open(Path(At("folder")), FileOpenReadWrite), nullptr);
    EXPECT_EQ(m_Log.Count("CFileManager", 3,
                          "open \"" + At("folder").string() + "\". GetLastError = " + std::to_string(EISDIR)),
              1u);
}

TEST_F(FileManagerTest, WriteCreateModeCreatesOrEmptiesAndReadsBack)
{
    // The old text has 26 bytes and the new one 11. If opening did not empty the file, the size
    // below would stay at 26.
    WriteText(At("f.txt"), "old content that is longer");
    FileDescription* file = m_Files.Open(Path(At("f.txt")), FileOpenWriteCreate);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(m_Files.Write(file, "hello world", 11), 11u);
    EXPECT_EQ(m_Files.GetFileSize(file), 11u);
    // Five bytes back from the end of 11 is offset 6, where "world" begins.
    ASSERT_TRUE(m_Files.Seek(file, -5, SeekEnd));
    char buffer[16] = {};
    // The read asks for 16 bytes and gets the 5 that are left; a short read is no failure. The
    // buffer was zeroed, so the text is terminated.
    EXPECT_EQ(m_Files.Read(file, buffer, sizeof(buffer)), 5u);
    EXPECT_STREQ(buffer, "world");
    EXPECT_TRUE(m_Files.Sync(file));
    m_Files.Close(file);

    EXPECT_EQ(m_Files.GetPathFileSize(Path(At("f.txt"))), 11u);
    EXPECT_EQ(m_Files.OpenFileCount(), 0u);
    EXPECT_TRUE(m_Log.Lines().empty());
}

TEST_F(FileManagerTest, NullFileOperationsFailQuietly)
{
    char buffer[4];
    EXPECT_EQ(m_Files.Read(nullptr, buffer, 4), 0u);
    EXPECT_EQ(m_Files.Write(nullptr, buffer, 4), 0u);
    EXPECT_FALSE(m_Files.Seek(nullptr, 0, SeekStart));
    EXPECT_EQ(m_Files.GetFileSize(nullptr), 0u);
    m_Files.Close(nullptr);
    // 0 stands for a missing file as well as for an empty one, so the size alone cannot tell them
    // apart.
    EXPECT_EQ(m_Files.GetPathFileSize(Path(At("missing"))), 0u);
}

TEST_F(FileManagerTest, WriteToReadOnlyFileLogsAndGivesZero)
{
    WriteText(At("r.txt"), "x");
    FileDescription* file = m_Files.Open(Path(At("r.txt")), FileOpenRead);
    ASSERT_NE(file, nullptr);
    // The descriptor was opened for reading, so the system refuses the write with 9, EBADF, and
    // the number of bytes written is 0.
    EXPECT_EQ(m_Files.Write(file, "abc", 3), 0u);
    EXPECT_EQ(m_Log.Count("CFileManager", 3, "write. GetLastError = 9"), 1u);
    m_Files.Close(file);
}

TEST_F(FileManagerTest, RenameReplacesTheTarget)
{
    WriteText(At("new"), "new");
    WriteText(At("old"), "old");
    // The target already exists; the rename takes its place and does not fail.
    ASSERT_TRUE(m_Files.Rename(Path(At("new")), Path(At("old"))));
    EXPECT_FALSE(stdfs::exists(At("new")));
    EXPECT_EQ(m_Files.GetPathFileSize(Path(At("old"))), 3u);
}

TEST_F(FileManagerTest, MapFileGivesTheBytesAndUnmapResetsTheData)
{
    WriteText(At("m.bin"), "mapped bytes");
    CFileData data;
    ASSERT_TRUE(m_Files.MapFile(Path(At("m.bin")), data));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data), data.size), "mapped bytes");
    EXPECT_EQ(data.kind, FileDataMapped);
    EXPECT_EQ(m_Files.MappingCount(), 1u);
    // The file stays open for as long as it is mapped, so a mapping counts in both numbers and
    // UnmapFile has to bring both down.
    EXPECT_EQ(m_Files.OpenFileCount(), 1u);

    m_Files.UnmapFile(data);
    EXPECT_EQ(data.data, nullptr);
    EXPECT_EQ(data.size, 0u);
    EXPECT_EQ(data.kind, FileDataNone);
    EXPECT_EQ(m_Files.MappingCount(), 0u);
    EXPECT_EQ(m_Files.OpenFileCount(), 0u);
}

TEST_F(FileManagerTest, EmptyFileCannotBeMapped)
{
    WriteText(At("empty"), "");
    CFileData data;
    EXPECT_FALSE(m_Files.MapFile(Path(At("empty")), data));
    // 22 is EINVAL: a mapping of length 0 is not possible. The file was already open at that
    // point, so the failure path has to close it, which the last count checks.
    EXPECT_EQ(m_Log.Count("CFileManager", 3, "mmap CreateFileMapping. GetLastError = 22"), 1u);
    EXPECT_EQ(m_Files.MappingCount(), 0u);
    EXPECT_EQ(m_Files.OpenFileCount(), 0u);
}

TEST_F(FileManagerTest, FileOfFourGibibytesCannotBeMapped)
{
    // Sparse: no disk space is used.
    {
        // The scope closes the stream, so the empty file exists before it is resized.
        std::ofstream(At("huge"), std::ios::binary);
    }
    std::error_code error;
    // 4ull << 30 is 4,294,967,296, one more than 32 bits can hold; the suffix keeps the shift from
    // overflowing an int. A file system that cannot do this sets `error`, and the test is skipped.
    stdfs::resize_file(At("huge"), 4ull << 30, error);
    if (error)
        GTEST_SKIP() << "cannot make a 4 GiB sparse file here: " << error.message();
    CFileData data;
    EXPECT_FALSE(m_Files.MapFile(Path(At("huge")), data));
    // 27 is EFBIG, the size being refused. The opened file is closed again here too.
    EXPECT_EQ(m_Log.Count("CFileManager", 3, "mmap CreateFileMapping. GetLastError = 27"), 1u);
    EXPECT_EQ(m_Files.OpenFileCount(), 0u);
}

TEST_F(FileManagerTest, UnmapIgnoresDataItDidNotMap)
{
    const uint8_t bytes[1] = {};
    // The kind claims a mapping, but this address never came from MapFile. The manager goes by its
    // own mappings and leaves the struct untouched.
    CFileData foreign{bytes, 1, FileDataMapped};
    m_Files.UnmapFile(foreign);
    EXPECT_EQ(foreign.data, bytes);
}

TEST_F(FileManagerTest, ExistenceTestsTellFilesFromFolders)
{
    WriteText(At("file"), "x");
    stdfs::create_directory(At("folder"));
    const struct
    {
        stdfs::path path;
        bool exists;
        bool directory;
    } cases[] = {{At("file"), true, false}, {At("folder"), true, true}, {At("missing"), false, false}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(m_Files.isPathExists(Path(c.path)), c.exists) << c.path;
        EXPECT_EQ(m_Files.IsDirectory(Path(c.path)), c.directory) << c.path;
    }
}

class FindFilesTest : public FileManagerTest
{
protected:
    // Besides plain files, the tree has an upper-case name, hidden files and folders, and a name
    // of two bytes that are not valid UTF-8. The hex escape ends at the dot, which is no hex
    // digit.
    void SetUp() override
    {
        for (const char* folder : {"tree/b_dir", "tree/a_dir/deep", "tree/.hidden_dir"})
            stdfs::create_directories(At(folder));
        for (const char* file : {"tree/z.pkg", "tree/A.PKG", "tree/m.txt", "tree/.h.pkg", "tree/b_dir/x.pkg",
                                 "tree/a_dir/deep/y.pkg", "tree/.hidden_dir/w.pkg", "tree/\xff\xfe.pkg"})
            WriteText(At(file), "x");
    }

    // Lists "tree" and gives the names relative to it, with "/" added to folders so that the
    // expected lists can tell them from files. The location put on the start folder must come back
    // on the entries.
    std::vector<std::string> Find(const std::u16string& mask, bool recursive, bool withoutDirectories)
    {
        std::vector<CFileEntry> entries;
        m_Files.FindFiles(entries, CPathString((m_Dir.Path() / "tree").u16string(), LocationUserData), mask,
                          recursive, withoutDirectories);
        const std::string prefix = (m_Dir.Path() / "tree/").string();
        std::vector<std::string> names;
        for (const CFileEntry& entry : entries)
        {
            EXPECT_EQ(entry.path.Location(), LocationUserData);
            std::string name = misc::ToUtf8(entry.path.Text()).substr(prefix.size());
            names.push_back(entry.flags & FileEntryDirectory ? name + "/" : name);
        }
        return names;
    }
};

// The name that is not valid UTF-8 never appears either.
TEST_F(FindFilesTest, OnePassIsSortedCaseInsensitiveAndSkipsHidden)
{
    // "A.PKG" matches "*.pkg", so the mask ignores case. Without recursion, the packages in
    // subfolders stay out.
    EXPECT_EQ(Find(u"*.pkg", false, false), (std::vector<std::string>{"A.PKG", "z.pkg"}));
    // Files and folders are sorted together and not in separate blocks.
    EXPECT_EQ(Find(u"*", false, false),
              (std::vector<std::string>{"A.PKG", "a_dir/", "b_dir/", "m.txt", "z.pkg"}));
}

TEST_F(FindFilesTest, RecursivePassesFollowInSubfolderOrder)
{
    // A folder's own matches come first, then its subfolders in sorted order, each finished before
    // the next: "a_dir/deep" comes before "b_dir". The mask does not limit the descent, since
    // "a_dir" itself does not match "*.pkg".
    EXPECT_EQ(Find(u"*.pkg", true, false),
              (std::vector<std::string>{"A.PKG", "z.pkg", "a_dir/deep/y.pkg", "b_dir/x.pkg"}));
    // Leaving folders out of the result does not stop the search from going into them.
    EXPECT_EQ(Find(u"*", true, true),
              (std::vector<std::string>{"A.PKG", "m.txt", "z.pkg", "a_dir/deep/y.pkg", "b_dir/x.pkg"}));
}

TEST_F(FindFilesTest, LinkLoopEnds)
{
    // The link leads from inside the tree back to its top. Following it without a check would list
    // "A.PKG" again below "loop" and never end; the result is the same as without the link.
    stdfs::create_directory_symlink(At("tree"), At("tree/a_dir/loop"));
    const auto names = Find(u"*.pkg", true, false);
    EXPECT_EQ(names, (std::vector<std::string>{"A.PKG", "z.pkg", "a_dir/deep/y.pkg", "b_dir/x.pkg"}));
}

TEST_F(FindFilesTest, EmptyFolderSearchesWorkingDirectory)
{
    const stdfs::path previous = stdfs::current_path();
    // The working directory belongs to the whole process, so it is set back before the ASSERT,
    // which may leave the test early.
    stdfs::current_path(At("tree/b_dir"));
    std::vector<CFileEntry> entries;
    m_Files.FindFiles(entries, CPathString(u""), u"*", false, false);
    stdfs::current_path(previous);
    ASSERT_EQ(entries.size(), 1u);
    // An empty folder is searched as ".", and that prefix stays in the paths found.
    EXPECT_EQ(entries[0].path.Text(), u"./x.pkg");
}

TEST_F(FindFilesTest, MissingFolderLogsBothSearchesAsInformation)
{
    std::vector<CFileEntry> entries;
    const std::string folder = At("none").string();
    // A recursive search looks twice: once with the mask for the matches and once with "*" for the
    // subfolders. Both fail on the missing folder and log their own mask.
    m_Files.FindFiles(entries, Path(At("none")), u"*.pkg", true, false);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(m_Log.Count("CFileManager", 1,
                          "FindFirstFileW for path and mask \"" + folder + "/*.pkg\". GetLastError = 2"),
              1u);
    EXPECT_EQ(m_Log.Count("CFileManager", 1,
                          "FindFirstFileW for path and mask \"" + folder + "/*\". GetLastError = 2"),
              1u);
}

TEST_F(FileManagerTest, DeleteDirectoryRemovesDotfilesAndSparesLinkedFolders)
{
    // Listings skip hidden names, but deletion must not: a dotfile left behind would keep its
    // folder from being removed.
    stdfs::create_directories(At("profile/.cache/sub"));
    WriteText(At("profile/.settings"), "x");
    WriteText(At("profile/.cache/sub/f"), "x");
    stdfs::create_directory(At("outside"));
    WriteText(At("outside/keep"), "x");
    // The link itself has to go with the profile, while the folder it points to keeps its content.
    stdfs::create_directory_symlink(At("outside"), At("profile/link"));

    EXPECT_TRUE(m_Files.DeleteDirectory(Path(At("profile"))));
    EXPECT_FALSE(stdfs::exists(At("profile")));
    EXPECT_TRUE(stdfs::exists(At("outside/keep")));
}

TEST_F(FileManagerTest, DeleteDirectoryOnAFileDeletesTheFile)
{
    WriteText(At("single"), "x");
    EXPECT_TRUE(m_Files.DeleteDirectory(Path(At("single"))));
    EXPECT_FALSE(stdfs::exists(At("single")));
    // Deleting a path that is already gone reports failure.
    EXPECT_FALSE(m_Files.DeleteDirectory(Path(At("single"))));
}

TEST_F(FileManagerTest, CreateDirectoryTreeIgnoresUmaskAndAllUsersAccessChangesNothing)
{
    // With a umask of 0 the modes below are the ones the manager asks for. It is restored before
    // the first ASSERT.
    const mode_t previous = ::umask(0);
    const stdfs::path deep = At("company/game/saves");
    const bool created =
        m_Files.CreateDirectoryTree(CPathString((m_Dir.Path().u16string() + u"\\company\\game\\saves")));
    m_Files.SetAllUsersAccess(Path(At("company")), true);
    ::umask(previous);

    ASSERT_TRUE(created);
    for (const stdfs::path& level : {At("company"), At("company/game"), deep})
    {
        struct stat info
        {
        };
        ASSERT_EQ(::stat(level.c_str(), &info), 0);
        // 0755 also on "company" shows that SetAllUsersAccess, called with true, did not open it
        // for writing.
        EXPECT_EQ(info.st_mode & 0777, 0755u) << level;
    }
    // A tree that already exists counts as success.
    EXPECT_TRUE(m_Files.CreateDirectoryTree(Path(deep)));
}

TEST_F(FileManagerTest, CreateDirectoryTreeJoinsRelativePathsToWorkingDirectory)
{
    const stdfs::path previous = stdfs::current_path();
    stdfs::current_path(m_Dir.Path());
    const bool created = m_Files.CreateDirectoryTree(CPathString(u"rel/sub"));
    stdfs::current_path(previous);
    EXPECT_TRUE(created);
    EXPECT_TRUE(stdfs::is_directory(At("rel/sub")));
}

TEST_F(FileManagerTest, CreateDirectoryTreeBelowAFileFails)
{
    WriteText(At("blocker"), "x");
    // A level of the path is a plain file, so no folder can be made below it.
    EXPECT_FALSE(m_Files.CreateDirectoryTree(Path(At("blocker/sub"))));
}

TEST_F(FileManagerTest, MissingUserDataBaseIsCreatedPrivate)
{
    const stdfs::path base = At("xdg/share");
    // The manager reads this variable for the user data base, which now names a folder that does
    // not exist yet.
    const CScopedEnv xdg("XDG_DATA_HOME", base.c_str());
    ASSERT_TRUE(m_Files.CreateDirectoryTree(Path(base / "Company")));
    struct stat info
    {
    };
    ASSERT_EQ(::stat(base.c_str(), &info), 0);
    // The base itself is made for the user alone, 0700, while the folder below it gets the usual
    // 0755.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((base / "Company").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

TEST_F(FileManagerTest, SetCurrentDirFailureIsLogged)
{
    EXPECT_FALSE(m_Files.SetCurrentDir(Path(At("none"))));
    // Here a missing folder is logged at level 3, unlike a missing file in Open.
    EXPECT_EQ(m_Log.Count("CFileManager", 3,
                          "SetCurrentDirectoryW for path \"" + At("none").string() + "\". GetLastError = 2"),
              1u);
}

TEST_F(FileManagerTest, ExecutableDirEndsWithSeparatorBeforeTheExecutable)
{
    const std::string exe = stdfs::read_symlink("/proc/self/exe").string();
    const std::string dir = misc::ToUtf8(m_Files.GetExecutableDir().Text());
    // The + 1 keeps the slash, so a file name can be appended directly. GetCurrentDir, compared
    // below, has no trailing slash.
    EXPECT_EQ(dir, exe.substr(0, exe.rfind('/') + 1));
    EXPECT_EQ(misc::ToUtf8(m_Files.GetCurrentDir().Text()), stdfs::current_path().string());
}

struct FolderCase
{
    const char* name;
    // Pairs of name and value; a null value unsets the variable for the case.
    std::vector<std::pair<const char*, const char*>> env;
    std::u16string (*get)(CFileManager&);
    std::u16string expected;
};

// GoogleTest finds this function through the namespace of FolderCase and prints the case name
// instead of the raw bytes.
void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << c.name;
}

std::u16string AppData(CFileManager& files)
{
    return files.GetAppDataDir().Text();
}
std::u16string Common(CFileManager& files)
{
    return files.GetCommonAppDataDir().Text();
}
std::u16string Temp(CFileManager& files)
{
    return files.GetTempDir().Text();
}

class FolderTableTest : public testing::TestWithParam<FolderCase>
{
};

TEST_P(FolderTableTest, ReadsTheEnvironmentAtEveryCall)
{
    // Held by pointer because the vector moves its elements when it grows: a copied CScopedEnv
    // would restore the variable as soon as the old element was destroyed.
    std::vector<std::unique_ptr<CScopedEnv>> env;
    for (const auto& [name, value] : GetParam().env)
        env.push_back(std::make_unique<CScopedEnv>(name, value));
    CFileManager files;
    EXPECT_EQ(misc::ToUtf8(GetParam().get(files)), misc::ToUtf8(GetParam().expected));
}

// A relative path in a variable is ignored as if it were unset, so "rel/x" leads to the folder
// below HOME. TMPDIR goes before XDG_RUNTIME_DIR, and the temporary folder ends in exactly one
// slash, whether or not the variable had one; the other folders get none. In the last case u""
// turns the narrow P_tmpdir literal into UTF-16 by concatenation.
INSTANTIATE_TEST_SUITE_P(
    Environment, FolderTableTest,
    testing::Values(
        FolderCase{"XdgSet", {{"XDG_DATA_HOME", "/data/x"}, {"HOME", "/home/u"}}, &AppData, u"/data/x"},
        FolderCase{
            "XdgUnset", {{"XDG_DATA_HOME", nullptr}, {"HOME", "/home/u"}}, &AppData, u"/home/u/.local/share"},
        FolderCase{"XdgRelative",
                   {{"XDG_DATA_HOME", "rel/x"}, {"HOME", "/home/u"}},
                   &AppData,
                   u"/home/u/.local/share"},
        FolderCase{"CommonSet", {{"VX_COMMON_APPDATA", "/opt/common"}}, &Common, u"/opt/common"},
        FolderCase{"CommonRelative", {{"VX_COMMON_APPDATA", "common"}}, &Common, u"/usr/local/share"},
        FolderCase{"CommonUnset", {{"VX_COMMON_APPDATA", nullptr}}, &Common, u"/usr/local/share"},
        FolderCase{"TempFromTmpdir", {{"TMPDIR", "/t/a"}, {"XDG_RUNTIME_DIR", "/run/u"}}, &Temp, u"/t/a/"},
        FolderCase{"TempKeepsOneSeparator", {{"TMPDIR", "/t/a/"}}, &Temp, u"/t/a/"},
        FolderCase{
            "TempFromRuntimeDir", {{"TMPDIR", nullptr}, {"XDG_RUNTIME_DIR", "/run/u"}}, &Temp, u"/run/u/"},
        FolderCase{
            "TempFallback", {{"TMPDIR", nullptr}, {"XDG_RUNTIME_DIR", nullptr}}, &Temp, u"" P_tmpdir "/"}));

TEST(FolderWithoutHomeTest, UserDataFallsBackToPasswordDatabase)
{
    const CScopedEnv xdg("XDG_DATA_HOME", nullptr);
    const CScopedEnv home("HOME", nullptr);
    CFileManager files;
    const std::string dir = misc::ToUtf8(files.GetAppDataDir().Text());
    // The home folder depends on the account that runs the test, so just the leading slash and the
    // fixed tail are checked.
    EXPECT_EQ(dir.front(), '/');
    EXPECT_NE(dir.find("/.local/share"), std::string::npos);
}

// Raises the soft descriptor limit for the test, or says why the test cannot run.
bool RaiseOpenFileLimit(rlim_t wanted, std::string& reason)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur >= wanted)
        return true;
    // A process can raise its soft limit up to the hard one, so a lower hard limit ends the
    // attempt. RLIM_INFINITY is a marker and is tested apart from the comparison.
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted)
    {
        reason =
            "hard RLIMIT_NOFILE " + std::to_string(limit.rlim_max) + " is below " + std::to_string(wanted);
        return false;
    }
    // Only the soft limit changes. The raise is not undone and holds for the rest of the process.
    limit.rlim_cur = wanted;
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

TEST_F(FileManagerTest, PoolsGrowPastTheirSizeWithOneWarning)
{
    std::string reason;
    // 1400 leaves room above the 1025 files for the descriptors that the process already has.
    if (!RaiseOpenFileLimit(1400, reason))
        GTEST_SKIP() << reason;
    WriteText(At("shared"), "x");

    std::vector<FileDescription*> files;
    // The file pool runs out within these opens. The manager then creates elements one by one, so
    // the last open still works, and the log has one warning for the whole run.
    for (int i = 0; i < 1025; ++i)
        files.push_back(m_Files.Open(Path(At("shared")), FileOpenRead));
    EXPECT_NE(files.back(), nullptr);
    EXPECT_EQ(m_Log.CountContaining("no free element for type \"FileDescription\""), 1u);
    // The files are closed first because a mapping holds a file open too; the 257 mappings then
    // draw on a file pool that is free again.
    for (FileDescription* file : files)
        m_Files.Close(file);

    std::vector<CFileData> maps(257);
    for (CFileData& data : maps)
        EXPECT_TRUE(m_Files.MapFile(Path(At("shared")), data));
    EXPECT_EQ(m_Log.Count("StaticElementContainer", 2,
                          "no free element for type \"MemMappingDescription\", consider resize "
                          "StaticElementContainer for this type. Now creating element manually"),
              1u);
    for (CFileData& data : maps)
        m_Files.UnmapFile(data);
    // Elements made outside the pools must be given back as well, so both counts end at 0.
    EXPECT_EQ(m_Files.MappingCount(), 0u);
    EXPECT_EQ(m_Files.OpenFileCount(), 0u);
}

} // namespace
} // namespace vx::fs
