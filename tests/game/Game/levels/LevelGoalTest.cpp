/*
 * Checks how goal descriptors read from XML reach the goals built afterwards. LoadDescriptors
 * fills one static table keyed by type, and a CLevelGoal constructed from a type and a target
 * takes its image, name and tip from there, so the load has to come before the goal. The log
 * capture of the fixture shows which inputs are reported and which pass silently. The last test
 * swaps the inline XML for the sample data and compares it with the string tables.
 */
#include "Game/levels/LevelGoal.h"

#include "support/LogCapture.h"

#include "vx/core/Settings.h"
#include "vx/misc/TextConversion.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string here, so the failure shows up later in
    // whatever uses the text.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The document, given a declaration when it has none.
std::shared_ptr<vx::core::CSettings> Parse(const std::string& text)
{
    auto tree = std::make_shared<vx::core::CSettings>();
    const std::string document =
        text.rfind("<?xml", 0) == 0 ? text : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + text;
    // EXPECT rather than ASSERT, because gtest allows a fatal assertion only in a function
    // returning void; a failed load marks the test and the tree is still returned.
    EXPECT_TRUE(tree->LoadXmlText(document.data(), document.size(), vx::CPathString(u"goals")));
    return tree;
}

// The process-wide descriptors replaced by an inline "goals" document for each test, and emptied after.
class LevelGoalTest : public testing::Test
{
protected:
    // The body runs before the members are destroyed, so m_Log is still capturing during this
    // load.
    ~LevelGoalTest() override { game::CLevelGoal::LoadDescriptors(*Parse("<Goals/>")); }

    void LoadGoals(const std::string& descriptors)
    {
        game::CLevelGoal::LoadDescriptors(*Parse("<Goals>" + descriptors + "</Goals>"));
    }

    vx::test::CLogCapture m_Log;
};

TEST_F(LevelGoalTest, AGoalStartsUnmetWithItsTypesDescriptor)
{
    // Type 0 leaves out image and tip; the zero warning count at the end proves that such gaps are
    // not reported.
    LoadGoals(R"(<goal type="29" image="goal_spent" name="$2016" tip="$2017"/><goal type="0" name="Money"/>)");
    const game::CLevelGoal goal(29, 200);
    EXPECT_EQ(goal.m_Type, 29);
    EXPECT_EQ(goal.m_Target, 200);
    EXPECT_EQ(goal.m_Value, 0);
    EXPECT_FALSE(goal.m_Done);
    EXPECT_EQ(goal.m_Image.Text(), "goal_spent");
    EXPECT_EQ(goal.m_Name, u"$2016");
    EXPECT_EQ(goal.GetTip(), u"$2017");
    const game::CLevelGoal money(0, 10);
    EXPECT_EQ(money.m_Name, u"Money");
    EXPECT_TRUE(money.m_Image.IsEmpty());
    EXPECT_TRUE(money.GetTip().empty());
    EXPECT_EQ(m_Log.CountAtLeast(vx::misc::LogWarning), 0u);
}

TEST_F(LevelGoalTest, TheLaterDescriptorOfATypeWins)
{
    // The element name plays no part, so "other" counts as a descriptor too. The second entry
    // replaces the whole record instead of merging, which is why image "a" is gone.
    LoadGoals(R"(<goal type="31" name="first" image="a"/><other type="31" name="second"/>)");
    EXPECT_EQ(game::CLevelGoal::Descriptors().size(), 1u);
    const game::CLevelGoal goal(31, 1);
    EXPECT_EQ(goal.m_Name, u"second");
    EXPECT_TRUE(goal.m_Image.IsEmpty());
}

TEST_F(LevelGoalTest, ATypeWithoutDescriptorIsReportedAndStaysBlank)
{
    LoadGoals(R"(<goal type="0" name="Money"/>)");
    const game::CLevelGoal goal(5, 3);
    // The text matched is the asserted expression itself, so rewording that condition in the game
    // code breaks this count.
    EXPECT_EQ(m_Log.CountAssertions("it != s_GoalsDesc.end()"), 1u);
    EXPECT_EQ(goal.m_Target, 3);
    EXPECT_TRUE(goal.m_Name.empty());
}

TEST_F(LevelGoalTest, ANegativeOrMissingTypeIsReportedAndStillStored)
{
    LoadGoals(R"(<goal name="none"/><goal type="-3" name="negative"/><goal type="seven" name="bad"/><goal type="" name="empty"/>)");
    // The types come out as -1 (missing), -3, -1 (unreadable) and 0 (empty), so three of the four
    // are negative. The 3 in the next message is the entry's position counted from one.
    EXPECT_EQ(m_Log.CountAssertions("type >= 0"), 3u);
    EXPECT_EQ(m_Log.CountContaining("Goal descriptor 3: element \"goal\" attribute \"type\" value \"seven\""), 1u);
    const auto& descriptors = game::CLevelGoal::Descriptors();
    ASSERT_EQ(descriptors.count(-1), 1u);
    EXPECT_EQ(descriptors.at(-1).m_Name, u"bad"); // an unreadable type keeps -1 and replaces "none"
    EXPECT_EQ(descriptors.at(-3).m_Name, u"negative");
    EXPECT_EQ(descriptors.at(0).m_Name, u"empty");
}

TEST_F(LevelGoalTest, AGoalsTreeWithoutItsGroupIsReported)
{
    game::CLevelGoal::LoadDescriptors(*Parse("<Other/>"));
    EXPECT_EQ(m_Log.CountAssertions("goals"), 1u);
}

TEST_F(LevelGoalTest, TheSampleGoalsDescribeEveryGoalTheFarmUses)
{
    game::CLevelGoal::LoadDescriptors(*Parse(ReadFile(VX_DATA_SOURCE "/main/config/goals.xml")));
    const std::string english = ReadFile(VX_DATA_SOURCE "/main_package/strings/strings#en.xml");
    const std::string german = ReadFile(VX_DATA_SOURCE "/main_package/strings/strings#de.xml");
    EXPECT_EQ(m_Log.CountAtLeast(vx::misc::LogWarning), 0u);
    // These are 14 types, matching the table size checked below; a new sample descriptor needs
    // both places changed.
    for (const int32_t type : {0, 1, 2, 3, 4, 5, 6, 10, 27, 28, 29, 30, 31, 32})
    {
        const game::CLevelGoal goal(type, 1);
        EXPECT_EQ(goal.m_Name.substr(0, 1), u"$") << type;
        EXPECT_EQ(goal.GetTip().substr(0, 1), u"$") << type;
        EXPECT_FALSE(goal.m_Image.IsEmpty()) << type;
        for (const std::u16string& reference : {goal.m_Name, goal.GetTip()})
        {
            // A name such as "$2016" becomes id="2016". Including the closing quote keeps a
            // shorter number from matching the start of a longer one.
            const std::string id = "id=\"" + vx::misc::WideToUtf8(reference.substr(1)) + "\"";
            EXPECT_NE(english.find(id), std::string::npos) << id;
            EXPECT_NE(german.find(id), std::string::npos) << id;
        }
    }
    EXPECT_EQ(game::CLevelGoal::Descriptors().size(), 14u);
    EXPECT_EQ(m_Log.CountAtLeast(vx::misc::LogWarning), 0u);
}

} // namespace
