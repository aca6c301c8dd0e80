/*
 * Exercises the meadow's grass from planting by a click, through search, eating and saving, to
 * restoring, and then the choice of random points on the meadow. A test starts the level with
 * Play, acts on m_Area or sends clicks and frames through m_Harness, and reads back the tiles, the
 * counted log lines and the scene's objects. Where a result hangs on chance, GiveDraws sets the
 * draws just before the call that uses them. A loop that calls Play for each case resets m_Harness
 * at the end of the pass, so every case begins with a fresh level.
 */
#include "MeadowLevel.h"

#include "Game/AreaProduce.h"
#include "Game/objects/PetFood.h"
#include "Game/service/Well.h"
#include "Game/states/AreaProduceState.h"
#include "Game/states/WellState.h"

#include "qe/Scene.h"
#include "qe/objects/ImageObject.h"
#include "vx/misc/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace game::test
{
namespace
{

using Point = std::pair<int, int>;

class FarmGrass : public CMeadowLevel
{
protected:
    // Each tile's position and amount.
    std::map<Point, int> Tiles() const
    {
        // Positions are cut to whole numbers so that they can be keys and compare exactly. Two
        // tiles on the same whole point would share one entry, with the later tile's amount.
        std::map<Point, int> tiles;
        for (const CPetFood* tile : m_Area->GetTiles())
        {
            const vx::core::CVector2 position = tile->GetPosition();
            tiles[{static_cast<int>(position.X), static_cast<int>(position.Y)}] = tile->GetAmount();
        }
        return tiles;
    }

    // n tiles restored on a line going right from (200, 700), 20 apart.
    void RestoreLine(int n)
    {
        // Restoring avoids the click's ring and its need for water, so each tile holds exactly 10
        // and the list order is known: n = 3 gives x = 200, 220, 240.
        CAreaProduceState state(nullptr, vx::IdString("level_area_produce"));
        for (int i = 0; i < n; ++i)
        {
            CFoodState& record = state.m_AreaItems.Add();
            record.m_FoodVal = 10;
            record.m_FoodCenterPos.m_X = 200.0f + 20.0f * static_cast<float>(i);
            record.m_FoodCenterPos.m_Y = 700.0f;
        }
        m_Area->RestoreTiles(state);
    }
};

// The centre tile gets 28, the four points at 30 across and 20 up or down get 11 each, and the
// four at 51 across or 34 up or down get 7 each. In the second case 120 - 30 = 90 and 120 - 51 =
// 69 fall left of the meadow, which drops three of the nine tiles.
TEST_F(FarmGrass, AClickPlantsTheCentreTileAndTheRingPointsOnTheMeadowWithSoundSplashAndOneEvent)
{
    struct Case
    {
        Point click;
        std::map<Point, int> tiles;
    };
    const std::vector<Case> cases = {
        {{600, 1000},
         {{{600, 1000}, 28}, {{630, 1020}, 11}, {{630, 980}, 11}, {{570, 1020}, 11}, {{570, 980}, 11},
          {{651, 1000}, 7}, {{549, 1000}, 7}, {{600, 1034}, 7}, {{600, 966}, 7}}},
        // Ring points left of x = 100 lie off the meadow.
        {{120, 1000},
         {{{120, 1000}, 28}, {{150, 1020}, 11}, {{150, 980}, 11}, {{171, 1000}, 7}, {{120, 1034}, 7},
          {{120, 966}, 7}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.click.first);
        Play();
        m_Harness->Click(static_cast<float>(c.click.first), static_cast<float>(c.click.second));
        m_Harness->Step(16);
        EXPECT_EQ(Tiles(), c.tiles);
        for (const CPetFood* tile : m_Area->GetTiles())
            EXPECT_FALSE(tile->HasAnyFlag(qe::CSceneObject::FlagHidden));
        EXPECT_EQ(Count("PlaySound action_grass_feeding"), 1);
        EXPECT_EQ(Count("hub GrassGrown"), 1);
        const qe::CImageObject* splash = m_View->GetScene()->GetImageObject(vx::IdString("water_splashes"));
        EXPECT_EQ(splash->GetPosition().X, static_cast<float>(c.click.first));
        EXPECT_EQ(splash->GetPosition().Y, static_cast<float>(c.click.second));
        EXPECT_FALSE(splash->HasAnyFlag(qe::CSceneObject::FlagHidden));
        EXPECT_EQ(splash->m_Z, 1536.0f);
        // At most the one 16 ms step has passed, so the click must have started the splash's
        // animation from its beginning.
        EXPECT_LE(splash->m_AnimationTime, 16);
        // The level goes before the next Play, so the counts of exactly one sound and one event
        // belong to a single click.
        m_Harness.reset();
    }
}

// OnClick is called directly because its return value matters here: true means the click was taken
// even though the dry well let nothing grow.
TEST_F(FarmGrass, AClickWithTheWellEmptyPlantsNothingAndIsStillHandled)
{
    Play();
    CWellState empty(nullptr, vx::IdString("level_well"));
    empty.m_WellUpgrade = 1;
    empty.m_WellVolume = 0.0f;
    m_Well->RestoreState(empty);
    EXPECT_TRUE(m_Area->OnClick({600.0f, 1000.0f}));
    EXPECT_TRUE(m_Area->GetTiles().empty());
    EXPECT_EQ(Count("hub GrassGrown"), 0);
}

// FindFood sorts the tiles by distance from the asker and uses one random draw to pick among the
// first k. For 11 tiles, 11 * 0.45 + 1 = 5.95 is cut to 5.
TEST_F(FarmGrass, FindFoodTakesOneOfTheKNearestTilesAndLeavesTheListInOrderOfDistance)
{
    // k = n * 0.45 + 1 in single precision: 20 tiles give 10 (in double 9).
    const std::vector<std::pair<int, int>> cases = {{1, 1}, {3, 2}, {11, 5}, {20, 10}};
    for (const auto& [n, k] : cases)
    {
        SCOPED_TRACE(n);
        Play();
        RestoreLine(n);
        // The asker stands to the right of the whole line, whose last tile for n = 20 is at x =
        // 580, so the nearest tile is the one restored last.
        const vx::core::CVector2 asker{1100.0f, 700.0f};
        vx::misc::GiveDraws({k - 1});
        CPetFood* const last = m_Area->FindFood(asker);
        // The list is read only after the search, when it is already in order; index k - 1 is then
        // the farthest tile that may be chosen.
        const std::vector<CPetFood*>& tiles = m_Area->GetTiles();
        ASSERT_EQ(tiles.size(), size_t(n));
        EXPECT_EQ(last, tiles[size_t(k - 1)]);
        // Nearest first: the line was restored from the far end.
        EXPECT_EQ(tiles.front()->GetPosition().X, 200.0f + 20.0f * static_cast<float>(n - 1));
        EXPECT_EQ(tiles.back()->GetPosition().X, 200.0f);
        // A draw of k wraps round to index 0. Together with the draw of k - 1 above, this pins the
        // pool at exactly k tiles.
        vx::misc::GiveDraws({k});
        EXPECT_EQ(m_Area->FindFood(asker), tiles.front());
        m_Harness.reset();
    }
}

TEST_F(FarmGrass, FindFoodOnNoTilesIsNullAndSavesFollowTheListsOrder)
{
    Play();
    EXPECT_EQ(m_Area->FindFood({500.0f, 900.0f}), nullptr);
    RestoreLine(3);
    // Called only for its effect on the order: the list turns from 200, 220, 240 into 240, 220,
    // 200, and SaveTiles writes it that way.
    m_Area->FindFood({1100.0f, 700.0f});
    CAreaProduceState saved(nullptr, vx::IdString("level_area_produce"));
    m_Area->SaveTiles(saved);
    ASSERT_EQ(saved.m_AreaItems.GetElements().size(), 3u);
    EXPECT_EQ(saved.m_AreaItems.GetElements()[0]->m_FoodCenterPos.m_X.Get(), 240.0f);
    EXPECT_EQ(saved.m_AreaItems.GetElements()[2]->m_FoodCenterPos.m_X.Get(), 200.0f);
    EXPECT_EQ(saved.m_AreaItems.GetElements()[0]->m_FoodVal.Get(), 10);
}

TEST_F(FarmGrass, TheLastTileEatenAndAStrayOneFromTheEmptyListEachEndTheGrass)
{
    Play();
    RestoreLine(2);
    // Both pointers are taken before anything is eaten, since an amount of 0 takes a tile out of
    // the list and shifts the indexes.
    CPetFood* const first = m_Area->GetTiles()[0];
    CPetFood* const second = m_Area->GetTiles()[1];
    first->SetAmount(0);
    EXPECT_EQ(Count("hub GrassEnded"), 0);
    second->SetAmount(0);
    EXPECT_EQ(Count("hub GrassEnded"), 1);
    EXPECT_TRUE(m_Area->GetTiles().empty());
    // The first tile has already left the list, but the event depends on the list being empty
    // after the call, not on a tile having been found in it.
    m_Area->RemoveTile(first);
    EXPECT_EQ(Count("hub GrassEnded"), 2);
    // After this frame the scene must have let go of both tiles, so the loop compares their
    // addresses and never reads through them.
    m_Harness->Step(16);
    for (const auto& object : m_View->GetScene()->GetObjects())
        EXPECT_FALSE(dynamic_cast<CPetFood*>(object.get()) == first || dynamic_cast<CPetFood*>(object.get()) == second);
}

// Each bad record fails for one reason only: amounts 0 and -4 have good positions, and the record
// without a numeric x has 9 food. Skipping them must not look like grass being eaten, hence no
// GrassEnded.
TEST_F(FarmGrass, RestoredTilesWithoutFoodOrAtNoNumberAreSkippedWithoutAnEvent)
{
    Play();
    CAreaProduceState state(nullptr, vx::IdString("level_area_produce"));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::pair<int, vx::core::CVector2>> records = {
        {0, {300.0f, 800.0f}}, {-4, {310.0f, 800.0f}}, {9, {nan, 800.0f}}, {12, {320.0f, 810.0f}}};
    for (const auto& [amount, position] : records)
    {
        CFoodState& record = state.m_AreaItems.Add();
        record.m_FoodVal = amount;
        record.m_FoodCenterPos.m_X = position.X;
        record.m_FoodCenterPos.m_Y = position.Y;
    }
    m_Area->RestoreTiles(state);
    EXPECT_EQ(Tiles(), (std::map<Point, int>{{{320, 810}, 12}}));
    EXPECT_EQ(Count("hub GrassEnded"), 0);
    m_Harness->Step(16);
    EXPECT_EQ(m_Area->GetTiles().size(), 1u);
}

TEST_F(FarmGrass, RandomPointsLieOnTheMeadowAndAPointWithMarginsHasACornerOnIt)
{
    Play();
    for (int i = 0; i < 200; ++i)
    {
        const vx::core::CVector2 point = m_Area->GetRandomPoint();
        EXPECT_TRUE(point.X >= 100.0f && point.X <= 1100.0f && point.Y >= 600.0f && point.Y <= 1400.0f)
            << point.X << " " << point.Y;
        // The margins narrow both sides: x runs from 100 + 50 up to 1100 - 50, and y from 600 + 40
        // up to 1400 - 40.
        const vx::core::CVector2 margined = m_Area->GetRandomPointWithMargins(50.0f, 40.0f);
        EXPECT_TRUE(margined.X >= 150.0f && margined.X < 1050.0f && margined.Y >= 640.0f && margined.Y < 1360.0f)
            << margined.X << " " << margined.Y;
    }
    // The draws: x, then y, each below the whole width or height.
    vx::misc::GiveDraws({250, 1799});
    // The meadow is 1000 wide and 800 high: 100 + 250 % 1000 = 350, and 600 + 1799 % 800 = 600 +
    // 199 = 799.
    const vx::core::CVector2 given = m_Area->GetRandomPoint();
    EXPECT_EQ(given.X, 350.0f);
    EXPECT_EQ(given.Y, 799.0f);
}

TEST_F(FarmGrass, AMeadowNoDrawCanHitGivesUpAfterAThousandTries)
{
    // A strip half a unit wide, and one between whole rows: no whole-number point lies on either.
    SFarmContent content = MeadowContent();
    // The areas join the scene's content before Play, which builds the level from it.
    content.m_SceneObjects +=
        R"(<area id="narrow" guid="Narrow1" ctype="area_produce"><point offset="1500.2 900"/>)"
        R"(<point offset="1500.7 900"/><point offset="1500.7 1000"/><point offset="1500.2 1000"/></area>)"
        R"(<area id="flat" guid="Flat1" ctype="area_produce"><point offset="1500.5 1200.5"/>)"
        R"(<point offset="1600.5 1200.5"/><point offset="1600.5 1200.9"/><point offset="1500.5 1200.9"/></area>)";
    Play(content);
    for (const char* id : {"narrow", "flat"})
    {
        SCOPED_TRACE(id);
        auto* const area = dynamic_cast<CAreaProduce*>(m_View->GetScene()->FindObject(vx::IdString(id)));
        ASSERT_NE(area, nullptr);
        // When the tries run out, the area's first corner is returned, so the caller still gets a
        // point of the area.
        const vx::core::CVector2 point = area->GetRandomPoint();
        EXPECT_EQ(point.X, area->GetPoints().front().X);
        EXPECT_EQ(point.Y, area->GetPoints().front().Y);
        // Margins wider than the area: the first candidate stands in.
        const vx::core::CVector2 margined = area->GetRandomPointWithMargins(80.0f, 80.0f);
        EXPECT_TRUE(std::isfinite(margined.X) && std::isfinite(margined.Y));
    }
    // Two areas with two calls each, and every call gives up once: four lines.
    EXPECT_EQ(m_Harness->Log().CountContaining("in 1000 tries"), 4u);
}

} // namespace
} // namespace game::test
