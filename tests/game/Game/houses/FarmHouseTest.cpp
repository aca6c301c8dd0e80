#include "game/Game/FarmHarness.h"
#include "game/Shop/ShopItemLevels.h"

#include "Game/LevelView.h"
#include "Game/UpgradeButton.h"
#include "Game/houses/House.h"
#include "Game/service/Depot.h"
#include "Game/states/HouseState.h"
#include "Shop/Shop.h"

#include "Common/UI/ProgressBar.h"

#include "support/TextFiles.h"

#include "qe/Scene.h"
#include "qe/objects/ImageObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

namespace game::test
{
namespace
{

// The houses' fixture scene, and content where the mill (type 0) turns one egg into flour and the pie shop
// (type 1) flour and an egg into a pie. Level 2 puts a mill on place 1; the others come from the case.
SFarmContent HouseContent(const std::string& houses, const std::string& millUpgrades = "")
{
    SFarmContent content;
    const std::string scene = vx::test::ReadTextFile(std::filesystem::path(VX_DATA_SOURCE).parent_path() /
                                                     "tests" / "fixtures" / "farm" / "houses" / "scene.xml");
    const size_t open = scene.find("<objects>");
    const size_t close = scene.rfind("</objects>");
    content.m_SceneObjects = scene.substr(open + 9, close - open - 9);
    const std::string levels = millUpgrades.empty() ? R"(
        <upgrade cost="100" production_time="1000" production_amount="3"/>
        <upgrade cost="200" production_time="1000" production_amount="1">
          <overload allowed_clicks="5" overheat_clicks="20" recover_speed="2" red_threshold="0.5"/>
        </upgrade>
        <upgrade cost="300" production_time="1000" production_amount="1">
          <overload overheat_clicks="0"/>
        </upgrade>)"
                                                         : millUpgrades;
    content.m_Files = {
        {"levels", R"(<Levels><Levels><level Name="1"/><level Name="2" StartMoney="1000"><Goals><goal Type="29" Val="100000"/>
                      <goal Type="30" Val="100"/></Goals><Houses>)" +
                       houses + "</Houses></level></Levels></Levels>"},
        {"goals", R"(<Goals><goal type="29"/><goal type="30"/></Goals>)"},
        {"products", R"(<products>
            <egg type="1" name="egg" life_time="0"><depot_item type="1" name="egg" depot_size="1"/></egg>
            <flour type="2" name="flour" life_time="0"><depot_item type="2" name="flour" depot_size="1"/></flour>
            <pie type="5" name="pie" life_time="0"><depot_item type="5" name="pie" depot_size="1"/></pie>
            </products>)"},
        {"pets", "<pets/>"},
        {"houses", R"(<houses>
            <mill type="0" product_id="flour" production_type="product" falling_speed="2">
              <raw_materials><material id="egg"/></raw_materials><upgrades>)" +
                       levels + R"(</upgrades></mill>
            <pie_shop type="1" product_id="pie" production_type="product" falling_speed="2">
              <raw_materials><material id="flour"/><material id="egg"/></raw_materials>
              <upgrades><upgrade cost="50" production_time="2000" production_amount="2"/>
                <upgrade cost="80" production_time="2000" production_amount="2"/></upgrades>
            </pie_shop></houses>)"},
    };
    std::string plates;
    for (const char* name : {"buy_plate_left", "buy_plate_right", "upgrade_plate_left", "upgrade_plate_right",
                             "upgrade_backstage_plate_left", "upgrade_backstage_plate_right"})
        plates += "<" + std::string(name) + " prototype_id=\"" + name + "\"/>";
    content.m_Config = "<config><constants/>" + plates + "</config>";
    // Every house may go up two levels.
    content.m_FillShop = [](CShop& shop)
    {
        SetHouseLevel(shop, 0, 2);
        SetHouseLevel(shop, 1, 2);
    };
    return content;
}

class FarmHouse : public testing::Test
{
protected:
    // The landing dust of the last drop plays out before the level goes.
    void TearDown() override
    {
        if (m_Harness && m_Harness->View())
            Wait(3500);
    }

    // Enters level 2 with the houses and plays until every house has come down.
    void Play(const std::string& houses, const std::string& millUpgrades = "")
    {
        m_Harness.emplace(HouseContent(houses, millUpgrades), 7);
        CLevelView& view = m_Harness->Enter(2);
        ASSERT_TRUE(m_Harness->RunUntil(
            [&]
            {
                if (!view.IsStarted())
                    return false;
                for (const CHouse* house : view.GetHouses())
                    if (house->m_State == CHouse::StateFalling || house->m_State == CHouse::StateNew)
                        return false;
                return true;
            },
            16, 2000));
        // The plots' plates come down too.
        Wait(500);
        m_Depot = CDepot::Find(*view.GetScene());
        ASSERT_NE(m_Depot, nullptr);
    }

