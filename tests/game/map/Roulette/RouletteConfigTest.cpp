/*
 * Checks how the roulette's configuration is read from XML: the roll parameter sets, the item
 * records and the lookup of a record by name. The reading tests parse a small text through
 * CElement, pass its first element to the reader and compare what comes back. A log capture opened
 * before the call counts the reports, so bad input is seen to be both reported and survived. In
 * the table of roll cases the screw value marks each set, showing which sets were read and in what
 * order.
 */
#include "map/Roulette/RouletteItem.h"
#include "map/Roulette/RouletteRollParams.h"

#include "support/LogCapture.h"

#include "vx/core/Settings.h"
#include "vx/core/SettingsGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game::test
{
namespace
{

// The first element of the XML text.
class CElement
{
public:
    explicit CElement(const std::string& body)
    {
        const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body;
        EXPECT_TRUE(m_Tree->LoadXmlText(xml.data(), xml.size(), vx::CPathString(u"config")));
    }
    const vx::core::CSettingsGroup& Get() const { return *m_Tree->FirstChild(); }

private:
    // Initialised before the constructor body runs, so the tree exists when the text is loaded.
    // Get refers into it, so the CElement must outlive any use of that element.
    std::shared_ptr<vx::core::CSettings> m_Tree = std::make_shared<vx::core::CSettings>();
};

struct SParamsCase
{
    const char* m_Name;
    const char* m_Xml;
    std::vector<int32_t> m_Screws; // of the sets read, in order
    size_t m_NeverStop;            // lines about sets that never stop
    size_t m_Missing;              // "child_tag" assertions
    bool m_Three;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const SParamsCase& c, std::ostream* out)
{
    *out << c.m_Name;
}

class RouletteRollParamsRead : public testing::TestWithParam<SParamsCase>
{
};

// The sets are found by the ids "roll1" .. "rollN", N the number of children, whatever their order; a missing
// id is reported and skipped; a set whose reel could never stop is reported and kept.
TEST_P(RouletteRollParamsRead, ReadsTheSetsByTheirIds)
{
    const SParamsCase& c = GetParam();
    vx::test::CLogCapture log;
    const CElement element(c.m_Xml);
    const std::vector<CRouletteRollParams> sets = ReadRollParams(element.Get());
    std::vector<int32_t> screws;
    for (const CRouletteRollParams& set : sets)
        screws.push_back(set.m_Screw);
    EXPECT_EQ(screws, c.m_Screws);
    // NeverStopping keeps three sets but expects two lines: its last two sets differ only in
    // bounds, 20 to 30 above the screw of 10 against 5 to 11 around it.
    EXPECT_EQ(log.CountContaining("never let a reel stop"), c.m_NeverStop);
    // In AMissingId three children mean roll1 to roll3 are sought: roll2 is absent, one assertion,
    // and roll7 is never asked for, so 70 does not appear.
    EXPECT_EQ(log.CountAssertions("child_tag"), c.m_Missing);
    EXPECT_EQ(log.CountAssertions("m_rollParams.size()==3"), c.m_Three ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Roulette, RouletteRollParamsRead,
    testing::Values(
        SParamsCase{"ThreeOutOfOrder",
                    R"(<p><roll id="roll3" screw="30" decrement="1"/><roll id="roll1" screw="10" decrement="1"/>
                       <roll id="roll2" screw="20" decrement="1" velocity_min_bound="5"/></p>)",
                    {10, 20, 30}, 0, 0, true},
        SParamsCase{"AMissingId",
                    R"(<p><roll id="roll1" screw="10" decrement="1"/><roll id="roll7" screw="70" decrement="1"/>
                       <roll id="roll3" screw="30" decrement="1"/></p>)",
                    {10, 30}, 0, 1, false},
        SParamsCase{"NeverStopping",
                    R"(<p><roll id="roll1" screw="0" decrement="5"/>
                       <roll id="roll2" screw="10" decrement="0" velocity_min_bound="20" velocity_max_bound="30"/>
                       <roll id="roll3" screw="10" decrement="0" velocity_min_bound="5" velocity_max_bound="11"/></p>)",
                    {0, 10, 10}, 2, 0, true},
        SParamsCase{"Empty", "<p/>", {}, 0, 0, false}),
    [](const testing::TestParamInfo<SParamsCase>& info) { return info.param.m_Name; });

TEST(RouletteItems, ReadsTheRecordsInStripOrder)
{
    vx::test::CLogCapture log;
    const CElement element(R"(<items>
        <item name="token" type="token" image="t"/>
        <item name="bonus_4" type="bonus" value="4" image="b4"/>
        <item name="odd" type="bonus" value="4x" image="b"/>
        <item name="none" type="none" value=""/></items>)");
    const std::vector<CRouletteItem> items = ReadRouletteItems(element.Get());
    // Fatal on a mismatch, since the lines below index up to items[3].
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].m_Name, "token");
    EXPECT_EQ(items[0].m_Type, "token");
    EXPECT_EQ(items[0].m_Image, vx::IdString("t"));
    EXPECT_EQ(items[1].m_Value, 4);
    EXPECT_TRUE(items[1].IsBonus());
    EXPECT_EQ(items[2].m_Value, 0); // not a number
    EXPECT_GE(log.CountAtLeast(vx::misc::LogWarning), 1u);
    EXPECT_EQ(items[3].m_Value, 0);
    EXPECT_TRUE(items[3].m_Image.IsEmpty());
}

// A name no record has gives the first record after the assertion; over no records a blank.
TEST(RouletteItems, FindItemByNameFallsBackToTheFirstRecord)
{
    std::vector<CRouletteItem> items(2);
    items[0].m_Name = "a";
    items[1].m_Name = "b";
    vx::test::CLogCapture log;
    EXPECT_EQ(FindItemByName(items, "b").m_Name, "b");
    EXPECT_EQ(log.CountAssertions("0"), 0u);
    EXPECT_EQ(FindItemByName(items, "c").m_Name, "a");
    EXPECT_EQ(FindItemByName({}, "c").m_Type, CRouletteItem::TypeNone);
    // The count is cumulative: "b" added none, then "c" over two records and "c" over an empty
    // list added one each.
    EXPECT_EQ(log.CountAssertions("0"), 2u);
}

} // namespace
} // namespace game::test
