/*
 * Tests how the shop builds its catalogue from the "shop" and "houses" resources, how it saves and
 * loads it, and how it looks for a house among the open levels. The fixture supplies the shop, its
 * items, the hooks and a log that collects assertions and messages. Because log counts add up,
 * tests clear the log just before the step they measure. Single elements come from SElement, and
 * whole replacement catalogues from CCatalogueFiles.
 */
#include "Shop/Shop.h"

#include "ShopFixture.h"

#include "Core/GameEvents.h"
#include "Game/levels/LevelInfo.h"
#include "Misc/GameIds.h"
#include "profiles/states/ShopState.h"

#include "vx/core/Settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

// Ids in the order of the records, with duplicates kept, so a test can check both the order of
// saving and clashing ids.
std::vector<std::string> SavedIds(const CShopState& state)
{
    std::vector<std::string> ids;
    for (const auto& record : state.m_Items.GetElements())
        ids.emplace_back(record->m_Id.Get().Text());
    return ids;
}

// One element of XML text, kept with its tree.
struct SElement
{
    explicit SElement(const std::string& body)
    {
        const std::string text = "<?xml version=\"1.0\"?>" + body;
        // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(tree.LoadXmlText(text.data(), text.size(), vx::CPathString(u"element")));
    }
    // The reference points into the tree, so it is good only while the SElement lives.
    const vx::core::CSettingsGroup& operator*() const { return *tree.FirstChild(); }

    vx::core::CSettings tree;
};

using ShopCatalogue = ShopFixture;

TEST_F(ShopCatalogue, GroupsKeepTheCatalogueOrderAndAClashingIdFindsTheEarlierGroup)
{
    ASSERT_EQ(Shop().GetAnimals().size(), 2u);
    ASSERT_EQ(Shop().GetServices().size(), 2u);
    ASSERT_EQ(Shop().GetHouses().size(), 2u);
    ASSERT_EQ(Shop().GetBonuses().size(), 2u);
    // "twin" is both an animal and a service. FindItem answers with the animal, while
    // GetServiceItem looks among the services only.
    EXPECT_EQ(Shop().FindItem("twin"), Shop().GetAnimals()[1].get());
    EXPECT_EQ(Shop().GetServiceItem("twin"), Shop().GetServices()[1].get());
    EXPECT_EQ(Shop().GetServiceItem("twin")->m_ImageBase, "service_twin");
    // "car" is a service, so asking for it as an animal gives null.
    EXPECT_EQ(Shop().GetAnimalItem("car"), nullptr);
    EXPECT_EQ(Shop().FindItem("mill"), Shop().GetHouseItem(4));
    EXPECT_EQ(Shop().FindItem("guard"), Shop().GetBonusItem(5));
    EXPECT_EQ(Shop().FindItem("none"), nullptr);
    EXPECT_EQ(Shop().GetHouseItem(5), nullptr);

    // An unknown bonus type gives null and also logs an assertion.
    EXPECT_EQ(Shop().GetBonusItem(3), nullptr);
    EXPECT_EQ(m_Log.CountAssertions("0 && \"Unknown bonus type\""), 1u);

    const CShopItem& cat = Item("cat");
    EXPECT_EQ(cat.m_Name, "Cat");
    EXPECT_EQ(cat.m_Description, "Gathers");
    EXPECT_EQ(cat.GetUpgradeCount(), 3);
    EXPECT_EQ(cat.GetUpgradeCost(), CCurrency(100, 1));
    const CShop::SToken& token = Shop().GetToken();
    // Joins three fields to check them at once: "Token", "Spins" and "token".
    EXPECT_EQ(token.m_Name + token.m_Description + token.m_Image, "TokenSpinstoken");
    EXPECT_EQ(token.m_Stars, 1000);
}