    CHouse& House(size_t index) { return *m_Harness->View()->GetHouses().at(index); }
    CLevelView& View() { return *m_Harness->View(); }

    void Stock(int32_t type, int32_t count)
    {
        CDepotItem item(count);
        item.m_Type = type;
        item.m_Size = 1.0f;
        ASSERT_TRUE(m_Depot->AddItem(item));
        m_Depot->ReceiveItem(item);
    }
    int32_t Stored(int32_t type)
    {
        for (const CDepotItem& item : m_Depot->GetItems())
            if (item.m_Type == type)
                return item.GetCount();
        return 0;
    }
    // Runs until the level clock has gone on by ms.
    void Wait(int32_t ms)
    {
        const int32_t end = m_Harness->LevelTime() + ms;
        while (m_Harness->LevelTime() < end)
            m_Harness->Step(std::min(10, end - m_Harness->LevelTime()));
    }
    size_t LiveObjects(const char* id)
    {
        size_t count = 0;
        for (const auto& object : m_Harness->View()->GetScene()->GetObjects())
            count += object->GetId() == vx::IdString(id) && !object->HasAnyFlag(qe::CSceneObject::FlagHidden);
        return count;
    }
    // Products in the scene, the prototype left out.
    size_t Products() { return LiveObjects("product"); }

    size_t Sounds(const std::string& name)
    {
        return m_Harness->Audio().CallsStartingWith("PlaySound " + name + " ").size();
    }

    std::optional<CFarmHarness> m_Harness;
    CDepot* m_Depot = nullptr;
};

class FarmUpgrade : public FarmHouse
{
};

TEST_F(FarmHouse, AnOrderTakesWhatTheDepotHoldsProducesAndThrowsTheProductsOut)
{
    Play(R"(<house Type="0" PosIndex="0" Upgrade="1"/>)");
    CHouse& mill = House(0);
    ASSERT_EQ(mill.m_State, CHouse::StateReady);
    Stock(1, 2);
    const size_t before = Products();
    EXPECT_TRUE(mill.OnClick(mill.GetPosition()));
    EXPECT_EQ(Sounds("house_click"), 1u);
    // Amount 3 of one raw material, 2 stored: the order is for 2, and both leave the depot at the click.
    EXPECT_EQ(mill.m_LastOrder, 2);
    EXPECT_EQ(mill.m_State, CHouse::StateOrdered);
    EXPECT_EQ(Stored(1), 0);
    EXPECT_EQ(mill.GetFlyingRawCount(), 2u);
    // The delay is (n - 1) * 2 + 120 * n + 380 = 500 ms for n = 1.
    const int32_t ordered = m_Harness->LevelTime();
    ASSERT_TRUE(m_Harness->RunUntil([&] { return mill.m_State == CHouse::StateProducing; }, 10));
    EXPECT_NEAR(m_Harness->LevelTime() - ordered, 500, 40);
    // The flights (500 ms from 180 and 240 ms) end while it produces, and leave the list then.
    EXPECT_EQ(mill.GetFlyingRawCount(), 2u);
    Wait(260);
    EXPECT_EQ(mill.GetFlyingRawCount(), 0u);
    ASSERT_TRUE(m_Harness->RunUntil([&] { return mill.m_State == CHouse::StateReleasing; }, 10));
    EXPECT_NEAR(m_Harness->LevelTime() - ordered, 1500, 40);
    const int32_t released = m_Harness->LevelTime();
    EXPECT_EQ(mill.GetReleasedProducts().size(), 2u);
    ASSERT_TRUE(m_Harness->RunUntil([&] { return mill.m_State == CHouse::StateReady; }, 10));
    EXPECT_NEAR(m_Harness->LevelTime() - released, 300, 40);
    m_Harness->Step(10);
    EXPECT_EQ(Products(), before + 2);
    EXPECT_EQ(mill.m_LastOrder, 0);
    EXPECT_EQ(mill.m_LastRelease, 0);
}

