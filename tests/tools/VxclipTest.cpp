/*
 * Tests the clip tool by running its executable and by calling its library. The process tests
 * build a clip from XML, dump blocks and check exit codes, messages and leftover files. The last
 * test takes a clip through the package builder and the resource package to the clips factory, and
 * compares the bytes that arrive with a direct build. That path relies on two global pointers,
 * which must be set before the package loads and cleared before the objects behind them go away.
 */
#include "vxclip/ClipTool.h"

#include "support/LogCapture.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"
#include "vx/res/Package.h"
#include "vx/res/ResourceManager.h"
#include "vx/anim/ClipsFactory.h"
#include "vxpkg/PackageBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace vx::tools
{
namespace
{

namespace fsys = std::filesystem;

const fsys::path s_Fixtures(VX_ANIM_FIXTURES);

std::string ReadText(const fsys::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The arguments are joined with spaces and without quotes. The status comes back through the
// reference, so a check of it belongs in a statement after the call.
std::string Vxclip(const std::string& arguments, int& status)
{
    std::string output;
    status = test::RunCommand(std::string(VXCLIP_EXE) + " " + arguments, output);
    return output;
}

TEST(vxclipTest, BuildsTheStarAndDumpsEveryRecordWithItsOffsets)
{
    test::CTempDir temp;
    const fsys::path out = temp.Path() / "_b_star";
    int status = 0;
    Vxclip("build " + (s_Fixtures / "star.xml").string() + " " + out.string(), status);
    ASSERT_EQ(status, 0);
    EXPECT_FALSE(fsys::exists(out.string() + ".tmp"));
    const std::string dump = Vxclip("dump " + out.string(), status);
    EXPECT_EQ(status, 0);
    // The offsets fit together: the record starts at 24 and is 616 bytes long, so the terminator
    // is at 640, and its 4 bytes complete the 644 of the header. The keypoints lie 72 bytes apart,
    // 396 and 468, and the sound point follows at 540.
    for (const char* line : {"header at 0: size 644,", "record at 24: kind 2 (image), size 616,", "keypoint at 396:",
                             "keypoint at 468: t 1000,", "sound point at 540: k 0, id 'twinkle'", "terminator at 640"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
    EXPECT_EQ(Vxclip("dump " + (s_Fixtures / "star.xml").string(), status), dump); // XML is compiled first
}

// Any file added to the "bad" folder joins this test. All share one output path, so the absence
// checks after each run also show that nothing was left for the next.
TEST(vxclipTest, EveryMalformedFixtureFailsWithoutOutput)
{
    test::CTempDir temp;
    const fsys::path out = temp.Path() / "_b_out";
    for (const auto& entry : fsys::directory_iterator(s_Fixtures / "bad"))
    {
        const std::string file = entry.path().string();
        int status = 0;
        const std::string output = Vxclip("build " + file + " " + out.string(), status);
        EXPECT_EQ(status, 1) << file;
        EXPECT_NE(output.find("vxclip: " + file + ": "), std::string::npos) << output;
        EXPECT_FALSE(fsys::exists(out)) << file;
        EXPECT_FALSE(fsys::exists(out.string() + ".tmp")) << file;
    }
}

TEST(vxclipTest, DumpsEverySampleClipOfTheGame)
{
    size_t clips = 0;
    for (const auto& entry : fsys::directory_iterator(fsys::path(VX_DATA_SOURCE) / "main_package" / "clips"))
    {
        const std::string file = entry.path().string();
        int status = 0;
        const std::string dump = Vxclip("dump " + file, status);
        EXPECT_EQ(status, 0) << file << "\n" << dump;
        EXPECT_NE(dump.find("record at 24: kind"), std::string::npos) << file << "\n" << dump;
        EXPECT_NE(dump.find("terminator at"), std::string::npos) << file << "\n" << dump;
        ++clips;
    }
    // A lower bound, so that new clips need no change here while an empty folder does not pass
    // unnoticed.
    EXPECT_GE(clips, 5u); // the meadow, its sky and the three field clips
}

TEST(vxclipTest, ADamagedBlockIsNamedByItsFault)
{
    test::CTempDir temp;
    std::string block;
    std::string fault;
    ASSERT_TRUE(ReadClipBlock((s_Fixtures / "star.xml").string(), block, fault)) << fault;
    // The record begins at 24 and its kind lies 4 bytes in, which is the offset 28 that the
    // message must name. The star's own kind is 2.
    block[24 + 4] = 7;
    const fsys::path damaged = temp.Path() / "_b_damaged";
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // tool opens it.
    std::ofstream(damaged, std::ios::binary) << block;
    int status = 0;
    EXPECT_NE(Vxclip("dump " + damaged.string(), status).find(": record kind 7 is unknown at 28"), std::string::npos);
    EXPECT_EQ(status, 1);
}

TEST(vxclipTest, APackagedPrebuiltClipReachesTheFactoryAsVxclipBuildsIt)
{
    test::CTempDir temp;
    fsys::create_directories(temp.Path() / "clips");
    fsys::copy_file(s_Fixtures / "star.xml", temp.Path() / "clips" / "star.xml");
    const fsys::path manifest = temp.Path() / "manifest.xml";
    // The manifest asks for "_b_clips/star.xml" although this test puts just "clips/star.xml" on
    // disk, so the builder has to produce the prebuilt block from the source.
    std::ofstream(manifest) << "<?xml version=\"1.0\"?>\n<package id=\"p\"><profile name=\"Windows\"/>"
                               "<Clip id=\"star\" file=\"_b_clips/star.xml\"/></package>";
    res::CResourceManager manager;
    // The inner scope makes the package and the factory go away while the manager still exists and
    // is still registered.
    g_ResourceManager = &manager;
    {
        CPackageBuilder builder;
        const fsys::path packed = temp.Path() / "p.pkg";
        ASSERT_TRUE(builder.Build(manifest, packed)) << builder.GetError();
        const std::string built = (temp.Path() / "_b_star").string();
        std::string fault;
        ASSERT_TRUE(BuildClip((s_Fixtures / "star.xml").string(), built, fault)) << fault;

        anim::CClipsFactory factory;
        g_ClipsFactory = &factory;
        // The mapping below is a view into this string, so the string is declared before the
        // package and outlives it.
        const std::string bytes = ReadText(packed);
        const fs::CFileData mapping{reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                                    fs::FileDataView};
        res::CPackage package(manager, IdString("Windows"), CPathString());
        // The header is loaded first, and the contents by the separate Load below.
        ASSERT_EQ(package.LoadHeader(mapping), res::ResOk);
        test::CLogCapture log;
        ASSERT_EQ(package.Load(false), res::ResOk);
        const uint8_t* block = factory.GetClip(IdString("star"));
        ASSERT_NE(block, nullptr);
        // 644 is the full size of the star's block. Comparing strings also compares lengths, so a
        // longer or shorter built file fails too.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(block), 644), ReadText(built));
        package.Unload(false, false);
        // Cleared after the unload and before the factory is destroyed at the end of the scope, so
        // the global never points at a dead object.
        g_ClipsFactory = nullptr;
    }
    g_ResourceManager = nullptr;
}

} // namespace
} // namespace vx::tools
