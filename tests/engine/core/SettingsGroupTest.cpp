/*
 * Pins down how a settings group stores text attributes, converts them on reading and links to its
 * children. Attributes go in as text and are parsed by the typed readers: the Read calls report
 * success and leave their output alone on failure, while the Get calls return a fallback. Numbers
 * that do not parse are also logged, which the tests observe through a log capture. The tree tests
 * share one fixture whose groups repeat a name at two depths, so that shallow and deep searches
 * give different answers.
 */
#include "vx/core/SettingsGroup.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace vx::core
{
namespace
{

CSettingsGroup::Ptr Group(const char* name)
{
    return std::make_shared<CSettingsGroup>(IdString(name));
}

// The match is exact and case-sensitive, so "True" and "1" both read as false.
TEST(SettingsGroupTest, BoolIsTrueOnlyForLowerCaseTrue)
{
    CSettingsGroup group;
    group.AddAttributeText("a", "true");
    group.AddAttributeText("b", "True");
    group.AddAttributeText("c", "1");
    EXPECT_TRUE(group.GetBool("a"));
    EXPECT_FALSE(group.GetBool("b"));
    EXPECT_FALSE(group.GetBool("c"));
    // Starts as true so that a stray write of false for the absent key would show.
    bool out = true;
    EXPECT_FALSE(group.ReadBool("absent", out));
    EXPECT_TRUE(out);
}

// A present but empty value counts as a successful read of zero; an absent key is a failed read.
// Callers can therefore preset a default and ignore the result, as long as the attribute is not
// there at all.
TEST(SettingsGroupTest, EmptyValueReadsZeroAndAbsentLeavesOutputUnchanged)
{
    CSettingsGroup group;
    group.AddAttributeText("empty", "");
    int32_t i = 5;
    float f = 5;
    EXPECT_TRUE(group.ReadInt("empty", i));
    EXPECT_TRUE(group.ReadFloat("empty", f));
    EXPECT_EQ(i, 0);
    EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(group.GetUnsigned("empty"), 0u);

    // The outputs are set back to non-zero values, since the reads above left zeros that would
    // hide an unwanted write.
    i = 5;
    f = 5;
    std::string s = "kept";
    CColor color;
    EXPECT_FALSE(group.ReadInt("absent", i));
    EXPECT_FALSE(group.ReadFloat("absent", f));
    EXPECT_FALSE(group.ReadString("absent", s));
    EXPECT_FALSE(group.ReadColor("absent", color));
    EXPECT_EQ(i, 5);
    EXPECT_EQ(f, 5.0f);
    EXPECT_EQ(s, "kept");
    EXPECT_EQ(color, CColor(255, 255, 255, 255));
    EXPECT_EQ(group.GetAttributeInt("absent", 9), 9);
    // The two colour fallbacks differ: ReadColor keeps the caller's opaque white, whereas GetColor
    // answers transparent black.
    EXPECT_EQ(group.GetColor("absent"), CColor(0, 0, 0, 0));
    // Compares addresses, not texts: GetString returns a reference, and for an absent key it must
    // refer to the shared empty string rather than to a temporary.
    EXPECT_EQ(&group.GetString("absent"), &g_EmptyString);
}

struct BadNumberCase
{
    const char* text;
    bool asFloat;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the case readably in its
// output.
void PrintTo(const BadNumberCase& c, std::ostream* os)
{
    *os << '"' << c.text << (c.asFloat ? "\" as float" : "\" as int");
}

class SettingsBadNumberTest : public testing::TestWithParam<BadNumberCase>
{
};

// Repeated reads stand for a widget that asks again on each frame. A float case makes 3 x 2 = 6
// failing reads and an integer case 3 x 3 = 9, yet one warning in all is allowed.
TEST_P(SettingsBadNumberTest, KeepsTheDefaultAndLogsOnce)
{
    const auto [text, asFloat] = GetParam();
    CSettingsGroup group;
    group.AddAttributeText("n", text);
    test::CLogCapture log;
    for (int frame = 0; frame < 3; ++frame)
    {
        if (asFloat)
        {
            float out = 2.5f;
            EXPECT_FALSE(group.ReadFloat("n", out));
            EXPECT_EQ(out, 2.5f);
            EXPECT_EQ(group.GetFloat("n"), 0.0f);
        }
        else
        {
            int32_t out = 7;
            EXPECT_FALSE(group.ReadInt("n", out));
            EXPECT_EQ(out, 7);
            // The caller's own default comes back here, while GetUnsigned has no such argument and
            // falls back to 0.
            EXPECT_EQ(group.GetAttributeInt("n", 3), 3);
            EXPECT_EQ(group.GetUnsigned("n"), 0u);
        }
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].category, "xml");
    EXPECT_EQ(log.Lines()[0].level, misc::LogWarning);
    EXPECT_NE(log.Lines()[0].text.find(std::string("\"n\" value \"") + text + "\""), std::string::npos);
}

// A leading space, a trailing unit, a fraction read as an integer and values out of range all
// fail. So do the spellings of nan and infinity and a hexadecimal float, although strtof would
// accept them.
INSTANTIATE_TEST_SUITE_P(Values, SettingsBadNumberTest,
                         testing::Values(BadNumberCase{"12px", false}, BadNumberCase{" 1", false},
                                         BadNumberCase{"99999999999", false}, BadNumberCase{"1.5", false},
                                         BadNumberCase{"1e400", true}, BadNumberCase{"7.5px", true},
                                         BadNumberCase{"nan", true}, BadNumberCase{"-NaN", true},
                                         BadNumberCase{"inf", true}, BadNumberCase{"-infinity", true},
                                         BadNumberCase{"0x1p3", true}));

// The width and height of the button share a value, and the label shares both key and value with
// the button, so neither may silence the other's warning. Two rounds over three attributes give
// six failing reads and three lines.
TEST(SettingsGroupTest, ABadNumberIsLoggedOnceForEachElementAndKey)
{
    CSettingsGroup button(IdString("button_widget"));
    button.AddAttributeText("width", "nan");
    button.AddAttributeText("height", "nan");
    CSettingsGroup label(IdString("label_widget"));
    label.AddAttributeText("width", "nan");
    test::CLogCapture log;
    for (int frame = 0; frame < 2; ++frame)
    {
        for (const char* key : {"width", "height"})
            EXPECT_EQ(button.GetFloat(key), 0.0f);
        EXPECT_EQ(label.GetFloat("width"), 0.0f);
    }
    EXPECT_EQ(log.Count("xml", misc::LogWarning,
                        "Element \"button_widget\" attribute \"width\" value \"nan\" is not a number"),
              1u);
    EXPECT_EQ(log.Count("xml", misc::LogWarning,
                        "Element \"button_widget\" attribute \"height\" value \"nan\" is not a number"),
              1u);
    EXPECT_EQ(log.Count("xml", misc::LogWarning,
                        "Element \"label_widget\" attribute \"width\" value \"nan\" is not a number"),
              1u);
}

// A bad component becomes 0 by itself and the other is still read: "inf 2.5" gives 0 and 2.5.
// Vectors are also looser than single floats, as 0x1p3 is accepted here and means 1 x 2^3 = 8.
TEST(SettingsGroupTest, ANonFiniteNumberOfAVectorReadsZeroWithALogLine)
{
    CSettingsGroup group(IdString("image"));
    group.AddAttributeText("offset", "inf 2.5");
    group.AddAttributeText("size", "0x1p3 4");
    test::CLogCapture log;
    EXPECT_EQ(group.GetFloatVector("offset"), (std::array<float, 2>{0.0f, 2.5f}));
    EXPECT_EQ(log.CountContaining("\"offset\" value \"inf 2.5\""), 1u);
    // A hexadecimal float reads as C reads it.
    EXPECT_EQ(group.GetFloatVector("size"), (std::array<float, 2>{8.0f, 4.0f}));
    // Still one line in total, so reading "size" added none.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(SettingsGroupTest, NumbersConvertTheWholeText)
{
    CSettingsGroup group;
    group.AddAttributeText("i", "-42");
    group.AddAttributeText("u", "-1");
    group.AddAttributeText("big", "4000000000");
    group.AddAttributeText("f", "2.25");
    group.AddAttributeText("fv", "1.5 -2");
    group.AddAttributeText("half", "3");
    group.AddAttributeText("iv", "0x10 7");
    EXPECT_EQ(group.GetAttributeInt("i"), -42);
    // A minus sign wraps modulo 2^32, so -1 becomes 4294967295.
    EXPECT_EQ(group.GetUnsigned("u"), 4294967295u);
    // 4000000000 lies above the int32 maximum of 2147483647, so unsigned reads must not pass
    // through the signed range.
    EXPECT_EQ(group.GetUnsigned("big"), 4000000000u);
    EXPECT_EQ(group.GetFloat("f"), 2.25f);
    EXPECT_EQ(group.GetFloatVector("fv"), (std::array<float, 2>{1.5f, -2.0f}));
    // A missing second component reads as 0 and does not repeat the first.
    EXPECT_EQ(group.GetFloatVector("half"), (std::array<float, 2>{3.0f, 0.0f}));
    EXPECT_EQ(group.GetIntVector("iv"), (std::array<int32_t, 2>{16, 7}));
    EXPECT_EQ(group.GetIntVector("absent"), (std::array<int32_t, 2>{0, 0}));
}

TEST(SettingsGroupTest, TextsColoursAndIds)
{
    CSettingsGroup group;
    group.AddAttributeText("w", "\xC3\xA9t\xC3\xA9");
    group.AddAttributeText("c", "#128 1 2 3");
    group.AddAttributeText("id", "main_package");
    // The attribute holds UTF-8 and the result is UTF-16: the two bytes C3 A9 become the single
    // unit 00E9.
    EXPECT_EQ(group.GetWString("w"), u"\u00e9t\u00e9");
    EXPECT_EQ(group.GetColor("c"), CColor(1, 2, 3, 128));
    EXPECT_TRUE(group.GetAttributeId("id").Equals(IdString("main_package")));
    EXPECT_TRUE(group.GetAttributeId("absent").IsEmpty());
}

// Adding an attribute does not replace one with the same key, so both values of "b" are kept in
// the order they were added. Which of them a call touches depends on the call.
TEST(SettingsGroupTest, DuplicateKeysFollowTheHalvingSearch)
{
    CSettingsGroup group;
    group.AddAttributeText("c", "3");
    group.AddAttributeText("b", "first");
    group.AddAttributeText("b", "second");
    // Sorted: b(first) b(second) c; the halving meets the middle entry first.
    EXPECT_EQ(group.GetAttribute("b"), "second");

    // SetAttribute changes the first of the equal keys, at index 0, not the middle entry at index
    // 1 that GetAttribute met. The list is inspected directly for that reason.
    group.SetAttribute("b", "changed");
    ASSERT_EQ(group.Attributes().size(), 3u);
    EXPECT_EQ(group.Attributes()[0].value.Text(), "changed");
    EXPECT_EQ(group.Attributes()[1].value.Text(), "second");

    // Removal takes out both entries of the key, leaving one of three.
    group.RemoveAttribute("b");
    ASSERT_EQ(group.Attributes().size(), 1u);
    EXPECT_EQ(group.GetAttribute("c"), "3");
}

// Lookup by halving relies on this order. Bytes compare as unsigned: A is 0x41, _ is 0x5F, a is
// 0x61 and the accented letter starts with 0xC3. As signed chars that last byte would be negative
// and sort first.
TEST(SettingsGroupTest, AttributesStaySortedByUnsignedKeyText)
{
    CSettingsGroup group;
    for (const char* key : {"zeta", "Alpha", "\xC3\xA9", "beta", "_x", "alpha"})
        group.AddAttributeText(key, key);
    std::vector<std::string> keys;
    for (const SettingsAttribute& attribute : group.Attributes())
        keys.emplace_back(attribute.key.Text());
    EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "_x", "alpha", "beta", "zeta", "\xC3\xA9"}));
    for (const char* key : {"zeta", "Alpha", "\xC3\xA9", "beta", "_x", "alpha"})
        EXPECT_EQ(group.GetAttribute(key), key);
    EXPECT_EQ(group.FindAttribute("missing"), nullptr);
}

