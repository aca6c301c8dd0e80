/*
 * Checks how a cat collects products, from the chance roll to the claim, the walk and the taking.
 * Most tests land a cat on a fresh farm, drop a product some way off and let time run until the
 * cat has claimed it. The claim shows on both sides, as a flag on the product and in the cat's own
 * set, and the tests end it by arrival, by the cat's loss or by the product's removal.
 */
#include "CreaturesFarm.h"

#include "Game/LevelObjects.h"
#include "Game/objects/Product.h"
#include "Game/pets/Cat.h"
#include "Shop/Shop.h"
#include "profiles/ProfileManager.h"

#include "qe/Scene.h"
#include "vx/misc/Random.h"
#include "game/Shop/ShopItemLevels.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

constexpr int CatType = 4;

// Returns null if the product can't be created; only a created one is added to the level.
CProduct* DropProduct(CCreaturesFarm& farm, float x, float y)
{
    CProduct* const product = CProduct::Create(farm.Scene(), vx::IdString("egg"), {x, y});
    if (product)
        product->AddToLevel();
    return product;
}

TEST(FarmCat, ItsSkillDecidesWhetherItGoesForTheNearestProduct)
{
    const struct
    {
        int level;
        int draw;
        // Levels 0 and 1 fail even on draw 0. Level 2 wins on 24 but not on 25, and level 3 still
        // wins on 49.
        bool nearest;
    } cases[] = {{0, 0, false}, {1, 0, false}, {2, 24, true}, {2, 25, false}, {3, 49, true}, {5, 49, true}};
    CCreaturesFarm farm;
    CCat* const cat = farm.Land<CCat>(CatType, 1000, 900);
    ASSERT_NE(cat, nullptr);
    for (const auto& c : cases)
    {
        cat->m_CollectLevel = c.level;
        vx::misc::GiveDraws({c.draw});
        EXPECT_EQ(cat->RollCollectChance(), c.nearest) << c.level << " " << c.draw;
    }
    // A bought cat takes the shop's level of "cat".
    cat->m_CollectLevel = -1;
    // Level 2 already loses on 25, so a win on 49 shows that level 3 came from the shop.
    SetItemLevel(CProfileManager::Instance().GetCurrentProfile()->GetShop(), "cat", 3);
    vx::misc::GiveDraws({49});
    EXPECT_TRUE(cat->RollCollectChance());
}

TEST(FarmCat, ItClaimsTheProductWalksThereAtItsCollectingSpeedTakesItAndGoesIdle)
{
    CCreaturesFarm farm;
    CCat* const cat = farm.Land<CCat>(CatType, 1000, 900);
    cat->m_CollectLevel = 3;
    CProduct* const product = DropProduct(farm, 1100, 900);
    ASSERT_NE(product, nullptr);
    farm.Run(20);
    ASSERT_TRUE(cat->IsCollecting());
    EXPECT_TRUE(product->m_Claimed);
    EXPECT_FLOAT_EQ(cat->m_CurrentSpeed, 0.15f);
    // The animation speeds up with the walk: 0.15 / 0.05 plays it three times as fast.
    EXPECT_FLOAT_EQ(cat->m_AnimationSpeed, 0.15f / 0.05f);
    ASSERT_TRUE(farm.Harness().RunUntil([&] { return !cat->IsCollecting(); }, 20, 200));
    EXPECT_TRUE(product->m_Taken);
    EXPECT_FALSE(product->m_Claimed);
    EXPECT_TRUE(cat->CanCollectProducts());
    EXPECT_FLOAT_EQ(cat->m_CurrentSpeed, 0.05f);
}

TEST(FarmCat, TwoCatsNeverShareAProductAndAThrownOrShippedCatsClaimGoesToTheOther)
{
    for (const bool shipped : {false, true})
    {
        CCreaturesFarm farm;
        CCat* const first = farm.Land<CCat>(CatType, 1000, 900);
        first->m_CollectLevel = 3;
        CProduct* const product = DropProduct(farm, 1500, 900);
        farm.Run(20);
        ASSERT_TRUE(first->IsCollecting());
        // The second cat lands 100 from the product, the first started 500 away; being nearer must
        // not override the claim.
        CCat* const second = farm.Land<CCat>(CatType, 1400, 900);
        second->m_CollectLevel = 3;
        farm.Run(20);
        EXPECT_TRUE(second->CanCollectProducts());
        if (shipped)
        {
            farm.View().RemovePet(first);
            first->RemoveFromScene();
        }
        else
            first->OnAttacked();
        // No time has run since the first cat's loss, so the claim must be released within those
        // calls.
        EXPECT_FALSE(product->m_Claimed) << shipped;
        farm.Run(40);
        EXPECT_TRUE(second->IsCollecting()) << shipped;
        EXPECT_EQ(second->GetClaimedProducts().count(product), 1u) << shipped;
    }
}

TEST(FarmCat, AProductThePlayerTakesOnTheWaySendsItsCatIdle)
{
    CCreaturesFarm farm;
    CCat* const cat = farm.Land<CCat>(CatType, 1000, 900);
    cat->m_CollectLevel = 3;
    CProduct* const product = DropProduct(farm, 1500, 900);
    farm.Run(20);
    ASSERT_TRUE(cat->IsCollecting());
    farm.View().RemoveProduct(product);
    // Checked without another run: removing the product must itself free the cat.
    EXPECT_TRUE(cat->CanCollectProducts());
    EXPECT_TRUE(cat->GetClaimedProducts().empty());
}

} // namespace
} // namespace game::test
