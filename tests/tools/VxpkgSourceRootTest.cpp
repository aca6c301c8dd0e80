/*
 * Checks how the package builder finds sources in two places, the manifest's folder and an added
 * source root, and how it reports what it read. The fixture writes one source beside the manifest,
 * and tests add the other below the generated root. Describe then has to succeed, or to fail on a
 * source found nowhere or in both places. The last tests check the dependency file, first its text
 * alone and then as the command line program writes it from the same list of sources.
 */
#include "vxpkg/Depfile.h"
#include "vxpkg/PackageBuilder.h"

#include "support/TempDir.h"
#include "vx/res/ResourceManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{

namespace fsys = std::filesystem;
using namespace vx;

class vxpkgSourceRootTest : public testing::Test
{
protected:
    // The global points at a member, so it is set once the member exists and cleared in the
    // destructor's body, before the members are destroyed.
    vxpkgSourceRootTest() { g_ResourceManager = &m_Manager; }
    ~vxpkgSourceRootTest() override { g_ResourceManager = nullptr; }

    // Makes the parent folders first, since opening a stream does not create them. Binary mode
    // keeps the bytes as given, and the returned path lets a call serve as the expected value.
    fsys::path Write(const fsys::path& path, const std::string& text)
    {
        fsys::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // A package of two files: "hand.txt" written by hand, "made.txt" expected from the generated root.
    fsys::path WriteManifest()
    {
        Write(m_Data / "hand.txt", "hand");
        return Write(m_Data / "manifest.xml",
                     "<?xml version=\"1.0\"?>\n<package id=\"p\"><profile name=\"W\"/>"
                     "<File id='hand' file='hand.txt'/><File id='made' file='sub/made.txt'/></package>");
    }

    // Declared before the two paths, because members are initialised in order of declaration and
    // both paths are built from it.
    vx::test::CTempDir m_Temp;
    const fsys::path m_Data = m_Temp.Path() / "data";
    const fsys::path m_Generated = m_Temp.Path() / "generated";
    res::CResourceManager m_Manager;
    tools::CPackageBuilder m_Builder;
};

TEST_F(vxpkgSourceRootTest, SourceRootSuppliesWhatTheManifestFolderLacks)
{
    const fsys::path manifest = WriteManifest();
    Write(m_Generated / "sub/made.txt", "made");
    tools::SPackageContent content;
    // No source root is set yet and "sub/made.txt" is not beside the manifest, so this call has to
    // fail. The same builder and content are used again below, which also shows that a failure
    // does not spoil the next call.
    EXPECT_FALSE(m_Builder.Describe(manifest, content));
    EXPECT_NE(m_Builder.GetError().find("missing source 'sub/made.txt'"), std::string::npos);

    m_Builder.SetSourceRoot(m_Generated);
    ASSERT_TRUE(m_Builder.Describe(manifest, content)) << m_Builder.GetError();
    // Index 1 is 'made', the second File element of the manifest.
    EXPECT_EQ(*content.assets[0][1].blocks[0], std::vector<uint8_t>({'m', 'a', 'd', 'e'}));
    // The manifest comes first, then the sources in manifest order. It is listed once although
    // Describe ran twice, so the list covers the last run.
    EXPECT_EQ(m_Builder.GetFilesRead(),
              (std::vector<fsys::path>{manifest, m_Data / "hand.txt", m_Generated / "sub/made.txt"}));
}

TEST_F(vxpkgSourceRootTest, TheSameNameInBothFoldersIsRefused)
{
    const fsys::path manifest = WriteManifest();
    Write(m_Generated / "sub/made.txt", "made");
    // The twin differs in content from the "hand" beside the manifest; neither folder may silently
    // win.
    Write(m_Generated / "hand.txt", "twin");
    m_Builder.SetSourceRoot(m_Generated);
    tools::SPackageContent content;
    EXPECT_FALSE(m_Builder.Describe(manifest, content));
    EXPECT_NE(m_Builder.GetError().find("File 'hand': source 'hand.txt' is both"), std::string::npos)
        << m_Builder.GetError();
}

// In a makefile a bare space would end the name, a hash would start a comment and a dollar would
// start a variable. Each prerequisite has its own line, joined to the one before by a backslash.
TEST(vxpkgDepfile, SpacesHashesAndDollarsAreEscapedAsMakeReadsThem)
{
    EXPECT_EQ(tools::MakeDepfile("out/p.pkg", {"data/manifest.xml", "data/strings#de.xml", "my dir/$x.png"}),
              "out/p.pkg: \\\n  data/manifest.xml \\\n  data/strings\\#de.xml \\\n  my\\ dir/$$x.png\n");
}

TEST_F(vxpkgSourceRootTest, CommandLineWritesTheDepfileOfEverySourceRead)
{
    const fsys::path manifest = WriteManifest();
    Write(m_Generated / "sub/made.txt", "made");
    const fsys::path out = m_Temp.Path() / "p.pkg";
    const fsys::path depfile = m_Temp.Path() / "p.pkg.d";
    // The shell splits this line at spaces and the paths are not quoted, so the temporary folder's
    // path must hold none.
    const std::string command = std::string(VXPKG_EXE) + " build --source-root " + m_Generated.string() +
                                " --depfile " + depfile.string() + " " + manifest.string() + " " +
                                out.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(depfile);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The expected text comes from MakeDepfile itself, so this checks the list of sources and the
    // writing; the format is checked by the test above.
    EXPECT_EQ(text, tools::MakeDepfile(out, {manifest, m_Data / "hand.txt", m_Generated / "sub/made.txt"}));
    // An option without its value has to give a failing exit status. The error output is discarded
    // to keep the test log readable.
    EXPECT_NE(std::system((std::string(VXPKG_EXE) + " build --depfile 2>/dev/null").c_str()), 0);
}

} // namespace
