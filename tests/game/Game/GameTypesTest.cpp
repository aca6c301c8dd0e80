/*
 * Checks how CGameTypes turns the houses, products and pets documents into lookups between ids,
 * names and items, and how CTypeSettings holds one parsed document. The fixture's Load wraps
 * inline elements in their groups and hands these to m_Types, while the sample data test reads
 * real files and finds the groups by name. Failed lookups answer with zero or empty values, so the
 * tests also count the messages in a log capture to tell a failure from a true zero.
 */
#include "Game/GameTypes.h"
#include "Game/TypeSettings.h"

#include "support/LogCapture.h"

#include "vx/core/Settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{

// The document, given a declaration when it has none.
std::shared_ptr<vx::core::CSettings> Parse(const std::string& text)
{
    auto tree = std::make_shared<vx::core::CSettings>();
    // rfind with position 0 is a starts-with test. Inline fragments get a declaration, while a
    // file that already begins with one is passed unchanged, since a second would make it
    // malformed.
    const std::string document =
        text.rfind("<?xml", 0) == 0 ? text : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + text;
    // A parse failure fails the test but does not stop it; the caller still gets the tree.
    EXPECT_TRUE(tree->LoadXmlText(document.data(), document.size(), vx::CPathString(u"types")));
    return tree;
}

// Game types loaded from three inline documents, each holding the group of its resource's name.
class GameTypesTest : public testing::Test
{
protected:
    void Load(const std::string& houses, const std::string& products, const std::string& pets)
    {
        m_Houses = Parse("<houses>" + houses + "</houses>");
        m_Products = Parse("<products>" + products + "</products>");
        m_Pets = Parse("<pets>" + pets + "</pets>");
        m_Types.Load(m_Houses->FirstChild(), m_Products->FirstChild(), m_Pets->FirstChild());
    }

    // The trees are members because m_Types is handed only pointers into them. Declared before
    // m_Types, they also outlive it, and a test can load from them a second time.
    std::shared_ptr<vx::core::CSettings> m_Houses, m_Products, m_Pets;
    game::CGameTypes m_Types;
    vx::test::CLogCapture m_Log;
};

// The two directions behave differently: id to name has one slot per id, so the last element wins,
// while name to id has an entry for each name. Both "chicken" and "hen" therefore lead to 0, but 0
// leads only to "hen".
TEST_F(GameTypesTest, ADuplicateTypeNamesTheLaterElementWhileBothNamesKeepTheId)
{
    Load(R"(<barn type="3"/><mill type="3"/>)", "",
         R"(<chicken type="0"><sale_item type="1000" buy_cost="100"/></chicken>
            <hen type="0"><sale_item type="1000" buy_cost="80"/></hen>)");
    EXPECT_EQ(m_Types.GetHouseName(3).Text(), "mill");
    EXPECT_EQ(m_Types.GetPetName(0).Text(), "hen");
    EXPECT_EQ(m_Types.GetPetId(vx::IdString("chicken")), 0);
    EXPECT_EQ(m_Types.GetPetId(vx::IdString("hen")), 0);
    // The sale items share their type too: the later one is kept.
    EXPECT_EQ(m_Types.GetPetItem(0).m_BuyCost, 80);
    // Duplicates are accepted silently: no warning or worse is logged.
    EXPECT_EQ(m_Log.CountAtLeast(vx::misc::LogWarning), 0u);
}

