/*
 * Checks the lookups that CShopLookups puts into the shop's hooks: pictures for products and pets,
 * and levels open to the current profile. The fixture fills the global game types and level table
 * and makes a profile, then the tests build shop house items or call a hook directly. These tables
 * are shared by the whole process, so the fixture resets them when it ends.
 */
#include "Game/ShopLookups.h"

#include "Game/GameTypes.h"
#include "Game/levels/LevelTable.h"
#include "Shop/ShopItemHouse.h"

#include "FarmHarness.h"
#include "GameLevelSources.h"
#include "game/profiles/ProfileFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game::test
{
namespace
{

// The game types of flour (with its depot item) and the dog (with its sale item), two levels (the second
// opening with the first) and a current profile, with the shop's lookups made over them.
class ShopLookups : public ProfileFixture
{
protected:
    // The members are made before this body runs, m_Lookups among them. Its lookups therefore
    // exist before the tables are filled and have to read them when called.
    ShopLookups()
    {
        const vx::core::CSettingsGroup& types = *m_Types->FirstChild();
        CGameTypes::Instance().Load(types.FindChild(vx::IdString("houses"), false),
                                    types.FindChild(vx::IdString("products"), false),
                                    types.FindChild(vx::IdString("pets"), false));
        m_Levels.Load(*m_LevelsFile);
        // The game types are given the address of a member of this fixture, which must not be used
        // once the fixture is gone.
        CGameTypes::Instance().SetLevels(&m_Levels);
        m_Manager.SetCurrentProfile(m_Manager.AddProfile(CProfile::Name(u"Player")));
        // The tests count assertions in the log, so lines from the setup are dropped.
        m_Log.Clear();
    }
    // A destructor's body runs before the members are destroyed, so m_Levels still exists during
    // the reset.
    ~ShopLookups() override { CFarmHarness::ResetTables(); }

    // A house item of the shop element "bakery" over the houses element's text.
    std::unique_ptr<CShopItemHouse> House(const std::string& house)
    {
        // The shop element and the house element become children 0 and 1 of one root. m_Elements
        // holds them until the next call replaces them, so the tests look at an item before making
        // another.
        m_Elements = ParseSettings("<c><bakery/>" + house + "</c>");
        const auto& elements = m_Elements->FirstChild()->Children();
        return std::make_unique<CShopItemHouse>(*elements[0], *elements[1]);
    }

    std::shared_ptr<vx::core::CSettings> m_Types = ParseSettings(R"(<types>
        <houses><bakery type="0"/></houses>
        <products><flour type="1"><depot_item type="1" texture_id="flour_texture"/></flour></products>
        <pets><dog type="5"><sale_item type="1005" texture_id="dog_texture"/></dog></pets></types>)");
    std::shared_ptr<vx::core::CSettings> m_LevelsFile = ParseSettings(
        R"(<Levels><Levels><level Name="1"/><level Name="2" UnlockWith="1"/></Levels></Levels>)");
    std::shared_ptr<vx::core::CSettings> m_Elements;
    CLevelTable m_Levels;
    CShopLookups m_Lookups;
};

TEST_F(ShopLookups, HousesTakeTheTypesPicturesAndAnUnknownNameGivesNoneAfterItsReport)
{
    const auto product = House(R"(<bakery type="0" production_type="product" product_id="flour">
        <raw_materials><material id="flour"/><material id="salt"/></raw_materials><upgrades/></bakery>)");
    EXPECT_EQ(product->m_ProductImage, vx::IdString("flour_texture"));
    // "salt" is no known product, yet it keeps its place in the list with an empty picture, so the
    // materials stay in step with their elements.
    ASSERT_EQ(product->m_RawMaterials.size(), 2u);
    EXPECT_EQ(product->m_RawMaterials[0], vx::IdString("flour_texture"));
    EXPECT_TRUE(product->m_RawMaterials[1].IsEmpty());
    EXPECT_EQ(m_Log.CountAssertions("obj != m_ProductIds.end() && \"Product ID wasn't found.\""), 1u);

    // With "production_pet" the product is looked up among the pets, while the raw material is
    // still a product.
    const auto dog = House(R"(<bakery type="0" production_type="production_pet" product_id="dog">
        <raw_materials><material id="flour"/></raw_materials><upgrades/></bakery>)");
    EXPECT_EQ(dog->m_ProductImage, vx::IdString("dog_texture"));
    // Clearing the log makes the count below that of the unknown "cat" alone.
    m_Log.Clear();
    const auto cat = House(R"(<bakery type="0" production_type="production_pet" product_id="cat">
        <raw_materials><material id="flour"/></raw_materials><upgrades/></bakery>)");
    EXPECT_TRUE(cat->m_ProductImage.IsEmpty());
    EXPECT_EQ(m_Log.CountAssertions("obj != m_PetIds.end() && \"Pet ID wasn't found.\""), 1u);
}

TEST_F(ShopLookups, OnlyLevelsOpenInTheCurrentProfileAreFoundAndTheLookupsGoWithTheirOwner)
{
    const auto& openLevel = ShopHooks().m_OpenLevel;
    ASSERT_TRUE(openLevel);
    // The addresses are compared: the hook hands out the table's own level, not a copy.
    EXPECT_EQ(openLevel(1), &CGameTypes::Instance().GetLevel(1));
    // Level 2 has UnlockWith="1", so it stays closed until level 1 is complete in the profile.
    EXPECT_EQ(openLevel(2), nullptr);
    // The level's state is changed in a copy, which counts only once SetLevelInfo() has stored it.
    CLevelState first = m_Manager.GetCurrentProfile()->GetLevelInfo(1);
    first.m_Complete = true;
    m_Manager.GetCurrentProfile()->SetLevelInfo(1, first);
    EXPECT_EQ(openLevel(2), &CGameTypes::Instance().GetLevel(2));
    m_Manager.SetCurrentProfile(nullptr);
    // Without a current profile not even level 1 is open, though it was found above.
    EXPECT_EQ(openLevel(1), nullptr);

    {
        const CShopLookups inner;
        // Emptying the hook inside the block shows that the end of the inner lookups puts one
        // back. If it did nothing, or cleared the hook, the outer lookups would be left without
        // their product pictures.
        ShopHooks().m_ProductImage = nullptr;
    }
    EXPECT_TRUE(ShopHooks().m_ProductImage);
}

} // namespace
} // namespace game::test
