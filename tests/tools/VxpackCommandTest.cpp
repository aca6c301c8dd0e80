// The vxpack command line: exit codes and the listing, run as a separate process.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The -1 remains when the process could not be started, and is also set when it did not exit
// normally, so it matches no expected code.
struct SRun
{
    int exitCode = -1;
    std::string output; // stdout and stderr
};

// The command goes through the shell, which is what makes 2>&1 merge both streams. Arguments are
// not quoted, so a path with a space would be split in two.
SRun RunVxpack(const std::string& arguments)
{
    SRun run;
    const std::string command = std::string(VXPACK_EXE) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t got = 0;
    // Reads to the end before closing; a pipe closed early could stop a tool that is still
    // writing.
    while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        run.output.append(buffer, got);
    // pclose returns a wait status, not the exit code itself, so the code has to be extracted.
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class vxpackCommandTest : public testing::Test
{
protected:
    std::string Pack(const char* name) const { return (m_Temp.Path() / name).string(); }

    vx::test::CTempDir m_Temp;
};

TEST_F(vxpackCommandTest, BuildThenListPrintsOneSortedLinePerFile)
{
    const std::string source = VXPACK_SOURCE_FIXTURE;
    ASSERT_EQ(RunVxpack("build " + source + " " + Pack("a.pack")).exitCode, 0);
    const SRun list = RunVxpack("list " + Pack("a.pack"));
    ASSERT_EQ(list.exitCode, 0) << list.output;

    std::vector<std::string> names;
    for (const std::string& line : Lines(list.output))
    {
        char name[256] = {};
        unsigned size = 0, offset = 0, hash = 0;
        // The width 255 leaves room for the closing zero. All four fields must be read, and %s
        // stops at white space, so fixture names cannot contain any.
        ASSERT_EQ(std::sscanf(line.c_str(), "%255s %u %u 0x%x", name, &size, &offset, &hash), 4) << line;
        EXPECT_NE(hash, 0u) << line;
        names.push_back(name);
    }
    // The literal is split after \xa9 because a hex escape takes every hex digit that follows, and
    // the "c" of "colte" is one.
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "empty.bin", "sub/deep.xml",
                                               "sub/r\xc3\xa9"
                                               "colte.txt"}));

    // A second build from the same folder has to give the same bytes.
    ASSERT_EQ(RunVxpack("build " + source + " " + Pack("b.pack")).exitCode, 0);
    std::ifstream a(Pack("a.pack"), std::ios::binary), b(Pack("b.pack"), std::ios::binary);
    std::stringstream aBytes, bBytes;
    aBytes << a.rdbuf();
    bBytes << b.rdbuf();
    EXPECT_EQ(aBytes.str(), bBytes.str());
}

TEST_F(vxpackCommandTest, FailuresExitNonZero)
{
    // Two names that differ just in case cannot share a pack, and the message has to name the
    // file. This needs a file system that keeps both.
    const fs::path twins = m_Temp.Path() / "twins";
    fs::create_directories(twins);
    std::ofstream(twins / "A.txt") << "upper";
    std::ofstream(twins / "a.txt") << "lower";
    const SRun build = RunVxpack("build " + twins.string() + " " + Pack("t.pack"));
    EXPECT_NE(build.exitCode, 0);
    EXPECT_NE(build.output.find("A.txt"), std::string::npos) << build.output;

    std::ofstream(Pack("junk.pack")) << "not a pack at all";
    EXPECT_NE(RunVxpack("list " + Pack("junk.pack")).exitCode, 0);
    // An unknown verb gives exactly 2, while the failures above may return any code but 0.
    EXPECT_EQ(RunVxpack("frobnicate").exitCode, 2);
}

} // namespace
