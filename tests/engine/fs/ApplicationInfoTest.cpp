/*
 * Loads "game.xml" from a temporary directory through CApplicationInfo and checks the values, the
 * data folders, the settings tree and the log lines that result. The fixture points the sources at
 * that directory; a test writes its XML files first and then calls Load. Load reads the base file,
 * names the user and common data folders after company and product, and then looks in the common
 * folder for an override. Because the folders are settled before the override is read, an override
 * can change the product but not the folders.
 */
#include "vx/fs/ApplicationInfo.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using vx::CPathString;
using vx::IdString;
using vx::fs::CApplicationInfo;

class ApplicationInfoTest : public testing::Test
{
protected:
    // Makes just the two base folders. The company and product folders are left to Load, so a test
    // can tell whether it made them.
    ApplicationInfoTest()
    {
        fs::create_directories(AppBase());
        fs::create_directories(CommonBase());
        m_Sources.gameXml = CPathString((m_Temp.Path() / "game.xml").u16string());
        m_Sources.appDataBase = CPathString(AppBase().u16string());
        m_Sources.commonAppDataBase = CPathString(CommonBase().u16string());
    }

    fs::path AppBase() const { return m_Temp.Path() / "app"; }
    fs::path CommonBase() const { return m_Temp.Path() / "common"; }
    fs::path CommonFolder() const { return CommonBase() / "Acme" / "Orchard"; }

    // Writes an XML document: the declaration, then `body`.
    static void Write(const fs::path& path, const std::string& body)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" << body;
    }

    // Company and product are fixed, so the data folders are Acme/Orchard below both bases, which
    // is where CommonFolder() expects the overrides.
    void WriteGameXml(const std::string& attributes)
    {
        Write(m_Temp.Path() / "game.xml",
              "<settings company=\"Acme\" product=\"Orchard\" " + attributes + "/>");
    }

    static mode_t Mode(const fs::path& path)
    {
        struct stat info
        {
        };
        // An EXPECT, because the fatal ASSERT macros cannot be used in a function that returns a
        // value. After a failed stat the zeroed struct gives mode 0.
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
        return info.st_mode & 07777;
    }

    vx::test::CTempDir m_Temp;
    vx::test::CLogCapture m_Log;
    CApplicationInfo::SSources m_Sources;
};

TEST_F(ApplicationInfoTest, CompanyAndProductNameBothDataFolders)
{
    WriteGameXml("version=\"103\" debug=\"\" full_version=\"1.3.0\" window_title=\"Orchard $title\"");
    // With the umask cleared, missing write bits must come from Load itself; a usual umask of 022
    // would hide folders made too open. It is restored before the first ASSERT, which may leave
    // the test early.
    const mode_t saved = ::umask(0);
    CApplicationInfo info(m_Sources);
    const bool loaded = info.Load();
    ::umask(saved);

    ASSERT_TRUE(loaded);
    EXPECT_EQ(info.GetCompany(), u"Acme");
    EXPECT_EQ(info.GetProduct(), u"Orchard");
    EXPECT_EQ(info.GetVersion(), 103);
    // An empty attribute reads as 0.
    EXPECT_EQ(info.GetDebug(), 0);
    EXPECT_EQ(info.GetFullVersion(), u"1.3.0");
    EXPECT_EQ(info.GetWindowTitle(), u"Orchard $title");
    EXPECT_EQ(info.GetUserDataFolder().Text(), (AppBase() / "Acme" / "Orchard").u16string());
    EXPECT_EQ(info.GetCommonDataFolder().Text(), CommonFolder().u16string());
    // 022 are the write bits of group and others; neither may be set on a folder that Load makes.
    for (const fs::path& folder : {AppBase() / "Acme", AppBase() / "Acme" / "Orchard", CommonFolder()})
        EXPECT_EQ(Mode(folder) & 022, 0u) << folder;
}