// GoogleTest builds a new fixture for each test, so a test may add groups or change values without
// affecting the others.
class SettingsTreeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        //  root: a(k=1) [ b, c(k=2) ], b(k=3), "named" -> d
        m_A = Group("a");
        m_A->AddAttributeText("k", "1");
        m_InnerB = Group("b");
        m_C = Group("c");
        m_C->AddAttributeText("k", "2");
        m_A->AddChild(g_EmptyId, m_InnerB);
        m_A->AddChild(g_EmptyId, m_C);
        m_B = Group("b");
        m_B->AddAttributeText("k", "3");
        m_D = Group("d");
        m_Root.AddChild(g_EmptyId, m_A);
        m_Root.AddChild(g_EmptyId, m_B);
        // The key "named" belongs to the link from the root; the group's own name stays "d".
        m_Root.AddChild(IdString("named"), m_D);
    }

    CSettingsGroup m_Root;
    CSettingsGroup::Ptr m_A, m_InnerB, m_C, m_B, m_D;
};

TEST_F(SettingsTreeTest, CountAndWalkChildren)
{
    // An empty name counts every direct child, the keyed one included, but not the two groups
    // inside "a".
    EXPECT_EQ(m_Root.CountChildren(g_EmptyId), 3u);
    EXPECT_EQ(m_Root.CountChildren("b"), 1u);
    EXPECT_EQ(m_Root.FirstChild(), m_A.get());
    EXPECT_EQ(m_A->NextSibling(), m_B.get());
    EXPECT_EQ(m_D->NextSibling(), nullptr);
    // The root has no parent, hence no siblings to walk.
    EXPECT_EQ(m_Root.NextSibling(), nullptr);
    EXPECT_EQ(m_C->Parent(), m_A.get());

    auto unnamed = std::make_shared<CSettingsGroup>();
    m_Root.AddChild(g_EmptyId, unnamed);
    EXPECT_EQ(unnamed->NextSibling(), nullptr);
}