TEST_F(FarmHouse, AMissingRawMaterialShowsItsHintAndOrdersNothing)
{
    Play(R"(<house Type="1" PosIndex="0" Upgrade="1"/>)");
    CHouse& shop = House(0);
    Stock(2, 5);
    const vx::core::CVector2 at = shop.GetPosition();
    EXPECT_TRUE(shop.OnClick(at));
    EXPECT_EQ(shop.m_State, CHouse::StateReady);
    EXPECT_EQ(shop.m_LastOrder, 0);
    EXPECT_EQ(Stored(2), 5);
    // The egg's hint stands right of the house (the second of two materials), growing.
    const qe::CSceneObject* hint = nullptr;
    m_Harness->Step(10);
    for (const auto& object : View().GetScene()->GetObjects())
        if (object->GetId() == vx::IdString("product") && !object->HasAnyFlag(qe::CSceneObject::FlagHidden))
            hint = object.get();
    ASSERT_NE(hint, nullptr);
    EXPECT_FLOAT_EQ(hint->GetPosition().X, at.X + 50);
    Wait(300);
    EXPECT_EQ(Products(), 0u);
}

TEST_F(FarmHouse, DestroyedWhileRawMaterialsFlyTheFlightsGoAndThePlateDropsAfterTheClip)
{
    Play(R"(<house Type="1" PosIndex="0" Upgrade="1"/>)");
    CHouse& shop = House(0);
    Stock(1, 3);
    Stock(2, 3);
    ASSERT_TRUE(shop.OnClick(shop.GetPosition()));
    // Amount 2 of two materials: the delay is 1 * 2 + 240 + 380 = 622 ms, the last flight starts at 360.
    EXPECT_EQ(shop.GetFlyingRawCount(), 4u);
    Wait(400);
    EXPECT_TRUE(shop.Destroy());
    const int32_t destroyed = m_Harness->LevelTime();
    m_Harness->Step(10);
    EXPECT_EQ(shop.m_State, CHouse::StateEmpty);
    EXPECT_EQ(shop.m_Level, 0);
    EXPECT_EQ(shop.GetFlyingRawCount(), 0u);
    EXPECT_EQ(LiveObjects("clip_destroy_house"), 1u);
    // The plate drops in once the clip has played for 1000 ms.
    ASSERT_TRUE(m_Harness->RunUntil([&] { return shop.m_State == CHouse::StateFalling; }, 10));
    EXPECT_NEAR(m_Harness->LevelTime() - destroyed, 1000, 30);
    Wait(2000);
    EXPECT_EQ(shop.m_State, CHouse::StateEmpty);
    EXPECT_EQ(Products(), 0u);
    EXPECT_FALSE(shop.Destroy());
}

TEST_F(FarmHouse, DowngradeLowersTheLevelDestroysAtOneAndRefusesAPlot)
{
    // A level beyond the list (7 of 3) takes the last one.
    Play(R"(<house Type="0" PosIndex="0" Upgrade="7"/>)");
    CHouse& mill = House(0);
    EXPECT_EQ(mill.m_Level, 3);
    EXPECT_TRUE(mill.Downgrade());
    m_Harness->Step(10);
    EXPECT_EQ(mill.m_Level, 2);
    EXPECT_EQ(LiveObjects("clip_destroy_house"), 1u);
    EXPECT_TRUE(mill.Downgrade());
    m_Harness->Step(10);
    EXPECT_EQ(mill.m_Level, 1);
    EXPECT_EQ(mill.m_State, CHouse::StateReady);
    EXPECT_EQ(LiveObjects("clip_destroy_house"), 2u);
    EXPECT_TRUE(mill.Downgrade());
    EXPECT_EQ(mill.m_Level, 0);
    EXPECT_EQ(mill.m_State, CHouse::StateEmpty);
    EXPECT_FALSE(mill.Downgrade());
}

TEST_F(FarmHouse, HeatDecaysOnlyWhileReadyAndOverheatNeedsALimit)
{
    Play(R"(<house Type="0" PosIndex="0" Upgrade="2"/><house Type="0" PosIndex="3" Upgrade="1"/>)"
         R"(<house Type="0" PosIndex="4" Upgrade="3"/>)");
    CHouse& hot = House(0); // overload: allowed 5, overheat 20, recover 2, red 0.5
    hot.AddHeat(15);
    EXPECT_EQ(hot.GetTint()[3], 70); // (0.75 * 0.5 - 0.1) * 255
    hot.AddHeat(-5);
    // 10 heat at 2 per s: 0.4 every 200 ms, gone after 5 s.
    Wait(1000);
    EXPECT_NEAR(hot.GetHeat(), 8.0f, 0.45f);
    Wait(4200);
    EXPECT_EQ(hot.GetHeat(), 0.0f);
    hot.AddHeat(20);
    EXPECT_EQ(hot.m_Level, 0); // overheated: destroyed

    // Without "overload", or with an overheat limit of 0, the speed stays 1.0 and no heat destroys the house.
    for (const size_t index : {size_t(1), size_t(2)})
    {
        CHouse& cool = House(index);
        const int level = cool.m_Level;
        cool.AddHeat(1e6f);
        EXPECT_EQ(cool.m_Level, level) << index;
        ASSERT_NE(cool.GetLevelImage(), nullptr);
        EXPECT_EQ(cool.GetLevelImage()->m_Speed, 1.0f) << index;
    }
}

