/*
 * Plants unusable numbers in scratch copies of real content and checks that the content tools
 * reject them by name. The GUI checker and the package builder run on the same damaged package and
 * are held to the same list of messages. The clip tool and the level check each get their own copy
 * with one damaged attribute. The source data is only read; edits go to temporary directories.
 */
#include "vxclip/ClipTool.h"
#include "vxguilint/GuiLint.h"
#include "vxlevel/LevelCommand.h"
#include "vxpkg/PackageBuilder.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"
#include "vx/res/ResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

namespace
{

namespace fsys = std::filesystem;
using namespace vx;

// What the content tools must name in a copy of the main package whose GUI holds four bad numbers.
const char* const s_Named[] = {
    "page_size 'nan': not a finite number",
    "flex '2147483647': not a weight",
    "width '5e9': out of range",
    "top 'nan': not a finite number",
};

// A scratch copy of the main package: the welcome dialog's top inset, its title's width and its page size
// are bad, and so is the flex weight of the first cell of the prices.
class toolsBadNumbers : public testing::Test
{
protected:
    // Copies the whole package, then damages gui.xml in place. Since 5e9 is finite, its expected
    // message speaks of range, unlike the two nan values.
    toolsBadNumbers()
    {
        fsys::copy(fsys::path(VX_DATA_SOURCE) / "main_package", m_Package, fsys::copy_options::recursive);
        const fsys::path gui = m_Package / "gui" / "gui.xml";
        std::string text = test::ReadTextFile(gui);
        for (const auto& [from, to] : {std::pair{R"(top="32")", R"(top="nan")"},
                                       std::pair{R"(width="1360")", R"(width="5e9")"},
                                       std::pair{R"(page_size="3")", R"(page_size="nan")"},
                                       std::pair{R"(<cell flex="2")", R"(<cell flex="2147483647")"}})
        {
            // Only the first occurrence is replaced, so the edits depend on the order of elements
            // in the shipped file. If that file no longer contains the text, the test fails here
            // with the text named, and the remaining edits still go ahead.
            const size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos)
                text.replace(at, std::string(from).size(), to);
        }
        test::WriteTextFile(gui, text);
    }

    // Must stay above m_Package, whose initialiser calls Path() on it; members are initialised in
    // declaration order.
    test::CTempDir m_Temp;
    const fsys::path m_Package = m_Temp.Path() / "main_package";
};

TEST_F(toolsBadNumbers, TheGuiCheckerNamesEachBadNumberAsAnError)
{
    tools::guilint::CGuiLint lint;
    ASSERT_TRUE(lint.AddManifest((m_Package / "manifest.xml").string()));
    lint.Run();
    for (const char* named : s_Named)
    {
        const auto& findings = lint.Findings();
        // A finding counts only if it is marked as an error, so the same text given as a mere
        // warning would fail the test.
        EXPECT_TRUE(std::any_of(findings.begin(), findings.end(),
                                [&](const tools::guilint::SFinding& finding)
                                { return finding.error && finding.text.find(named) != std::string::npos; }))
            << named;
    }
}

TEST_F(toolsBadNumbers, ThePackageBuilderRefusesTheGuiNamingEachBadNumber)
{
    res::CResourceManager manager;
    g_ResourceManager = &manager;
    tools::CPackageBuilder builder;
    // Generated sources are taken from the build's own tree, not from the scratch copy, so the
    // root must be set before Describe.
    builder.SetSourceRoot(fsys::path(VX_GENERATED_ROOT) / "main_package");
    ASSERT_TRUE(builder.UseSoundGroups(fsys::path(VX_DATA_SOURCE) / "properties" / "custom_sound_groups.xml"));
    tools::SPackageContent content;
    EXPECT_FALSE(builder.Describe(m_Package / "manifest.xml", content));
    // All four messages are looked for in one error string, so the builder has to go on past the
    // first bad number and gather the rest.
    for (const char* named : s_Named)
        EXPECT_NE(builder.GetError().find(named), std::string::npos) << named << "\n" << builder.GetError();
    g_ResourceManager = nullptr;
}

// A copy of a file with one text replaced.
fsys::path CopyReplacing(const fsys::path& from, const fsys::path& to, const std::string& text,
                         const std::string& replacement)
{
    fsys::create_directories(to.parent_path());
    std::string body = test::ReadTextFile(from);
    // Only the first match is replaced. When there is none, the calling test is marked as failed
    // and an unchanged copy is still written.
    const size_t at = body.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    if (at != std::string::npos)
        body.replace(at, text.size(), replacement);
    test::WriteTextFile(to, body);
    return to;
}

TEST(toolsBadNumbersClip, TheClipToolRefusesAClipWithANumberThatIsNotFiniteNamingIt)
{
    test::CTempDir temp;
    test::CLogCapture log;
    // Turns the first coordinate of a point into nan and leaves the second valid. The message must
    // quote the whole attribute value, 'nan 100'.
    const fsys::path clip = CopyReplacing(fsys::path(VX_DATA_SOURCE) / "main_package" / "clips" / "butterfly.xml",
                                          temp.Path() / "butterfly.xml", R"(p="50 100")", R"(p="nan 100")");
    std::string fault;
    EXPECT_FALSE(tools::BuildClip(clip.string(), (temp.Path() / "butterfly.clip").string(), fault));
    EXPECT_NE(fault.find("'p' is not a number: 'nan 100'"), std::string::npos) << fault;
    // A refused clip must leave no output file behind.
    EXPECT_FALSE(fsys::exists(temp.Path() / "butterfly.clip"));
}

TEST(toolsBadNumbersLevel, TheLevelCheckRefusesAnOffsetThatIsNotFiniteNamingIt)
{
    test::CTempDir temp;
    test::CLogCapture log;
    const fsys::path sample = fsys::path(VX_SAMPLE_LEVEL).parent_path();
    // The whole folder is copied because the check starts from level.xml while the bad offset sits
    // in SampleScene.xml beside it. The call below then overwrites that one scene, reading from
    // the untouched original.
    fsys::copy(sample, temp.Path() / "sample", fsys::copy_options::recursive);
    CopyReplacing(sample / "SampleScene.xml", temp.Path() / "sample" / "SampleScene.xml", R"(offset="1980 1040")",
                  R"(offset="nan 1040")");
    std::string out;
    std::string err;
    // The command reports failure through its return value, 1. The message may arrive in either
    // stream, so the two are joined before searching.
    EXPECT_EQ(tools::level::RunLevelCommand({"--check", "--werror", (temp.Path() / "sample" / "level.xml").string()},
                                            out, err),
              1);
    EXPECT_NE((out + err).find("attribute 'offset': 'nan 1040' is not two finite numbers"), std::string::npos)
        << out << err;
}

} // namespace