TEST_F(ShopCatalogue, HouseItemsTakeTypeAmountsAndPicturesFromTheHousesResource)
{
    const CShopItemHouse& mill = *Shop().GetHouseItem(4);
    EXPECT_EQ(mill.GetUpgradeCount(), 2);
    EXPECT_EQ(mill.GetProductionAmount(0), 1);
    EXPECT_EQ(mill.GetProductionAmount(1), 3);
    // Amounts are indexed from 0, so MaxUpgrades is one past the table's end and reads as 0.
    EXPECT_EQ(mill.GetProductionAmount(CShopItem::MaxUpgrades), 0);
    EXPECT_EQ(mill.m_RawMaterials, (std::vector{vx::IdString("product_egg"), vx::IdString("product_milk")}));
    EXPECT_EQ(mill.m_ProductImage, vx::IdString("product_flour"));
    EXPECT_EQ(Shop().GetHouseItem(7)->m_ProductImage, vx::IdString("sale_dog"));

    const SElement shopElement("<bakery/>");
    // A "combine" house whose one raw material is "a" ends up with the placeholder picture.
    const SElement combine(
        R"(<bakery type="2" production_type="combine"><raw_materials><m id="a"/></raw_materials>
                              <upgrades/></bakery>)");
    EXPECT_EQ(CShopItemHouse(*shopElement, *combine).m_ProductImage, PlaceholderProductImage);
    const SElement unknown(R"(<bakery type="2" production_type="bake"/>)");
    // Drops whatever the house above logged, so that the counts below belong to the unknown type
    // alone.
    m_Log.Clear();
    EXPECT_TRUE(CShopItemHouse(*shopElement, *unknown).m_ProductImage.IsEmpty());
    // One element draws all three reports, so the constructor carries on after each missing part
    // and leaves the picture empty.
    for (const char* assertion : {"raw_materials", "upgrades", "0 && \"Unknown production type\""})
        EXPECT_EQ(m_Log.CountAssertions(assertion), 1u) << assertion;
}

// Tables past their ends: an 11th upgrade, a 6th raw material, more production amounts than upgrades or
// than the table holds. Each is reported and cut to the table.
TEST_F(ShopCatalogue, OverlongListsAreCutToTheirTables)
{
    std::string upgrades;
    // Each upgrade costs its own number in stars, so a cost tells which upgrade it came from.
    for (int i = 1; i <= 11; ++i)
        upgrades += "<upgrade stars=\"" + std::to_string(i) + "\"/>";
    const SElement eleven("<cat>" + upgrades + "</cat>");
    CShopItem cat(*eleven);
    EXPECT_EQ(cat.GetUpgradeCount(), 10);
    EXPECT_EQ(m_Log.CountAssertions("i < MAX_UPGRADES"), 1u);
    // Level 9 is the last with an upgrade still to buy: the tenth, at 10 stars. At level 10 the
    // cost is an empty CCurrency, not the 11 stars of the upgrade that was cut.
    cat.m_UpgradeLevel = 9;
    EXPECT_EQ(cat.GetUpgradeCost(), CCurrency(10, 0));
    cat.m_UpgradeLevel = 10;
    EXPECT_TRUE(cat.HasMaxUpgrade());
    EXPECT_EQ(cat.GetUpgradeCost(), CCurrency());

    std::string materials, amounts;
    for (int i = 0; i < 6; ++i)
        materials += "<material id=\"m" + std::to_string(i) + "\"/>";
    for (int i = 1; i <= 12; ++i)
        amounts += "<upgrade production_amount=\"" + std::to_string(i) + "\"/>";
    const SElement house(R"(<mill type="1" production_type="combine"><raw_materials>)" + materials +
                         "</raw_materials><upgrades>" + amounts + "</upgrades></mill>");
    // The number of upgrades comes from the shop's element and the amounts from the house's, so
    // here 3 upgrades meet 12 amounts.
    const SElement threeUpgrades("<mill><upgrade/><upgrade/><upgrade/></mill>");
    m_Log.Clear();
    const CShopItemHouse mill(*threeUpgrades, *house);
    ASSERT_EQ(mill.m_RawMaterials.size(), CShopItemHouse::MaxRawMaterials);
    // Of m0 to m5 the first five are kept, so the last is m4, with the "product_" prefix added to
    // its id.
    EXPECT_EQ(mill.m_RawMaterials.back(), vx::IdString("product_m4"));
    EXPECT_EQ(m_Log.CountContaining("6 raw materials, the first 5 kept"), 1u);
    EXPECT_EQ(m_Log.CountAssertions("upgrades->EnumChildren() == GetUpgradeCount()"), 1u);
    // Index 9 still holds the tenth amount: the list is cut to the table's ten places, not to the
    // three upgrades.
    EXPECT_EQ(mill.GetProductionAmount(9), 10);
}

