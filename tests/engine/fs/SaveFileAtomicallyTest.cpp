#include "vx/fs/SaveFileAtomically.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

    const std::string bytes("new\0state", 9);
    ASSERT_TRUE(SaveFileAtomically(CPathString(path.u16string()), bytes.data(), bytes.size(), "state"));
    EXPECT_EQ(ReadBack(path), bytes);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

    const std::filesystem::path missing = dir.Path() / "none" / "state.bin";
    EXPECT_FALSE(SaveFileAtomically(CPathString(missing.u16string()), bytes.data(), bytes.size(), "state"));
    EXPECT_EQ(log.Count("state", 3, "Cannot open file to save (\"" + missing.string() + "\")"), 1u);
}

} // namespace
} // namespace vx::fs
