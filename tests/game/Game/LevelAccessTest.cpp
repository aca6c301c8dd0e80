/*
 * Checks when a level counts as open and when as accessible, against a six-level table parsed from
 * inline XML and a real profile. The fixture binds the table into the global game types and makes
 * a profile current. Complete then marks levels done in that profile, and Shop builds the house
 * items that the accessibility check looks up. Expected failures are counted as assertions in a
 * log capture, so the log has to be cleared or opened anew before each count.
 */
#include "Game/GameTypes.h"
#include "Game/LevelAccess.h"
#include "Game/levels/LevelTable.h"

#include "Shop/ShopItemHouse.h"

#include "game/profiles/ProfileFixture.h"

#include "vx/core/Settings.h"

#include <map>
#include <memory>
#include <string>

namespace
{

// Levels 1 to 6 bound into the game types, and a current profile in a folder of its own:
// 2 opens with 1, 3 has no UnlockWith, 4 names a level beyond the table, 5 asks for two house
// upgrades, 6 for none.
class LevelInfoAccessTest : public game::test::ProfileFixture
{
protected:
    LevelInfoAccessTest()
    {
        const std::string text = R"(<?xml version="1.0"?><Levels><Levels>
            <level Name="1"/><level Name="2" UnlockWith="1"/><level Name="3"/><level Name="4" UnlockWith="91"/>
            <level Name="5" UnlockWith="1"><Accessibility><crit CritID="0" Value="2"/><crit CritID="3" Value="1"/></Accessibility></level>
            <level Name="6" UnlockWith="5"/></Levels></Levels>)";
        vx::core::CSettings tree;
        EXPECT_TRUE(tree.LoadXmlText(text.data(), text.size(), vx::CPathString(u"levels")));
        m_Levels->Load(tree);
        // The game types receive a bare pointer while m_Levels keeps the ownership, so the binding
        // must not outlast the fixture.
        game::CGameTypes::Instance().SetLevels(m_Levels.get());
        m_Profile = m_Manager.AddProfile(game::CProfile::Name(u"Player"));
        m_Manager.SetCurrentProfile(m_Profile);
        // Drops whatever the setup logged, so that the counts in the tests start from zero.
        m_Log.Clear();
    }
    // The destructor body runs before the members go, so the global game types let go of the table
    // while it still exists.
    ~LevelInfoAccessTest() override { game::CGameTypes::Instance().SetLevels(nullptr); }

    // Works on a local copy of the record: read it, set the flag, write it back. Without
    // SetLevelInfo the profile would not change, and starting from the stored record keeps its
    // other fields.
    void Complete(int n)
    {
        game::CLevelState record = m_Profile->GetLevelInfo(n);
        record.m_Complete = true;
        m_Profile->SetLevelInfo(n, record);
    }

    // A shop holding house items of these types at these upgrade levels.
    game::HouseItemFinder Shop(const std::map<int32_t, int>& upgrades)
    {
        // The returned finder looks into m_Items through the fixture, so a second call to Shop
        // changes what an earlier finder sees and destroys the items it handed out.
        m_Items.clear();
        for (const auto& [type, upgrade] : upgrades)
        {
            // The catalogue needs two elements, since the item is built from both: the bare first
            // one and the one with the type.
            const std::string text = "<?xml version=\"1.0\"?><houses><h/><h type=\"" + std::to_string(type) +
                                     R"("><raw_materials><material/></raw_materials><upgrades/></h></houses>)";
            vx::core::CSettings catalogue;
            EXPECT_TRUE(catalogue.LoadXmlText(text.data(), text.size(), vx::CPathString(u"houses")));
            const auto& elements = catalogue.FirstChild()->Children();
            auto& item = m_Items[type] = std::make_unique<game::CShopItemHouse>(*elements[0], *elements[1]);
            item->m_UpgradeLevel = upgrade;
        }
        m_Log.Clear();
        // A type that was not put into the shop gives null, the case behind the "house_item"
        // assertions.
        return [this](int32_t type) -> const game::CShopItemHouse* {
            const auto it = m_Items.find(type);
            return it != m_Items.end() ? it->second.get() : nullptr;
        };
    }

    std::unique_ptr<game::CLevelTable> m_Levels = std::make_unique<game::CLevelTable>();
    game::CProfile* m_Profile = nullptr;
    std::map<int32_t, std::unique_ptr<game::CShopItemHouse>> m_Items;
};