TEST_F(FarmUpgrade, AHouseUpgradeIsPaidInCoinsCountsAsAnUpgradeAndIsRefusedWhenNotAllowed)
{
    Play(R"(<house Type="0" PosIndex="0" Upgrade="1"/><house Type="0" PosIndex="3" Upgrade="0"/>)");
    CHouse& mill = House(0);
    CLevelView& view = View();
    ASSERT_EQ(view.GetCoinsCount(), 1000);
    EXPECT_EQ(mill.GetUpgradeCost(), 200);
    view.AddCoins(-800); // exactly the cost
    const int spent = view.GetGoals().Get()[0].m_Value;
    mill.TryUpgrade();
    EXPECT_EQ(view.GetCoinsCount(), 0);
    EXPECT_EQ(mill.m_Level, 2);
    EXPECT_EQ(view.GetGoals().Get()[0].m_Value, spent + 200); // money spent
    EXPECT_EQ(view.GetGoals().Get()[1].m_Value, 1);           // upgrades
    // The shop allows two levels: the mill at 2 shows no plate and stays.
    EXPECT_FALSE(mill.IsUpgradeUnlocked());
    EXPECT_EQ(mill.GetUpgradeButton(), nullptr);

    // Too few coins: nothing happens.
    CHouse& plot = House(1);
    EXPECT_EQ(plot.GetUpgradeCost(), 100); // the first configured level
    view.AddCoins(-view.GetCoinsCount() + 99);
    plot.TryUpgrade();
    EXPECT_EQ(plot.m_Level, 0);
    EXPECT_EQ(view.GetCoinsCount(), 99);
    // Bought, it drops in; while falling it refuses another upgrade.
    view.AddCoins(1);
    plot.TryUpgrade();
    EXPECT_EQ(plot.m_Level, 1);
    EXPECT_EQ(plot.m_State, CHouse::StateFalling);
    view.AddCoins(1000);
    plot.TryUpgrade();
    EXPECT_EQ(plot.m_Level, 1);
    ASSERT_TRUE(m_Harness->RunUntil([&] { return plot.m_State == CHouse::StateReady; }));
    // The place on the right shows the right plate and flips the picture.
    ASSERT_NE(plot.GetUpgradeButton(), nullptr);
    EXPECT_EQ(plot.GetUpgradeButtonName(), vx::IdString("upgrade_plate_right"));
    EXPECT_TRUE(plot.GetLevelImage()->m_ImageFlags & qe::CImageObject::FlipHorizontally);
}

TEST_F(FarmHouse, PlatesFollowThePlaceSideAndState)
{
    Play(R"(<house Type="0" PosIndex="0" Upgrade="1"/><house Type="1" PosIndex="0" Upgrade="0"/>)"
         R"(<house Type="0" PosIndex="4" Upgrade="0"/>)");
    EXPECT_EQ(House(0).GetUpgradeButtonName(), vx::IdString("upgrade_plate_left"));
    EXPECT_EQ(House(1).GetUpgradeButtonName(), vx::IdString("upgrade_backstage_plate_left"));
    EXPECT_EQ(House(2).GetUpgradeButtonName(), vx::IdString("buy_plate_right"));
    for (size_t i = 0; i < 3; ++i)
        ASSERT_NE(House(i).GetUpgradeButton(), nullptr) << i;
    EXPECT_EQ(House(1).GetUpgradeButton()->GetSceneObject().GetPosition().X, 300.0f); // the backstage point
    EXPECT_EQ(House(2).GetUpgradeButton()->GetSceneObject().GetPosition().X, 2200.0f); // the zone point
}

