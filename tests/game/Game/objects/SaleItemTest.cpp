/*
 * Checks how sale items and depot items read their XML element, guard their numbers and pass
 * through a saved state. Each document is parsed into a settings tree whose first child is the
 * item's element. Where bad input is expected, a log capture is set up just before the call under
 * test, so the number of messages is checked together with the value that results.
 */
#include "Game/objects/DepotItem.h"
#include "Game/objects/SaleItem.h"
#include "Game/states/DepotItemState.h"
#include "Game/states/SaleItemState.h"

#include "support/LogCapture.h"

#include "vx/core/Settings.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace
{

// The document, given a declaration when it has none.
std::shared_ptr<vx::core::CSettings> Parse(const std::string& text)
{
    // The caller has to hold the returned tree while it uses the element from FirstChild.
    auto tree = std::make_shared<vx::core::CSettings>();
    const std::string document =
        text.rfind("<?xml", 0) == 0 ? text : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + text;
    EXPECT_TRUE(tree->LoadXmlText(document.data(), document.size(), vx::CPathString(u"items")));
    return tree;
}

TEST(SaleItemTest, LoadReadsOnlyPresentAttributesAndNeverTheCount)
{
    // The count of 9 is there to be ignored, and sale_cost is present but empty, which differs
    // from being absent.
    const auto tree = Parse(R"(<item type="1001" name="pig" buy_cost="500" sale_cost="" box_capacity="2"
        texture_id="pig_big" small_texture_id="pig_small" box_image="box" count="9"/>)");
    game::CSaleItem item(1);
    // Values set before Load show what it overwrites: the 7 becomes 0 and the old icon is cleared.
    item.m_SaleCost = 7;
    item.m_ShipmentIcon = vx::IdString("old_icon");
    item.Load(*tree->FirstChild());
    EXPECT_EQ(item.m_Type, 1001);
    EXPECT_EQ(item.m_Name.Text(), "pig");
    EXPECT_EQ(item.m_BuyCost, 500);
    EXPECT_EQ(item.m_SaleCost, 0); // present but empty
    EXPECT_EQ(item.m_BoxCapacity, 2);
    EXPECT_EQ(item.m_TextureId.Text(), "pig_big");
    EXPECT_EQ(item.m_BoxImage.Text(), "box");
    // Still the 1 given to the constructor, not the 9 of the document.
    EXPECT_EQ(item.GetCount(), 1);
    // The texts are cleared when absent: without a shipment icon the rows show the small texture.
    EXPECT_TRUE(item.m_ShipmentIcon.IsEmpty());
    EXPECT_EQ(item.GetShipmentIcon().Text(), "pig_small");
    item.m_ShipmentIcon = vx::IdString("pig_row");
    EXPECT_EQ(item.GetShipmentIcon().Text(), "pig_row");
}

TEST(SaleItemTest, ABadNumberKeepsTheValueBefore)
{
    // One value has no digits at the start and the other begins with 12. Both are refused whole,
    // so buy_cost stays 30 and does not become 12.
    const auto tree = Parse(R"(<item type="sale_x" buy_cost="12abc"/>)");
    vx::test::CLogCapture log;
    game::CSaleItem item;
    item.m_Type = 4;
    item.m_BuyCost = 30;
    item.Load(*tree->FirstChild());
    EXPECT_EQ(item.m_Type, 4);
    EXPECT_EQ(item.m_BuyCost, 30);
    // One message for each refused attribute.
    EXPECT_EQ(log.CountContaining("is not a number"), 2u);
}

TEST(SaleItemTest, ACountNeverGoesBelowZero)
{
    vx::test::CLogCapture log;
    game::CSaleItem item(2);
    // 2 - 3 would be -1, so the count is held at 0 and the assertion is logged. The shortfall is
    // not remembered: adding 5 next gives 5, not 4.
    item.AddCount(-3);
    EXPECT_EQ(item.GetCount(), 0);
    item.AddCount(5);
    EXPECT_EQ(item.GetCount(), 5);
    game::CSaleItem negative(-1);
    EXPECT_EQ(negative.GetCount(), 0);
    // One assertion comes from AddCount(-3) and one from the constructor given -1; adding 5 logs
    // none.
    EXPECT_EQ(log.CountAssertions("m_Count >= 0"), 2u);
}

TEST(SaleItemTest, ARestoredItemHasNoShipmentIconAndANegativeCountReadsZero)
{
    game::CSaleItem item(3);
    item.m_Type = 2;
    item.m_Name = vx::IdString("flour");
    item.m_BuyCost = 30;
    item.m_SaleCost = 15;
    item.m_TextureId = vx::IdString("flour_big");
    item.m_SmallTextureId = vx::IdString("flour_small");
    // Set so that its loss shows: the saved state does not bring it back, and the restored item
    // falls back to its small texture.
    item.m_ShipmentIcon = vx::IdString("flour_row");
    item.m_BoxCapacity = 3;
    item.m_BoxImage = vx::IdString("flour_box");
    game::CSaleItemState state;
    item.SaveState(state);
    game::CSaleItem restored;
    restored.LoadState(state);
    EXPECT_EQ(restored.m_Type, 2);
    EXPECT_EQ(restored.m_Name, item.m_Name);
    EXPECT_EQ(restored.m_BuyCost, 30);
    EXPECT_EQ(restored.m_SaleCost, 15);
    EXPECT_EQ(restored.GetCount(), 3);
    EXPECT_EQ(restored.m_TextureId, item.m_TextureId);
    EXPECT_EQ(restored.m_BoxCapacity, 3);
    EXPECT_EQ(restored.m_BoxImage, item.m_BoxImage);
    EXPECT_EQ(restored.GetShipmentIcon().Text(), "flour_small");

    vx::test::CLogCapture log;
    // Loads into an item that already holds 3, so the 0 shows that a bad saved count replaces the
    // old one instead of leaving it.
    state.m_SaleItemCount = -4;
    restored.LoadState(state);
    EXPECT_EQ(restored.GetCount(), 0);
    EXPECT_EQ(log.CountAssertions("m_Count >= 0"), 1u);
}

TEST(SaleItemDepotTest, ADepotItemReadsItsSaleItemThenItsRoomAndPicture)
{
    // A single element carries both the sale item's attributes and the depot's own, the size and
    // the picture.
    const auto tree = Parse(R"(<depot_item type="3" name="caged_bear" depot_size="0.5" image_id="bear_shelf"/>)");
    game::CDepotItem item;
    item.Load(*tree->FirstChild());
    EXPECT_EQ(item.m_Type, 3);
    EXPECT_EQ(item.m_Name.Text(), "caged_bear");
    EXPECT_EQ(item.m_Size, 0.5f);
    EXPECT_EQ(item.m_ImageId.Text(), "bear_shelf");
    // Unlike the sale item's shipment icon, the depot picture survives the round trip, as do the
    // type and the size.
    game::CDepotItemState state;
    item.SaveState(state);
    game::CDepotItem restored;
    restored.LoadState(state);
    EXPECT_EQ(restored.m_Type, 3);
    EXPECT_EQ(restored.m_Size, 0.5f);
    EXPECT_EQ(restored.m_ImageId, item.m_ImageId);
    game::CDepotItem other;
    other.m_Type = 4;
    // The item of type 3 sorts before the one of type 4. Checking both directions shows that the
    // order is strict for this pair.
    EXPECT_TRUE(restored < other);
    EXPECT_FALSE(other < restored);
}

TEST(SaleItemDepotTest, ASavedSizeThatIsNotFiniteReadsZero)
{
    game::CDepotItemState state;
    // Infinity is put straight into the state, so the check under test is the one in LoadState,
    // not the one for XML numbers.
    state.m_DepotItemSize = std::numeric_limits<float>::infinity();
    vx::test::CLogCapture log;
    game::CDepotItem item;
    item.LoadState(state);
    EXPECT_EQ(item.m_Size, 0.0f);
    EXPECT_EQ(log.CountContaining("no finite size"), 1u);
}

} // namespace