TEST_F(ShopCatalogue, ItemsAreSavedAsAnimalsHousesServicesBonusesAndComeBackWithTheMoney)
{
    Shop().GetMoney() = CCurrency(1234, 5);
    Shop().SetCoins(77);
    Item("cat").m_UpgradeLevel = 2;
    Item("mill").m_UpgradeLevel = 1;
    Shop().GetServiceItem("twin")->m_UpgradeLevel = 0;
    Shop().GetBonusItem(1)->m_Count = 4;
    CShopState state(nullptr, vx::IdString("shop"));
    Shop().SaveState(state);
    // Records are saved group by group: animals, houses, services, bonuses. "twin" appears twice,
    // and only its place tells the animal from the service.
    EXPECT_EQ(SavedIds(state),
              (std::vector<std::string>{"cat", "twin", "mill", "kennel", "car", "twin", "grass", "guard"}));
    EXPECT_EQ(state.m_Items.GetElements()[6]->m_Upgrade.Get(), 4); // the count of "grass"

    // A second shop on the same resources, so whatever differs from a new shop comes from
    // LoadState.
    CShop fresh;
    std::vector<CCurrency> raised;
    // The handler refers to the local list, so it has to be unsubscribed before the test ends.
    CGameEvents::Instance().MoneyChanged.Subscribe(this, [&raised](const CCurrency& money)
                                                   { raised.push_back(money); });
    fresh.LoadState(state);
    CGameEvents::Instance().MoneyChanged.Unsubscribe(this);
    EXPECT_EQ(fresh.GetMoney(), CCurrency(1234, 5));
    // Loading raises the event once, with stars and tokens already together, not once for each.
    EXPECT_EQ(raised, std::vector{CCurrency(1234, 5)});
    EXPECT_EQ(fresh.GetCoins(), 77);
    EXPECT_EQ(fresh.FindItem("cat")->m_UpgradeLevel, 2);
    EXPECT_EQ(fresh.FindItem("mill")->m_UpgradeLevel, 1);
    EXPECT_EQ(fresh.GetBonusItem(1)->m_Count, 4);
    EXPECT_EQ(fresh.GetBonusItem(5)->m_Count, 0);

    fresh.Reset();
    // Saving again after the reset checks every item through its record, upgrade levels and bonus
    // counts alike.
    CShopState reset(nullptr, vx::IdString("shop"));
    fresh.SaveState(reset);
    EXPECT_EQ(fresh.GetMoney(), CCurrency());
    EXPECT_EQ(fresh.GetCoins(), 0);
    for (const auto& record : reset.m_Items.GetElements())
        EXPECT_EQ(record->m_Upgrade.Get(), 0) << record->m_Id.Get().CStr();
}

