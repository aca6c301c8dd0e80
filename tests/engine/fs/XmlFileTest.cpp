/*
 * Checks how SaveXmlFile puts the content of an XML writer on disk: a failed save reports false,
 * logs one line and keeps the old file, and a good one replaces it whole. The fixture gives the
 * tests a shared target path, a helper that saves and reads back, and a log capture.
 */
#include "vx/fs/XmlFile.h"

#include "vx/misc/XmlWriter.h"

#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vx::fs
{
namespace
{

using misc::CXmlWriter;

const std::string s_Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

class XmlFileTest : public testing::Test
{
protected:
    CPathString Target() const { return CPathString(m_Path.u16string()); }

    std::string Saved(CXmlWriter& writer)
    {
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(SaveXmlFile(writer, Target()));
        return ReadBack();
    }

    std::string ReadBack() const
    {
        std::ifstream in(m_Path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    test::CTempDir m_Dir;
    std::filesystem::path m_Path = m_Dir.Path() / "settings.xml";
    test::CLogCapture m_Log;
};

TEST_F(XmlFileTest, UnopenableTargetIsLoggedAndReportsFalse)
{
    CXmlWriter writer;
    const auto missing = m_Dir.Path() / "none" / "x.xml";
    EXPECT_FALSE(SaveXmlFile(writer, CPathString(missing.u16string())));
    EXPECT_EQ(m_Log.Count("xmlwriter", 3, "Cannot open file to save (\"" + missing.string() + "\")"), 1u);
}

TEST_F(XmlFileTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    std::ofstream(m_Path, std::ios::binary) << "old settings";
    CXmlWriter writer;
    // 65536 characters against a limit of 4096 bytes, so the file opens but cannot be written in
    // full.
    writer.Append(std::string(64 * 1024, 'x').c_str());

    // Starts as true, so that only the save itself can turn it to false.
    bool saved = true;
    {
        // The limit object lives just for the save; the checks below run after it is gone.
        const test::CFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Applied());
        saved = SaveXmlFile(writer, Target());
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBack(), "old settings");
    EXPECT_FALSE(std::filesystem::exists(m_Path.string() + ".tmp"));
    EXPECT_EQ(m_Log.Count("xmlwriter", 3, "Cannot write file to save (\"" + m_Path.string() + "\")"), 1u);
}

TEST_F(XmlFileTest, SuccessfulSaveReplacesTheOldFileWithEveryChunk)
{
    std::ofstream(m_Path, std::ios::binary) << "old settings";
    // 1000 bytes more than one chunk, so a save that wrote a single chunk would lose the tail. The
    // declaration in front comes from the writer, not from this text.
    const std::string big(CXmlWriter::ChunkSize + 1000, 'x');
    CXmlWriter writer;
    writer.Append(big.data(), static_cast<int64_t>(big.size()));
    EXPECT_EQ(Saved(writer), s_Declaration + big);
    EXPECT_FALSE(std::filesystem::exists(m_Path.string() + ".tmp"));
}

} // namespace
} // namespace vx::fs
