/*
 * Loads settings from XML files in a temporary folder and checks the resulting tree together with
 * the log lines. The fixture's Write puts a text on disk and returns its path for
 * LoadSettingsXmlFile, and one settings object collects what a test loads. The last test goes the
 * full way round, from an XML writer through SaveXmlFile and back into settings.
 */
#include "vx/fs/SettingsXml.h"

#include "vx/fs/XmlFile.h"
#include "vx/misc/XmlWriter.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vx::fs
{
namespace
{

const std::string s_Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

class SettingsXmlTest : public testing::Test
{
protected:
    CPathString Write(const char* name, const std::string& text)
    {
        const auto path = m_Dir.Path() / name;
        // The unnamed stream closes at the end of this statement, so the text is on file before
        // the path is handed out.
        std::ofstream(path, std::ios::binary) << text;
        return CPathString(path.u16string());
    }

    test::CTempDir m_Dir;
    core::CSettings m_Settings;
    test::CLogCapture m_Log;
};

TEST_F(SettingsXmlTest, TwoDocumentsGiveTwoChildren)
{
    ASSERT_TRUE(LoadSettingsXmlFile(m_Settings, Write("a.xml", s_Decl + "<first/>")));
    ASSERT_TRUE(LoadSettingsXmlFile(m_Settings, Write("b.xml", s_Decl + "<second/>")));
    // The second load adds its root beside the first one instead of replacing it.
    EXPECT_EQ(m_Settings.CountChildren(core::g_EmptyId), 2u);
    EXPECT_EQ(m_Log.Count("core", misc::LogDetail,
                          "CSettings::LoadXml loading " + (m_Dir.Path() / "a.xml").string()),
              1u);
}

TEST_F(SettingsXmlTest, MissingFileFailsWithBothLines)
{
    const auto path = m_Dir.Path() / "missing.xml";
    EXPECT_FALSE(LoadSettingsXmlFile(m_Settings, CPathString(path.u16string())));
    EXPECT_EQ(m_Log.Count("core", misc::LogError, "CSettings::LoadXml failed on file " + path.string()), 1u);
    // The second message is matched by a part of its text, and its category is left open.
    EXPECT_EQ(m_Log.CountContaining("open \"" + path.string() + "\""), 1u);
}

TEST_F(SettingsXmlTest, WrittenSettingsReadBackUnchanged)
{
    // Holds the five characters XML has entities for, and a two-byte UTF-8 letter that must come
    // back as the same bytes.
    const char* const tricky = "a & b < c \"quoted\" 'single' > \xC3\xA9";
    misc::CXmlWriter writer;
    {
        // The inner scope ends both elements, child before root, before the writer is saved.
        misc::CXmlWriter::CElement root(writer, "profile");
        root.WriteAttribute("name", tricky);
        misc::CXmlWriter::CElement child(root, "slot");
        child.WriteAttribute("coins", "120");
    }
    const CPathString path((m_Dir.Path() / "profile.xml").u16string());
    ASSERT_TRUE(SaveXmlFile(writer, path));
    ASSERT_TRUE(LoadSettingsXmlFile(m_Settings, path));
    core::CSettingsGroup* profile = m_Settings.FindChild("profile", false);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->GetString("name"), tricky);
    EXPECT_EQ(profile->FindChild("slot", false)->GetAttributeInt("coins"), 120);
}

} // namespace
} // namespace vx::fs