// Saved numbers out of their ranges are held to them with a level-2 line; an id the catalogue lacks is
// reported and touches nothing else.
TEST_F(ShopCatalogue, SavedNumbersOutOfRangeAreHeldAndUnknownIdsSkipped)
{
    struct SCase
    {
        const char* m_Id;
        int32_t m_Saved;
        int32_t m_Read;
    };
    // "cat" has 3 upgrades, so 99 is held to 3 and -3 to 0. "grass" is a bonus and its number is a
    // count, which is held at 0 from below but keeps 40, well past any upgrade level.
    const SCase cases[] = {
        {"cat", 99, 3}, {"cat", -3, 0}, {"cat", 3, 3}, {"grass", -5, 0}, {"grass", 40, 40}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_Id) + " " + std::to_string(c.m_Saved));
        CShopState state(nullptr, vx::IdString("shop"));
        CShopItemState& record = state.m_Items.Add();
        record.m_Id = vx::IdString(c.m_Id);
        record.m_Upgrade = c.m_Saved;
        m_Log.Clear();
        Shop().LoadState(state);
        // Read back through SaveState, since an animal keeps the number in m_UpgradeLevel and a
        // bonus in m_Count, but both save it as m_Upgrade.
        CShopItemState saved;
        Item(c.m_Id).SaveState(saved);
        EXPECT_EQ(saved.m_Upgrade.Get(), c.m_Read);
        // A value that was already in range must load without any line of level 2 or above.
        EXPECT_EQ(m_Log.CountAtLeast(2), c.m_Saved == c.m_Read ? 0u : 1u);
    }

    CShopState state(nullptr, vx::IdString("shop"));
    state.m_Stars = -7;
    state.m_Tokens = -1;
    state.m_Coins = -2;
    // The unknown id comes before "cat", so the cat's level proves that loading goes on after it.
    state.m_Items.Add().m_Id = vx::IdString("lost");
    CShopItemState& cat = state.m_Items.Add();
    cat.m_Id = vx::IdString("cat");
    cat.m_Upgrade = 1;
    // The state has no record for "car", so its level must survive: loading does not reset items
    // that the state leaves out.
    Item("car").m_UpgradeLevel = 1;
    m_Log.Clear();
    Shop().LoadState(state);
    EXPECT_EQ(Shop().GetMoney(), CCurrency());
    EXPECT_EQ(Shop().GetCoins(), 0);
    // One line each for the stars, the tokens and the coins.
    EXPECT_EQ(m_Log.CountContaining("read as 0"), 3u);
    EXPECT_EQ(m_Log.CountAssertions("shop_item"), 1u);
    EXPECT_EQ(Item("cat").m_UpgradeLevel, 1);
    EXPECT_EQ(Item("car").m_UpgradeLevel, 1);
}

TEST_F(ShopCatalogue, MissingResourcesAreReportedAndLeaveAnEmptyCatalogue)
{
    // Takes over g_FilesFactory from the fixture's catalogue while it lives, so the shop built
    // next sees only these two documents.
    const CCatalogueFiles noGroups("<other/>", "<other/>");
    m_Log.Clear();
    // The catalogue is read in the constructor, so the log has to be cleared just before it.
    const CShop empty;
    EXPECT_TRUE(empty.GetAnimals().empty() && empty.GetHouses().empty() && empty.GetServices().empty() &&
                empty.GetBonuses().empty());
    EXPECT_EQ(m_Log.CountAssertions("shop"), 1u);
    EXPECT_EQ(m_Log.CountAssertions("houses"), 1u);

    // The shop lists a barn that the houses resource does not match. The house is reported and
    // left out, and with no token element the token's name stays empty.
    const CCatalogueFiles unmatched("<shop><animals/><services/><houses><barn/></houses><bonuses/></shop>",
                                    Houses);
    m_Log.Clear();
    const CShop withoutBarn;
    EXPECT_TRUE(withoutBarn.GetHouses().empty());
    EXPECT_EQ(m_Log.CountAssertions("house_tag"), 1u);
    EXPECT_TRUE(withoutBarn.GetToken().m_Name.empty());
}

TEST_F(ShopCatalogue, AHouseIsInAnOpenLevelWhenAnOpenLevelBuildsIt)
{
    CLevelInfo second;
    const SElement level(R"(<level Name="2"><Houses><house Type="9"/><house Type="7"/></Houses></level>)");
    second.Load(*level, 2);
    std::vector<int32_t> asked;
    // Only level 2 is open, and it builds house types 9 and 7. The numbers asked for are kept to
    // show how far the search goes.
    ShopHooks().m_OpenLevel = [&](int32_t n) -> const CLevelInfo*
    {
        asked.push_back(n);
        return n == 2 ? &second : nullptr;
    };
    EXPECT_TRUE(IsHouseInOpenLevel(*Shop().GetHouseItem(7)));
    EXPECT_FALSE(IsHouseInOpenLevel(*Shop().GetHouseItem(4)));
    // No open level builds type 4, so the search for it runs on to level 90 before giving up.
    EXPECT_EQ(asked.back(), 90);
    // Without the hook no level counts as open, so type 7 is no longer found. This also drops the
    // lambda, which refers to locals of this test.
    ShopHooks().m_OpenLevel = nullptr;
    EXPECT_FALSE(IsHouseInOpenLevel(*Shop().GetHouseItem(7)));
}

} // namespace
} // namespace game::test