TEST_F(ApplicationInfoTest, MalformedNumberKeepsThePreviousValueAndLogs)
{
    WriteGameXml("version=\"12px\" debug=\"3\"");
    CApplicationInfo info(m_Sources);
    ASSERT_TRUE(info.Load());
    // The leading 12 is not taken: a value that is not wholly a number leaves the field at 0. Load
    // still succeeds and goes on to read debug.
    EXPECT_EQ(info.GetVersion(), 0);
    EXPECT_EQ(info.GetDebug(), 3);
    EXPECT_EQ(m_Log.CountContaining("12px"), 1u);
}

TEST_F(ApplicationInfoTest, OverrideReplacesOnlyItsKeysAndMakesNoFolderAgain)
{
    WriteGameXml("version=\"103\" debug=\"1\"");
    Write(CommonFolder() / "win.game.xml", "<settings product=\"Grove\" version=\"104\"/>");
    // Never read, because "win.game.xml" in the same folder goes first; otherwise the version
    // would be 999.
    Write(CommonFolder() / "game.xml", "<settings version=\"999\"/>");
    CApplicationInfo info(m_Sources);
    ASSERT_TRUE(info.Load());

    const std::string line =
        "Loading additional game.xml from '" + (CommonFolder() / "win.game.xml").string() + "'";
    EXPECT_EQ(m_Log.Count("core", 1, line), 1u);
    EXPECT_EQ(info.GetVersion(), 104);
    EXPECT_EQ(info.GetDebug(), 1);
    EXPECT_EQ(info.GetCompany(), u"Acme");
    EXPECT_EQ(info.GetProduct(), u"Grove");
    // The folder keeps the product name of the base file, although GetProduct already gives the
    // override's.
    EXPECT_EQ(info.GetUserDataFolder().Text(), (AppBase() / "Acme" / "Orchard").u16string());
    EXPECT_FALSE(fs::exists(AppBase() / "Acme" / "Grove"));
    // The settings group found in the tree is now the override's, which has no debug attribute,
    // while GetDebug keeps the 1 read from the base file. Tree and getters can therefore differ
    // after an override.
    EXPECT_EQ(info.GetSettings().FindChild(IdString("settings"), false)->GetString(IdString("debug")), "");
}

TEST_F(ApplicationInfoTest, CommonGameXmlStandsInForMissingOverride)
{
    WriteGameXml("version=\"103\"");
    Write(CommonFolder() / "game.xml", "<settings version=\"105\"/>");
    CApplicationInfo info(m_Sources);
    ASSERT_TRUE(info.Load());
    EXPECT_EQ(info.GetVersion(), 105);
}

TEST_F(ApplicationInfoTest, MalformedOverrideFailsAndLeavesTheTree)
{
    WriteGameXml("version=\"103\"");
    // The tag is never closed, so the document cannot be parsed. Load reports failure, but what
    // the base file gave stays: 103 in both the getter and the tree.
    Write(CommonFolder() / "win.game.xml", "<settings version=\"104\"");
    CApplicationInfo info(m_Sources);
    EXPECT_FALSE(info.Load());
    EXPECT_EQ(info.GetVersion(), 103);
    EXPECT_EQ(info.GetSettings().FindChild(IdString("settings"), false)->GetString(IdString("version")),
              "103");
}

TEST_F(ApplicationInfoTest, WritableCommonFolderIsIgnored)
{
    WriteGameXml("version=\"103\"");
    Write(CommonFolder() / "win.game.xml", "<settings version=\"104\"/>");
    // When others can write to the common folder, it is dropped as a whole: its path becomes empty
    // and the override with 104 is not read. Load still succeeds with the base file alone.
    fs::permissions(CommonFolder(), fs::perms::others_write, fs::perm_options::add);
    CApplicationInfo info(m_Sources);
    ASSERT_TRUE(info.Load());
    EXPECT_TRUE(info.GetCommonDataFolder().IsEmpty());
    EXPECT_EQ(info.GetVersion(), 103);
    EXPECT_EQ(m_Log.CountContaining("common data folder"), 1u);
}