TEST_F(FarmHouse, BuyingTheBackstageHouseSwapsTheTwo)
{
    Play(R"(<house Type="0" PosIndex="0" Upgrade="1"/><house Type="1" PosIndex="0" Upgrade="0"/>)");
    CHouse& mill = House(0);
    CHouse& shop = House(1);
    ASSERT_TRUE(shop.m_Backstage);
    shop.TryUpgrade();
    EXPECT_EQ(shop.m_Level, 1);
    EXPECT_EQ(shop.m_State, CHouse::StateFalling);
    EXPECT_EQ(mill.m_State, CHouse::StateBlocked);
    // Neither may be upgraded while the swap runs, and the blocked one takes no click.
    mill.TryUpgrade();
    EXPECT_EQ(mill.m_Level, 1);
    EXPECT_FALSE(mill.OnClick(mill.GetPosition()));

    // A save meanwhile keeps the falling one on the place and the other behind it at level 0.
    CHouseState saved;
    mill.SaveState(saved);
    EXPECT_EQ(saved.m_HouseLevel.Get(), 0);
    EXPECT_TRUE(saved.m_HouseBackstage.Get());
    shop.SaveState(saved);
    EXPECT_FALSE(saved.m_HouseBackstage.Get());

    ASSERT_TRUE(m_Harness->RunUntil([&] { return shop.m_State == CHouse::StateReady; }));
    EXPECT_FALSE(shop.m_Backstage);
    EXPECT_TRUE(mill.m_Backstage);
    EXPECT_EQ(mill.m_Level, 0);
    EXPECT_EQ(Sounds("house_downgrade"), 1u);
    ASSERT_TRUE(m_Harness->RunUntil([&] { return mill.m_State == CHouse::StateEmpty; }));
    ASSERT_NE(mill.GetUpgradeButton(), nullptr);
    EXPECT_EQ(mill.GetUpgradeButtonName(), vx::IdString("upgrade_backstage_plate_left"));
}

TEST_F(FarmHouse, ARestoredHouseClampsItsLevelAndResumesItsWorkAfterLanding)
{
    Play(R"(<house Type="0" PosIndex="0" Upgrade="1"/><house Type="0" PosIndex="3" Upgrade="1"/>)");
    CHouse& producing = House(0);
    CHouseState record;
    record.m_HouseLevel = 9;
    record.m_HouseState = CHouse::StateProducing;
    record.m_HouseLastOrder = 1;
    record.m_HouseProgress = 600;
    record.m_HouseHeatValue = 10;
    producing.RestoreState(record);
    EXPECT_EQ(producing.m_Level, 3);
    EXPECT_EQ(producing.GetProgress(), 600u);
    EXPECT_EQ(producing.GetHeat(), 10.0f);

    CHouse& releasing = House(1);
    CHouseState second;
    second.m_HouseLevel = 1;
    second.m_HouseState = CHouse::StateReleasing;
    second.m_HouseLastRelease = 2;
    releasing.RestoreState(second);

    // The opening drop lands them again: the first produces its last 400 ms, the second throws two out.
    producing.StartFall();
    releasing.StartFall();
    ASSERT_TRUE(m_Harness->RunUntil([&] { return producing.m_State == CHouse::StateProducing; }));
    EXPECT_EQ(releasing.m_State, CHouse::StateReleasing);
    EXPECT_EQ(releasing.GetReleasedProducts().size(), 2u);
    // No heat decays while producing.
    EXPECT_EQ(producing.GetHeat(), 10.0f);
    Wait(420);
    EXPECT_EQ(producing.m_State, CHouse::StateReleasing);
    EXPECT_EQ(producing.GetReleasedProducts().size(), 1u);
}

// The player's press reaches a house through the scene of the game's own level 3: the house is shown and
// takes clicks, though the prototype it was cloned from is hidden.
TEST(FarmHouseInTheGame, APressOnALandedMillInTheSceneOrders)
{
    CFarmHarness harness(BuiltFarmContent(), 7);
    CLevelView& view = harness.Enter(3);
    ASSERT_TRUE(harness.RunUntil(
        [&]
        {
            return view.IsStarted() && std::all_of(view.GetHouses().begin(), view.GetHouses().end(),
                                                   [](const CHouse* house)
                                                   { return house->m_State == CHouse::StateReady || house->m_Backstage; });
        },
        16, 1000));
    CHouse& mill = *view.GetHouses().at(0);
    EXPECT_FALSE(mill.HasAnyFlag(qe::CSceneObject::NotClickable));
    CDepot* const depot = CDepot::Find(*view.GetScene());
    ASSERT_NE(depot, nullptr);
    CDepotItem egg(1);
    egg.m_Type = 1;
    egg.m_Size = 1.0f;
    ASSERT_TRUE(depot->AddItem(egg));
    depot->ReceiveItem(egg);
    const vx::core::CVector2 screen = view.SceneToScreen(mill.GetPosition().X, mill.GetPosition().Y);
    harness.Click(screen.X, screen.Y);
    EXPECT_EQ(mill.m_State, CHouse::StateOrdered);
    EXPECT_TRUE(depot->GetItems().empty() || depot->GetItems().front().GetCount() == 0);
    // The eggs' flight plays out before the level goes.
    harness.RunUntil([] { return false; }, 16, 200);
}

} // namespace
} // namespace game::test