TEST_F(GameTypesTest, AProductWithoutDepotItemIsReportedButKeepsItsNames)
{
    Load("", R"(<egg type="1"/><flour type="2"><depot_item type="2" depot_size="2.5" image_id="sack"/></flour>)",
         "");
    EXPECT_EQ(m_Log.CountAssertions("depot"), 1u);
    EXPECT_EQ(m_Types.GetProductId(vx::IdString("egg")), 1);
    EXPECT_EQ(m_Types.GetProductName(1).Text(), "egg");
    // The product has a name but no item, so the lookup reports and returns a default one, with
    // type 0, size 0 and no image.
    const game::CDepotItem missing = m_Types.GetProductItem(1);
    EXPECT_EQ(m_Log.CountAssertions("0 && L\"There are no product with this ID\""), 1u);
    EXPECT_EQ(missing.m_Type, 0);
    EXPECT_EQ(missing.m_Size, 0.0f);
    EXPECT_TRUE(missing.m_ImageId.IsEmpty());
    const game::CDepotItem flour = m_Types.GetProductItem(2);
    EXPECT_EQ(flour.m_Type, 2);
    EXPECT_EQ(flour.m_Size, 2.5f);
    EXPECT_EQ(flour.m_ImageId.Text(), "sack");
}

// A pet's item is looked up by 1000 + id. The chicken (0) finds its item at 1000; the pig (1)
// looks at 1001, but its item is filed under 1, which only the made-up id -999 reaches. The cat
// has no item at all.
TEST_F(GameTypesTest, AnAnimalSoldUnderAnotherSaleTypeCannotBeFound)
{
    Load("", "",
         R"(<chicken type="0"><sale_item type="1000" buy_cost="100"/></chicken>
            <pig type="1"><sale_item type="1" buy_cost="500"/></pig><cat type="4"/>)");
    EXPECT_EQ(m_Log.CountAssertions("sale"), 1u);
    EXPECT_EQ(m_Types.GetPetItem(0).m_BuyCost, 100);
    const char* const report = "0 && L\"There are no pet with this ID\"";
    EXPECT_EQ(m_Types.GetPetItem(1).m_BuyCost, 0);
    EXPECT_EQ(m_Types.GetPetItem(4).m_BuyCost, 0);
    // 1000 + id beyond int is no sale type either.
    EXPECT_EQ(m_Types.GetPetItem(INT32_MAX).m_Type, 0);
    // One report each for the pig, the cat and INT32_MAX; the chicken's lookup adds none.
    EXPECT_EQ(m_Log.CountAssertions(report), 3u);
    // The pig's item is filed under its own type, where no pet id leads.
    EXPECT_EQ(m_Types.GetPetItem(1 - game::CGameTypes::PetSaleTypeBase).m_BuyCost, 500);
}

TEST_F(GameTypesTest, FailedLookupsAreReportedAndAnswerEmpty)
{
    Load(R"(<mill type="0"/>)", R"(<egg type="1"><depot_item type="1"/></egg>)",
         R"(<chicken type="0"><sale_item type="1000"/></chicken>)");
    EXPECT_EQ(m_Types.GetProductId(vx::IdString("bread")), 0);
    EXPECT_EQ(m_Log.CountAssertions("obj != m_ProductIds.end() && \"Product ID wasn't found.\""), 1u);
    EXPECT_TRUE(m_Types.GetProductName(7).IsEmpty());
    EXPECT_EQ(m_Log.CountAssertions("obj != m_ProductNames.end() && \"Product String ID wasn't found.\""), 1u);
    // The answer 0 is also the chicken's real id, so only the logged assertion tells an unknown
    // name from a pet of type 0. The same holds for any caller of GetPetId.
    EXPECT_EQ(m_Types.GetPetId(vx::IdString("cow")), 0);
    EXPECT_EQ(m_Log.CountAssertions("obj != m_PetIds.end() && \"Pet ID wasn't found.\""), 1u);
    EXPECT_TRUE(m_Types.GetPetName(1).IsEmpty());
    EXPECT_EQ(m_Log.CountAssertions("obj != m_PetNames.end() && \"Pet String ID wasn't found.\""), 1u);
    EXPECT_TRUE(m_Types.GetHouseName(1).IsEmpty());
    EXPECT_EQ(m_Log.CountAssertions("obj != m_HouseNames.end() && \"House String ID wasn't found.\""), 1u);
}