TEST_F(ApplicationInfoTest, MissingSettingsGroupKeepsTheDefaults)
{
    // Attributes are read from the "settings" group alone, so the company named here has no effect
    // and the default stays.
    Write(m_Temp.Path() / "game.xml", "<other company=\"Acme\"/>");
    CApplicationInfo info(m_Sources);
    ASSERT_TRUE(info.Load());
    EXPECT_EQ(info.GetCompany(), u"Kestrova Pellwick");
    EXPECT_EQ(info.GetProduct(), u"");
}

TEST_F(ApplicationInfoTest, MissingGameXmlFailsAndMakesNoFolder)
{
    CApplicationInfo info(m_Sources);
    EXPECT_FALSE(info.Load());
    EXPECT_TRUE(info.GetUserDataFolder().IsEmpty());
    EXPECT_TRUE(info.GetCommonDataFolder().IsEmpty());
    // Load gives up before it makes folders, so a failed load leaves nothing on the disk.
    EXPECT_TRUE(fs::is_empty(AppBase()));
}

TEST_F(ApplicationInfoTest, DefaultResourceProfileIsFoundDepthFirst)
{
    // The search goes down into <a> before it looks at the next sibling, so the nested "hd" wins
    // over "sd", which lies nearer the top.
    Write(m_Temp.Path() / "game.xml",
          "<settings company=\"Acme\" product=\"Orchard\"><a><resources_profiles default=\"hd\"/></a>"
          "<resources_profiles default=\"sd\"/></settings>");
    CApplicationInfo info(m_Sources);
    ASSERT_TRUE(info.Load());
    EXPECT_EQ(info.GetDefaultResourceProfile().Text(), "hd");

    // Overwrites the same file, now without a profile; a second object reads it, so nothing is
    // left over from the first load.
    WriteGameXml("");
    CApplicationInfo plain(m_Sources);
    ASSERT_TRUE(plain.Load());
    EXPECT_TRUE(plain.GetDefaultResourceProfile().IsEmpty());
}

// The game merges its configuration files into the tree of "game.xml"; a document that cannot be parsed
// is logged and refused.
TEST_F(ApplicationInfoTest, MergedDocumentsBecomeFurtherTopGroups)
{
    WriteGameXml("debug=\"2\"");
    CApplicationInfo info(m_Sources);
    ASSERT_TRUE(info.Load());
    const std::string config = "<?xml version=\"1.0\"?><config><constants/></config>";

    ASSERT_TRUE(info.MergeSettingsText(config, CPathString(u"config")));
    // The unclosed element is refused. The second argument is the name under which the failure is
    // logged.
    EXPECT_FALSE(info.MergeSettingsText("<config>", CPathString(u"broken")));

    const vx::core::CSettingsGroup* merged = info.GetSettings().FindChild(IdString("config"), false);
    ASSERT_NE(merged, nullptr);
    EXPECT_NE(merged->FindChild(IdString("constants"), false), nullptr);
    EXPECT_NE(info.GetSettings().FindChild(IdString("settings"), false), nullptr);
    // Merging changes the tree and leaves the values read by Load as they were.
    EXPECT_EQ(info.GetDebug(), 2);
    EXPECT_EQ(m_Log.CountContaining("CSettings::LoadXml failed on file broken"), 1u);
}

TEST(ApplicationInfoInstanceTest, AReplacementStandsInUntilItIsGivenBack)
{
    // Empty sources are enough, since Load is not called here.
    CApplicationInfo replacement{CApplicationInfo::SSources{}};
    CApplicationInfo* previous = CApplicationInfo::ReplaceInstance(&replacement);
    EXPECT_EQ(&CApplicationInfo::Instance(), &replacement);
    // Puts back whatever was set before, before `replacement` leaves scope; the call returns the
    // object it takes out.
    EXPECT_EQ(CApplicationInfo::ReplaceInstance(previous), &replacement);
}

} // namespace
