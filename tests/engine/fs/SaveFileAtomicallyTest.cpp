/*
 * Drives SaveFileAtomically against real temporary folders, first through the overload that takes
 * a pointer and a size, then through the one that takes a file manager and a span of pieces. The
 * second overload gets a file manager that does the real work and also notes its calls, so a test
 * can compare their order as well as the files left behind. Failures are checked by the return
 * value and by the captured log, whose category is the last argument of the save.
 */
#include "vx/fs/SaveFileAtomically.h"

#include "vx/fs/FileManager.h"
#include "vx/misc/TextConversion.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vx::fs
{
namespace
{

std::string ReadBack(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(saveFileAtomically, OnePieceReplacesTheFileAndFailuresLogUnderTheCallersCategory)
{
    const test::CTempDir dir;
    test::CLogCapture log;
    const std::filesystem::path path = dir.Path() / "state.bin";
    std::ofstream(path, std::ios::binary) << "old";

    // The explicit length keeps the zero byte: 3 + 1 + 5 = 9 bytes. Without it the string would
    // end after "new", and a save that stops at a zero would pass.
    const std::string bytes("new\0state", 9);
    ASSERT_TRUE(SaveFileAtomically(CPathString(path.u16string()), bytes.data(), bytes.size(), "state"));
    EXPECT_EQ(ReadBack(path), bytes);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

    // The folder "none" is not created, so the file cannot be opened. The expected message names
    // the final path, without ".tmp".
    const std::filesystem::path missing = dir.Path() / "none" / "state.bin";
    EXPECT_FALSE(SaveFileAtomically(CPathString(missing.u16string()), bytes.data(), bytes.size(), "state"));
    EXPECT_EQ(log.Count("state", 3, "Cannot open file to save (\"" + missing.string() + "\")"), 1u);
}

// The real file system, each call that makes a save durable written down as "<call> <path>".
class CRecordingFileManager final : public CFileManager
{
public:
    FileDescription* Open(const CPathString& path, uint32_t mode) override
    {
        // Noted before the call is passed on, so a failed open would appear in the list too.
        Record("open", path);
        return CFileManager::Open(path, mode);
    }
    bool Sync(FileDescription* file) override
    {
        m_Calls.push_back("sync");
        return CFileManager::Sync(file);
    }
    void Close(FileDescription* file) override
    {
        m_Calls.push_back("close");
        CFileManager::Close(file);
    }
    bool Rename(const CPathString& from, const CPathString& to) override
    {
        Record("rename", from);
        return CFileManager::Rename(from, to);
    }
    bool SyncFolder(const CPathString& folder) override
    {
        Record("sync folder", folder);
        // With the flag off the real sync is skipped and false is returned, although the call has
        // already been noted.
        return m_FolderSyncs && CFileManager::SyncFolder(folder);
    }

    std::vector<std::string> m_Calls;
    bool m_FolderSyncs = true;

private:
    void Record(const char* call, const CPathString& path)
    {
        m_Calls.push_back(std::string(call) + " " + misc::ToUtf8(path.Text()));
    }
};

class saveFileAtomicallyRecorded : public ::testing::Test
{
protected:
    bool Save(const std::string& bytes)
    {
        // A single piece that only views the caller's bytes; both outlive the call below.
        const std::span<const std::byte> piece(reinterpret_cast<const std::byte*>(bytes.data()),
                                               bytes.size());
        return SaveFileAtomically(m_Files, CPathString(m_Path.u16string()), std::span(&piece, 1), "state");
    }

    const test::CTempDir m_Dir;
    // Must stay below m_Dir, because members are initialised in the order of their declaration and
    // this one reads the folder's path.
    const std::filesystem::path m_Path = m_Dir.Path() / "state.bin";
    CRecordingFileManager m_Files;
    test::CLogCapture m_Log;
};

// The temporary reaches the disk before it replaces the file, and the replacement before the answer.
TEST_F(saveFileAtomicallyRecorded, SyncsTheTemporaryThenRenamesThenSyncsTheFolder)
{
    ASSERT_TRUE(Save("new"));
    const std::string temp = m_Path.string() + ".tmp";
    // The whole list is compared, so an extra, missing or misplaced call fails the test. Syncing
    // after the close or renaming before the sync would show here.
    EXPECT_EQ(m_Files.m_Calls, (std::vector<std::string>{"open " + temp, "sync", "close", "rename " + temp,
                                                         "sync folder " + m_Dir.Path().string()}));
}

TEST_F(saveFileAtomicallyRecorded, AFailedFolderSyncFailsTheSave)
{
    m_Files.m_FolderSyncs = false;
    EXPECT_FALSE(Save("new"));
    EXPECT_EQ(m_Log.Count("state", 3, "Cannot write file to save (\"" + m_Path.string() + "\")"), 1u);
}

// A kill between writing and renaming leaves "<file>.tmp": the next save writes over it and renames it.
TEST_F(saveFileAtomicallyRecorded, TheNextSaveReplacesATemporaryAKilledSaveLeft)
{
    std::ofstream(m_Path, std::ios::binary) << "old";
    // Longer than "new" on purpose: if the save did not cut the old temporary, its tail would show
    // up in the text read back.
    std::ofstream(m_Path.string() + ".tmp", std::ios::binary) << "half of a much longer state";
    ASSERT_TRUE(Save("new"));
    EXPECT_EQ(ReadBack(m_Path), "new");
    EXPECT_FALSE(std::filesystem::exists(m_Path.string() + ".tmp"));
}

} // namespace
} // namespace vx::fs