TEST_F(LevelInfoAccessTest, ALevelOpensWhenTheLevelItNamesIsComplete)
{
    EXPECT_TRUE(game::IsLevelOpen(game::CLevelState(1)));
    EXPECT_FALSE(game::IsLevelOpen(game::CLevelState(2)));
    // Level 6 names level 5. Further down, completing level 1 opens 5, yet 6 stays closed because
    // 5 is open but not complete.
    EXPECT_FALSE(game::IsLevelOpen(game::CLevelState(6)));
    Complete(1);
    EXPECT_TRUE(game::IsLevelOpen(game::CLevelState(2)));
    EXPECT_TRUE(game::IsLevelOpen(game::CLevelState(5)));
    EXPECT_FALSE(game::IsLevelOpen(game::CLevelState(6)));
    EXPECT_EQ(m_Log.CountAtLeast(vx::misc::LogWarning), 0u);
}

TEST_F(LevelInfoAccessTest, ALevelWithoutAValidUnlockingLevelOrOutsideTheTableStaysClosed)
{
    Complete(1);
    // Level 3 names no level and 4 names 91; 0, 91 and -1 are themselves outside the table. A
    // fresh capture in each round shows that every one of them asserts exactly once.
    for (const int n : {3, 4, 0, 91, -1})
    {
        vx::test::CLogCapture log;
        EXPECT_FALSE(game::IsLevelOpen(game::CLevelState(n))) << n;
        EXPECT_EQ(log.CountAssertions("_num > 0 && _num <= LEVELS_COUNT"), 1u) << n;
    }
}

TEST_F(LevelInfoAccessTest, WithoutACurrentProfileOnlyTheFirstLevelIsOpen)
{
    Complete(1);
    // Level 1 is complete in the profile, but that record no longer counts once the profile is not
    // current.
    m_Manager.SetCurrentProfile(nullptr);
    EXPECT_TRUE(game::IsLevelOpen(game::CLevelState(1)));
    EXPECT_FALSE(game::IsLevelOpen(game::CLevelState(2)));
}

TEST_F(LevelInfoAccessTest, ALevelIsAccessibleWhenEveryHouseItemHasItsUpgrade)
{
    struct SCase
    {
        int m_Level;
        std::map<int32_t, int> m_Upgrades;
        bool m_Accessible;
        size_t m_MissingItems;
    };
    // Level 5 asks for type 0 at 2 and type 3 at 1. Higher upgrades pass, and one too low fails
    // without an assertion. A missing item fails with one, and the empty shop also gives one,
    // although both items are missing.
    const SCase cases[] = {
        {5, {{0, 2}, {3, 1}}, true, 0},
        {5, {{0, 3}, {3, 4}}, true, 0},
        {5, {{0, 1}, {3, 1}}, false, 0},
        {5, {{0, 2}, {3, 0}}, false, 0},
        {5, {{0, 2}}, false, 1},
        {5, {}, false, 1},
        {6, {}, true, 0},
    };
    for (const SCase& c : cases)
    {
        vx::test::CLogCapture log;
        EXPECT_EQ(game::IsLevelAccessible(game::CLevelState(c.m_Level), Shop(c.m_Upgrades)), c.m_Accessible)
            << c.m_Level << " " << c.m_Upgrades.size();
        EXPECT_EQ(log.CountAssertions("house_item"), c.m_MissingItems) << c.m_Level << " " << c.m_Upgrades.size();
    }
}

TEST_F(LevelInfoAccessTest, TheCurrentShopWithoutTheHouseItemsMeetsNoCriterionOnThem)
{
    // No finder is passed here, so the check falls back on the current shop. Level 6 passes
    // because it has no criteria to look up.
    EXPECT_TRUE(game::IsLevelAccessible(game::CLevelState(6)));
    EXPECT_FALSE(game::IsLevelAccessible(game::CLevelState(5)));
    EXPECT_EQ(m_Log.CountAssertions("house_item"), 1u);
    // Shop clears m_Log while the argument is built, before the check runs, so the next count
    // holds this call's assertion alone.
    EXPECT_FALSE(game::IsLevelAccessible(game::CLevelState(0), Shop({})));
    EXPECT_EQ(m_Log.CountAssertions("_num > 0 && _num <= LEVELS_COUNT"), 1u);
}

TEST_F(LevelInfoAccessTest, FindLevelAnswersALevelNumberTheTableHolds)
{
    EXPECT_EQ(game::CGameTypes::Instance().FindLevel(0), 0);
    EXPECT_EQ(game::CGameTypes::Instance().FindLevel(4), 4);
    // The table ends at 6, so 7 is the first number past it and comes back as 0, like 0 itself.
    EXPECT_EQ(game::CGameTypes::Instance().FindLevel(7), 0);
    EXPECT_EQ(game::CGameTypes::Instance().GetLevel(2).GetUnlockWith(), 1);
}

} // namespace