TEST_F(SettingsTreeTest, SearchesGoDepthFirstInDocumentOrder)
{
    EXPECT_EQ(m_Root.FindChild("b", false), m_B.get());
    // The deep search enters "a" before it moves on to the root's second child, so it meets the
    // inner "b" first.
    EXPECT_EQ(m_Root.FindChild("b", true), m_InnerB.get());
    EXPECT_EQ(m_Root.FindChild("c", false), nullptr);
    EXPECT_EQ(m_Root.FindChild("c", true), m_C.get());
    // The inner "b" comes first but has no "k", so the search has to continue past it to the outer
    // one.
    EXPECT_EQ(m_Root.FindChildByAttribute("b", "k", "3", true), m_B.get());
    EXPECT_EQ(m_Root.FindChildByAttribute("c", "k", "2", true), m_C.get());
    // Values are compared as exact text, without trimming the trailing space.
    EXPECT_EQ(m_Root.FindChildByAttribute("c", "k", "2 ", true), nullptr);
    EXPECT_EQ(m_Root.FindNamedChild("named", false), m_D.get());
    // FindNamedChild looks at the key given to AddChild and ignores the group's own name.
    EXPECT_EQ(m_Root.FindNamedChild("d", false), nullptr);
}

TEST_F(SettingsTreeTest, CopyToIsDeepAndKeepsNamedKeys)
{
    CSettingsGroup copy;
    m_Root.CopyTo(copy);
    EXPECT_EQ(copy.CountChildren(g_EmptyId), 3u);
    CSettingsGroup* c = copy.FindChild("c", true);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, m_C.get());
    EXPECT_EQ(c->GetAttribute("k"), "2");
    ASSERT_NE(copy.FindNamedChild("named", false), nullptr);
    EXPECT_TRUE(copy.FindNamedChild("named", false)->Name().Equals(IdString("d")));

    // Changing the source afterwards proves that the copy shares no group with it.
    m_C->SetAttribute("k", "changed");
    EXPECT_EQ(c->GetAttribute("k"), "2");
}

TEST_F(SettingsTreeTest, AttributeCopiesLeaveTheChildrenAndKeysNameOnlyRecordedChildren)
{
    CSettingsGroup attributes;
    m_A->CopyAttributesTo(attributes);
    EXPECT_TRUE(attributes.Name().Equals(IdString("a")));
    EXPECT_EQ(attributes.GetAttribute("k"), "1");
    EXPECT_EQ(attributes.CountChildren(g_EmptyId), 0u);

    EXPECT_TRUE(m_Root.KeyOf(*m_D).Equals(IdString("named")));
    // A child added under an empty key gives the same empty answer as a group that is not a child.
    EXPECT_EQ(m_Root.KeyOf(*m_B).Size(), 0u);
    EXPECT_EQ(m_Root.KeyOf(*m_C).Size(), 0u) << "a grandchild is no child";
}

} // namespace
} // namespace vx::core