TEST_F(GameTypesTest, MissingGroupsAreReportedAndAReloadForgetsTheEarlierTypes)
{
    Load(R"(<mill type="0"/>)", R"(<egg type="1"><depot_item type="1"/></egg>)", "");
    m_Types.Load(nullptr, m_Products->FirstChild(), nullptr);
    // The log covers both loads, so these two come from the null houses and pets of the second.
    // The empty pets group of the first load is not reported: a group without elements is valid, a
    // missing one is not.
    EXPECT_EQ(m_Log.CountAssertions("_group"), 2u);
    EXPECT_TRUE(m_Types.GetHouseName(0).IsEmpty());
    EXPECT_EQ(m_Types.GetProductId(vx::IdString("egg")), 1);
}

TEST_F(GameTypesTest, AnEmptyOrBadTypeIsTypeZero)
{
    Load(R"(<mill type=""/><barn type="two"/>)", "", "");
    // Both elements end up as type 0, and the later one, the barn, takes the name. Only "two" is
    // logged as not a number.
    EXPECT_EQ(m_Types.GetHouseName(0).Text(), "barn");
    EXPECT_EQ(m_Log.CountContaining("value \"two\" is not a number"), 1u);
}

std::string ReadSample(const char* name)
{
    // VX_DATA_SOURCE must be a string literal, as it is joined to the path by adjacency. A file
    // that cannot be opened gives an empty string here.
    std::ifstream file(std::string(VX_DATA_SOURCE "/main/config/") + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(GameTypesSampleData, TheSampleFarmsTypesLoadWithoutAReport)
{
    const auto houses = Parse(ReadSample("houses.xml"));
    const auto products = Parse(ReadSample("products.xml"));
    const auto pets = Parse(ReadSample("pets.xml"));
    // The capture starts after parsing, so it counts what the type load and the lookups below
    // report.
    vx::test::CLogCapture log;
    game::CGameTypes types;
    types.Load(houses->FindChild(vx::IdString("houses"), false), products->FindChild(vx::IdString("products"), false),
               pets->FindChild(vx::IdString("pets"), false));
    EXPECT_EQ(log.CountAtLeast(vx::misc::LogWarning), 0u);
    EXPECT_FALSE(types.GetHouseName(0).IsEmpty());
    for (const char* product : {"egg", "flour", "caged_bear", "caged_ferret"})
    {
        const int32_t id = types.GetProductId(vx::IdString(product));
        // A round trip from name to id to depot item and back to the name, which fails if an item
        // is filed under another product's type.
        EXPECT_EQ(types.GetProductItem(id).m_Name.Text(), product);
    }
    for (const char* pet : {"chicken", "pig", "cat", "dog"})
    {
        const int32_t id = types.GetPetId(vx::IdString(pet));
        EXPECT_EQ(types.GetPetItem(id).m_Type, id + game::CGameTypes::PetSaleTypeBase) << pet;
    }
    EXPECT_EQ(types.GetPetId(vx::IdString("cat")), 4);
    EXPECT_EQ(types.GetPetId(vx::IdString("dog")), 5);
    EXPECT_EQ(types.GetPetItem(types.GetPetId(vx::IdString("chicken"))).m_BuyCost, 100);
    // Checked again because the lookups since the first check can report too.
    EXPECT_EQ(log.CountAtLeast(vx::misc::LogWarning), 0u);
}

TEST(GameTypesSettings, AResourceIsParsedOnceAndItsGroupFoundByItsName)
{
    vx::test::CLogCapture log;
    game::CTypeSettings settings("pets");
    EXPECT_EQ(settings.Group(), nullptr);
    settings.Load(); // no files factory: reported, an empty tree
    EXPECT_EQ(log.CountContaining("File resource 'pets' is missing"), 1u);
    EXPECT_EQ(settings.Group(), nullptr);
    // The empty tree left by the failed load still counts as loaded, so a second Load asserts.
    // Replace is the way to put in another tree.
    settings.Load();
    EXPECT_EQ(log.CountAssertions("!g_Settings"), 1u);
    settings.Replace(Parse(R"(<pets><dog type="5"/></pets>)"));
    ASSERT_NE(settings.Group(), nullptr);
    EXPECT_EQ(settings.Group()->Children().size(), 1u);
}

} // namespace
