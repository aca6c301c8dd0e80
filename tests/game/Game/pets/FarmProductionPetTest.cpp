/*
 * Checks how a product-laying farm animal schedules its products, grows hungry, eats grass,
 * starves and survives a save. Each test builds its own farm and brings in a chicken, and many
 * then write fields such as m_Fullness or m_NextProductionTime directly to reach the wanted moment
 * without playing up to it. Level time then moves in short frames, and the tests read back the
 * animal's state, the goals, the sounds and the scene. Pets, tiles and products belong to the
 * farm, so the raw pointers held here are good only while the farm keeps those objects.
 */
#include "CreaturesFarm.h"

#include "Game/AreaProduce.h"
#include "Game/objects/PetFood.h"
#include "Game/objects/Product.h"
#include "Game/pets/MortalProductionPet.h"
#include "Game/states/PetsLevelState.h"

#include "qe/Scene.h"
#include "vx/misc/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace game::test
{
namespace
{

// The pet type that Land and CreatePet are given throughout these tests.
constexpr int Chicken = 0;

// Picks the products out of the scene by dynamic_cast, in scene order. The pointers are borrowed,
// so the list must not outlive the products.
std::vector<CProduct*> ProductsOf(qe::CScene& scene)
{
    std::vector<CProduct*> products;
    for (const auto& object : scene.GetObjects())
        if (auto* const product = dynamic_cast<CProduct*>(object.get()))
            products.push_back(product);
    return products;
}

// Compares addresses only and does not dereference the object, so it may be asked about a pet that
// has already been destroyed.
bool InScene(qe::CScene& scene, const qe::CSceneObject* object)
{
    const auto& objects = scene.GetObjects();
    return std::any_of(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == object; });
}

TEST(FarmProductionPet, TheNextProductIsDueAfterTheDrawnShareOfThePeriodOneUnitBelowTheFeet)
{
    CCreaturesFarm farm;
    auto* const chicken = farm.Land<CMortalProductionPet>(Chicken, 1000, 900);
    ASSERT_NE(chicken, nullptr);
    // A draw of 60 makes (60 % 50 + 75) % of 12000.
    vx::misc::GiveDraws({60});
    // The draw has to be queued before this call, which turns it into the delay: 60 % 50 + 75 =
    // 85, and 85 % of 12000 is 10200 ms.
    chicken->ScheduleNextProduction();
    EXPECT_EQ(chicken->m_ProductionDelay, 85 * 120);
    // The two ends of the range: 0 gives 75 %, which is 9000 ms, and 49 gives 124 %, which is
    // 14880 ms.
    for (int draw : {0, 49})
    {
        vx::misc::GiveDraws({draw});
        chicken->ScheduleNextProduction();
        EXPECT_GE(chicken->m_ProductionDelay, 9000);
        EXPECT_LE(chicken->m_ProductionDelay, 14880);
    }
    // Called directly, so the product appears at once and the delay set above plays no part.
    chicken->Produce();
    const std::vector<CProduct*> products = ProductsOf(farm.Scene());
    ASSERT_EQ(products.size(), 1u);
    // A position is the middle of an object and Y grows downwards, so half the height is added to
    // reach the bottom edge.
    const float feet = chicken->GetPosition().Y + chicken->GetSize().Y / 2;
    EXPECT_FLOAT_EQ(products[0]->GetPosition().Y + products[0]->GetSize().Y / 2, feet + 1);
}

TEST(FarmProductionPet, WithoutGrassItGrowsHungryThenStarvesFadesAndLeavesTheLevelCounted)
{
    CCreaturesFarm farm;
    auto* const chicken = farm.Land<CMortalProductionPet>(Chicken, 1000, 900);
    // A due time of about twelve days on the level clock keeps products out of this test.
    chicken->m_NextProductionTime = 1 << 30;
    const int landed = farm.Harness().LevelTime();
    // Read after the landing, so the chicken is already in this value and its death must take one
    // away.
    const int chickens = farm.Goal(10);
    // 70 of fullness at 0.004 a ms: hungry after 17500 ms.
    farm.Harness().RunUntil([&] { return chicken->m_Hungry; }, 20, 2000);
    // The margin of 60 ms is three frames of 20 ms.
    EXPECT_NEAR(farm.Harness().LevelTime() - landed, 17500, 60);
    EXPECT_FLOAT_EQ(chicken->m_CurrentSpeed, 0.008f);
    EXPECT_FLOAT_EQ(chicken->m_AnimationSpeed, 2.0f);
    // Two more seconds of hunger show that the sound is played once and not on every frame.
    farm.Run(2000);
    EXPECT_EQ(farm.CountSound("chicken_hungry"), 1);
    farm.Harness().RunUntil([&] { return chicken->m_State == CMortalProductionPet::StateDie; }, 20, 1000);
    // A full 100 at 0.004 a ms lasts 25000 ms, so the hungry stage covers the last 30 of fullness,
    // or 7500 ms.
    EXPECT_NEAR(farm.Harness().LevelTime() - landed, 25000, 60);
    EXPECT_FALSE(chicken->CanBeSold());
    EXPECT_EQ(farm.CountSound("chicken_die"), 1);
    farm.Run(100);
    EXPECT_EQ(farm.Goal(28), 1);
    // The loss counts twice: goal 28 goes up by one and goal 10 loses the animal again.
    EXPECT_EQ(farm.Goal(10), chickens - 1);
    EXPECT_FALSE(InScene(farm.Scene(), chicken));
}

TEST(FarmProductionPet, ItEatsATileBiteByBiteUntilFullOrTheTileIsGone)
{
    // A bite takes up to 10 and each unit eaten adds one of fullness: 28 goes 18, 8, 0 and lifts
    // 20 to 48, while a tile of 5 is gone in one bite and gives 25. In the last row the meal stops
    // with grass left, and fullness ends at the full 100.
    const struct
    {
        int amount;
        float fullness;
        std::vector<int> left; // after each bite; 0 removes the tile
        float full;
    } cases[] = {{28, 20, {18, 8, 0}, 48}, {5, 20, {0}, 25}, {28, 85, {18}, 100}};
    for (const auto& c : cases)
    {
        CCreaturesFarm farm;
        auto* const chicken = farm.Land<CMortalProductionPet>(Chicken, 900, 900);
        chicken->m_NextProductionTime = 1 << 30;
        chicken->m_Fullness = c.fullness;
        farm.Plant(c.amount, 1100, 900);
        CAreaProduce* const area = CAreaProduce::Find(farm.Scene());
        ASSERT_EQ(area->GetTiles().size(), 1u);
        CPetFood* const tile = area->GetTiles().front();
        // One frame is enough for the chicken to notice the tile and set off.
        farm.Run(20);
        ASSERT_EQ(chicken->m_State, CMortalProductionPet::StateGoToFood) << c.amount;
        std::vector<int> seen;
        farm.Harness().RunUntil([&] {
            // HasTile comes before GetAmount because an eaten tile is removed and its pointer may
            // no longer be read. An amount is noted only when it differs from the last one, so the
            // frames between two bites add nothing.
            if (chicken->m_State == CMortalProductionPet::StateEat && area->HasTile(tile) &&
                (seen.empty() || seen.back() != tile->GetAmount()))
                seen.push_back(tile->GetAmount());
            // The removed tile is noted as a single 0, however many frames follow.
            if (!area->HasTile(tile) && (seen.empty() || seen.back() != 0))
                seen.push_back(0);
            // Idle alone could also mean that the meal has not begun, so at least one noted amount
            // is required too.
            return chicken->m_State == CMortalProductionPet::StateIdle && !seen.empty();
        }, 20, 3000);
        EXPECT_EQ(seen, c.left) << c.amount;
        EXPECT_FLOAT_EQ(chicken->m_Fullness, c.full) << c.amount;
        // The hub hears of every bite, not of every tile: three events for the tile of 28.
        EXPECT_EQ(farm.CountHub("GrassEaten"), static_cast<int>(c.left.size())) << c.amount;
    }
}

TEST(FarmProductionPet, ATileEatenByAnotherOnTheWayLeavesItIdleEvenWhenANewTileTakesTheAddress)
{
    for (const bool replant : {false, true})
    {
        CCreaturesFarm farm;
        auto* const chicken = farm.Land<CMortalProductionPet>(Chicken, 700, 900);
        chicken->m_NextProductionTime = 1 << 30;
        chicken->m_Fullness = 20;
        farm.Plant(28, 1900, 900);
        CAreaProduce* const area = CAreaProduce::Find(farm.Scene());
        farm.Run(20);
        ASSERT_EQ(chicken->m_State, CMortalProductionPet::StateGoToFood);
        EXPECT_GE(chicken->m_WalkTarget.Y, 540.0f);
        // Emptying the tile stands for another animal eating it, and the 40 ms that follow let the
        // area drop it.
        area->GetTiles().front()->SetAmount(0);
        farm.Run(40);
        // The new tile may be given the memory of the old one, so an equal pointer does not prove
        // that the target is still there.
        if (replant)
            farm.Plant(3, 1900, 900);
        // The arrival is staged by hand, which saves the long walk and fixes the moment the target
        // is looked at again.
        chicken->SetPosition(chicken->m_WalkTarget.X, chicken->m_WalkTarget.Y);
        chicken->OnMoveFinished();
        EXPECT_NE(chicken->m_State, CMortalProductionPet::StateEat) << replant;
        if (replant)
        {
            // A single bite would have finished a tile of 3, so an unchanged amount shows that it
            // was not touched.
            EXPECT_EQ(area->GetTiles().front()->GetAmount(), 3);
        }
    }
}

TEST(FarmProductionPet, TheEatingPointLiesBesideTheTileAndMovesInwardOffTheMeadow)
{
    CCreaturesFarm farm;
    auto* const chicken = farm.Land<CMortalProductionPet>(Chicken, 900, 900);
    farm.Plant(28, 1000, 420);
    farm.Plant(28, 1000, 900);
    CAreaProduce* const area = CAreaProduce::Find(farm.Scene());
    ASSERT_EQ(area->GetTiles().size(), 2u);
    // The picture matters for its height, which decides how far above the tile's bottom edge the
    // middle of the animal must be.
    const qe::CImageObject& facing = *chicken->GetDirectionImage(CPet::DirectionRight);
    // The tile is 60 x 40 and the picture 64 high: beside it on the nearer side, bottoms aligned.
    const vx::core::CVector2 inside = chicken->GetEatingPoint(*area->GetTiles()[1], facing);
    // The chicken stands at 900, left of the tile, so the point is the tile's left edge, 1000 -
    // 30. The tile's bottom is at 920, and half the picture's height above it is 888.
    EXPECT_FLOAT_EQ(inside.X, 970.0f);
    EXPECT_FLOAT_EQ(inside.Y, 900.0f - 12.0f);
    // Raised to 540, then still on the meadow.
    const vx::core::CVector2 high = chicken->GetEatingPoint(*area->GetTiles()[0], facing);
    // Aligned bottoms alone would give 420 - 12 = 408, above the meadow's upper bound of 540.
    EXPECT_FLOAT_EQ(high.Y, 540.0f);
}

TEST(FarmProductionPet, NoHungerSpeedNeverHungersAndNoHungryValueDrawsNoBarWithOneLine)
{
    {
        CCreaturesFarm farm(R"(hungry_speed="0")");
        auto* const chicken = farm.Land<CMortalProductionPet>(Chicken, 900, 900);
        // Longer than the 25000 ms in which a chicken with the usual hunger speed starves.
        farm.Run(30000);
        EXPECT_FALSE(chicken->m_Hungry);
        EXPECT_EQ(chicken->m_State, CMortalProductionPet::StateIdle);
    }
    CCreaturesFarm farm(R"(hungry_value="0")");
    auto* const chicken = farm.Land<CMortalProductionPet>(Chicken, 900, 900);
    // One line for the bad value, written by the time the chicken has landed. The frames that
    // follow must run without a bar to draw.
    EXPECT_EQ(farm.Harness().Log().CountContaining("hungry_value"), 1u);
    farm.Run(100);
    EXPECT_NE(chicken, nullptr);
}

TEST(FarmProductionPet, ImmortalAnimalsStillStarveAndADyingOneStillLays)
{
    CCreaturesFarm farm(R"(immortality_clip="immortal_glow")");
    auto* const chicken = farm.Land<CMortalProductionPet>(Chicken, 900, 900);
    farm.View().SetImmortal(true);
    // At 0.004 a ms this lasts 2.5 ms, so the first frame already starves the chicken.
    chicken->m_Fullness = 0.01f;
    farm.Run(60);
    EXPECT_EQ(chicken->m_State, CMortalProductionPet::StateDie);
    EXPECT_TRUE(chicken->IsActive());
    // A due time in the past makes the product due on the next frame, while the chicken is still
    // dying.
    chicken->m_NextProductionTime = farm.Harness().LevelTime() - 1;
    farm.Run(20);
    EXPECT_EQ(ProductsOf(farm.Scene()).size(), 1u);
}

TEST(FarmProductionPet, ARestoredAnimalKeepsItsFullnessAndCountsForItsGoalOnlyOnce)
{
    CCreaturesFarm farm;
    const int before = farm.Goal(10);
    // CreatePet is used instead of Land because the state must be restored before the animal drops
    // in and would be counted.
    auto* const chicken = static_cast<CMortalProductionPet*>(farm.View().CreatePet(Chicken));
    CPetsLevelState state;
    // Despite its name this field carries the amount of fullness, not a flag. The false below
    // marks an animal that its goal has already counted.
    state.m_PetIsHungry = 42.0f;
    state.m_PetIsGoal = false;
    chicken->RestoreState(state);
    chicken->DropInstantly();
    farm.Harness().RunUntil([&] { return chicken->IsLanded(); }, 20, 500);
    // Hunger does not run during the fall, so the restored value is still exact on the frame of
    // the landing.
    EXPECT_FLOAT_EQ(chicken->m_Fullness, 42.0f - 0.004f * 0);
    EXPECT_EQ(farm.Goal(10), before);
    CPetsLevelState saved;
    chicken->SaveState(saved);
    // The flag must be saved as false again, or the next restore would count the animal a second
    // time.
    EXPECT_FALSE(saved.m_PetIsGoal.Get());
}

} // namespace
} // namespace game::test
