/*
 * Loads small XML documents from memory into CSettings and checks the tree that results: elements
 * become child groups, attributes become values on them, and a named_object wrapper gives the
 * group inside it a second name. The fixture pairs the settings with a log capture, so a test can
 * check both what a load built and what it reported. The parameterized cases vary where the
 * wrapper stands and how its name is written.
 */
#include "vx/core/Settings.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace vx::core
{
namespace
{

const std::string s_Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

class SettingsTest : public testing::Test
{
protected:
    // The text comes from memory, so the path opens no file; it reappears in the error message of
    // a failed load.
    bool Load(const std::string& text)
    {
        return m_Settings.LoadXmlText(text.data(), text.size(), CPathString(u"doc.xml"));
    }

    CSettings m_Settings;
    test::CLogCapture m_Log;
};

TEST_F(SettingsTest, ElementsBecomeGroupsAndAttributesPairs)
{
    ASSERT_TRUE(Load(s_Decl + "<game title='Farm' fps=\"60\"><window w='800' h='600'/>text<audio/></game>"));
    CSettingsGroup* game = m_Settings.FindChild("game", false);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetString("title"), "Farm");
    EXPECT_EQ(game->GetAttributeInt("fps"), 60);
    // The loose text between the two elements adds no group, so the count covers window and audio.
    EXPECT_EQ(game->CountChildren(g_EmptyId), 2u);
    EXPECT_EQ(game->FindChild("window", false)->GetIntVector("w")[0], 800);
}

TEST_F(SettingsTest, NamedObjectRecordsItsChildUnderItsName)
{
    ASSERT_TRUE(Load(s_Decl + "<world><named_object name='castle'><house size='3'/></named_object></world>"));
    CSettingsGroup* world = m_Settings.FindChild("world", false);
    ASSERT_NE(world, nullptr);
    CSettingsGroup* byKey = world->FindNamedChild("castle", false);
    ASSERT_NE(byKey, nullptr);
    EXPECT_EQ(byKey, world->FindChild("house", false));
    EXPECT_EQ(byKey->GetAttributeInt("size"), 3);
    // The wrapper leaves no group of its own: house hangs directly under world.
    EXPECT_EQ(world->CountChildren(g_EmptyId), 1u);
}

struct NamedObjectCase
{
    const char* name;
    std::string body;
    // Path of named keys from the root to the "leaf" group; "" means the leaf is a plain child.
    std::vector<const char*> where;
    const char* key;
};

void PrintTo(const NamedObjectCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsNamedObjectTest : public SettingsTest, public testing::WithParamInterface<NamedObjectCase>
{
};

TEST_P(SettingsNamedObjectTest, AttachesToNearestGroupUnderItsName)
{
    const NamedObjectCase& c = GetParam();
    ASSERT_TRUE(Load(s_Decl + c.body));
    // With an empty path the loop does not run and the settings root itself is the parent, as in
    // AtDepthZero.
    CSettingsGroup* parent = &m_Settings;
    for (const char* child : c.where)
    {
        parent = parent->FindChild(child, false);
        ASSERT_NE(parent, nullptr) << child;
    }
    CSettingsGroup* leaf = parent->FindChild("leaf", false);
    ASSERT_NE(leaf, nullptr);
    if (*c.key)
        EXPECT_EQ(parent->FindNamedChild(IdString(c.key), false), leaf);
    else
        EXPECT_EQ(parent->FindNamedChild(g_EmptyId, false), nullptr);
    EXPECT_EQ(leaf->GetAttribute("v"), "1");
}

// In Nested the innermost name wins. DecodedName expects the key with its ampersand unescaped,
// although longer runs of entities stand in the attributes around it.
INSTANTIATE_TEST_SUITE_P(
    Guards, SettingsNamedObjectTest,
    testing::Values(
        NamedObjectCase{"AtDepthZero", "<named_object name='top'><leaf v='1'/></named_object>", {}, "top"},
        NamedObjectCase{
            "WithoutName", "<r><named_object other='x'><leaf v='1'/></named_object></r>", {"r"}, ""},
        NamedObjectCase{"Nested",
                        "<r><named_object name='outer'><named_object name='inner'><leaf v='1'/>"
                        "</named_object></named_object></r>",
                        {"r"},
                        "inner"},
        NamedObjectCase{"DecodedName",
                        "<r><named_object x='&lt;&lt;&lt;&lt;&lt;' name='a&amp;b' y='&gt;&gt;&gt;&gt;'>"
                        "<leaf v='1' w='&quot;&quot;&quot;&quot;&quot;&quot;&quot;'/></named_object></r>",
                        {"r"},
                        "a&b"},
        NamedObjectCase{
            "CaseInsensitive", "<r><Named_Object NAME='k'><leaf v='1'/></Named_Object></r>", {"r"}, "k"}));

TEST_F(SettingsTest, MalformedDocumentKeepsWhatWasBuiltAndLogs)
{
    // The text breaks off inside an attribute value of c, when a is open and b is complete, so
    // both must outlive the failure.
    EXPECT_FALSE(Load(s_Decl + "<a x='1'><b y='2'/><c z='"));
    EXPECT_EQ(m_Log.Count("core", misc::LogError, "CSettings::LoadXml failed on file doc.xml"), 1u);
    CSettingsGroup* a = m_Settings.FindChild("a", false);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->FindChild("b", false), nullptr);
}

TEST_F(SettingsTest, LongNamesAreCutAndLogged)
{
    const std::string longName(100, 'n');
    ASSERT_TRUE(Load(s_Decl + "<" + longName + " " + longName + "='v'/>"));
    CSettingsGroup* group = m_Settings.FirstChild();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Name().Text(), std::string(87, 'n'));
    // One message is for the element name, the other for the attribute name.
    EXPECT_EQ(m_Log.CountContaining("String length '" + longName + "' is too long, must be 88 chars"), 2u);
    // The full name still finds the attribute stored under a cut name. The lookup follows the
    // count so that it cannot add to it.
    EXPECT_EQ(group->GetAttribute(IdString(std::string_view(longName))), "v");
}

} // namespace
} // namespace vx::core
