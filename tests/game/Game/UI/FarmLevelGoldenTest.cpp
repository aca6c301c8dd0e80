#include "Game/GameTypes.h"
#include "Game/LevelObjects.h"
#include "Game/LevelView.h"
#include "Game/UI/EndLevelDialog.h"
#include "Game/UI/StartLevelDialog.h"
#include "Game/houses/House.h"
#include "Game/objects/DepotItem.h"
#include "Game/objects/Product.h"
#include "Game/pets/Cat.h"
#include "Game/pets/Dog.h"
#include "Game/pets/Enemy.h"
#include "Game/pets/MortalProductionPet.h"
#include "Game/service/Airplane.h"
#include "Game/service/Cage.h"
#include "Game/service/Depot.h"
#include "Game/service/Well.h"

#include "FarmLevelGoldenFixture.h"

#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace game::test
{
namespace
{

// Levels of the built game folder in their game window.
class FarmLevelGolden : public CFarmLevelGoldenFixture
{
};

// Once the intro has dropped the well, the two chickens and last the depot, play begins and the chickens
// land: the farm fills the screen under the level's buttons, the menu button shows the clock and the balance
// the level's money.
TEST_F(FarmLevelGolden, LevelOneAfterItsIntroMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    ShowLevel(1);
    ASSERT_TRUE(PlayUntilStarted());
    // Frames until the two chickens, whose shadows grow before they fall, have landed (at least one more
    // frame: the money and the clock are shown).
    const CLevelObjects& objects = m_Window->GetLevelView().Objects();
    for (int frame = 0; frame == 0 || (frame < 600 && objects.GetAnimals().size() < 2); ++frame)
    {
        m_Time.Advance(16);
        m_Parent->Update();
    }
    EXPECT_EQ(objects.GetAnimals().size(), 2u);

    const auto* balance = m_Window->GetWidget<vx::gui::CLabelWidget>(vx::IdString("balance_label"));
    ASSERT_NE(balance, nullptr);
    EXPECT_FALSE(balance->GetText().empty());
    EXPECT_TRUE(MatchesGolden("game/farm_level1"));
    ExpectNoErrorLines();
}

// Three presses on the meadow plant three patches of grass, each with its splash; the well's water bar falls
// by a planting's water each time.
TEST_F(FarmLevelGolden, LevelOneAfterThreePlantingsMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    ASSERT_TRUE(Open(1, 2));
    CLevelView& view = m_Window->GetLevelView();
    const CWell* const well = CWell::Find(*view.GetScene());
    ASSERT_NE(well, nullptr);
    const float full = well->GetVolume();
    for (const vx::core::CVector2 point : {vx::core::CVector2{1000, 700}, {1500, 1100}, {1800, 650}})
    {
        const vx::core::CVector2 screen = view.SceneToScreen(point.X, point.Y);
        EXPECT_TRUE(view.OnMouseDown("", screen.X, screen.Y));
        Play(160);
    }
    EXPECT_FLOAT_EQ(well->GetVolume(), full - 3 * well->GetDeltaWater());
    EXPECT_TRUE(MatchesGolden("game/farm_level1_grass"));
    ExpectNoErrorLines();
}

// Level 3 with its depot full of eggs and both mills producing (the pie shop waits behind the first): the
// shelves show the depot's goods and each mill its progress bar.
TEST_F(FarmLevelGolden, LevelThreeInProductionMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    ASSERT_TRUE(Open(3, 4));
    CLevelView& view = m_Window->GetLevelView();
    const std::vector<CHouse*>& houses = view.GetHouses();
    const auto landed = [&]
    {
        return std::all_of(houses.begin(), houses.end(), [](const CHouse* house)
                           { return house->m_State != CHouse::StateFalling && house->m_State != CHouse::StateNew; });
    };
    for (int frame = 0; frame < 600 && !landed(); ++frame)
        Play(16);
    ASSERT_TRUE(landed());
    CDepot* const depot = CDepot::Find(*view.GetScene());
    ASSERT_NE(depot, nullptr);
    const auto fill = [&]
    {
        CDepotItem egg = CGameTypes::Instance().GetProductItem(1);
        egg.SetCount(1);
        while (depot->HasRoomFor(egg) && depot->AddItem(egg))
            depot->ReceiveItem(egg);
    };
    fill();
    int ordered = 0;
    for (CHouse* house : houses)
    {
        if (!house->m_Backstage && house->Order())
            ++ordered;
    }
    EXPECT_EQ(ordered, 2);
    // The eggs fly in, production begins and runs a second; the depot is topped up again.
    Play(1500);
    fill();
    Play(16);
    EXPECT_EQ(std::count_if(houses.begin(), houses.end(),
                            [](const CHouse* house) { return house->m_State == CHouse::StateProducing; }),
              2);
    EXPECT_EQ(depot->GetShelfPictures().size(), 40u);
    EXPECT_TRUE(MatchesGolden("game/farm_level3_production"));
    ExpectNoErrorLines();
}

// Level 4 with every creature at work in one frame: a hungry chicken eats the grass planted beside it, the
// cat walks to the truffle the pig laid, the dog fights a bear in its battle cloud, a ferret stands in a
// complete cage and the airplane's egg floats down on its parachute. The predators have no task, so that
// they leave the animals alone.
TEST_F(FarmLevelGolden, LevelFourWithItsCreaturesAtWorkMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    ASSERT_TRUE(Open(4, 3));
    CLevelView& view = m_Window->GetLevelView();
    const CLevelObjects& objects = view.Objects();
    CAirplane* const airplane = CAirplane::Find(*view.GetScene());
    ASSERT_NE(airplane, nullptr);
    ASSERT_EQ(airplane->m_State, CAirplane::StateReady);
    const std::map<int, CSaleItem> goods = view.GetPlaneItems();
    ASSERT_FALSE(goods.empty());
    CSaleItem egg = goods.begin()->second;
    egg.SetCount(1);
    // Ordered a whole flight ago, the airplane is back at once and drops the egg, which floats down while
    // the others are set up.
    airplane->Order({egg}, airplane->GetFlyTime());
    view.SpawnEnemy(0, CEnemy::TypeBear);
    view.SpawnEnemy(0, CEnemy::TypeFerret);
    ASSERT_TRUE(PlayUntil([&] { return objects.GetEnemies().size() == 2; }));
    const auto enemyOf = [&](int type)
    {
        const std::vector<CEnemy*>& enemies = objects.GetEnemies();
        const auto found = std::find_if(enemies.begin(), enemies.end(),
                                        [type](const CEnemy* enemy) { return enemy->m_EnemyType == type; });
        return found != enemies.end() ? *found : nullptr;
    };
    CEnemy* const bear = enemyOf(CEnemy::TypeBear);
    CEnemy* const ferret = enemyOf(CEnemy::TypeFerret);
    ASSERT_NE(bear, nullptr);
    ASSERT_NE(ferret, nullptr);
    // Caged before the dog comes, the ferret is none of its business.
    ferret->InstantCage();
    view.AddDogs(0);
    view.AddCat(0);
    ASSERT_TRUE(PlayUntil([&] { return objects.GetDogs().size() == 1 && objects.GetCats().size() == 1; }));
    CDog* const dog = objects.GetDogs().front();
    CCat* const cat = objects.GetCats().front();
    std::vector<CMortalProductionPet*> animals;
    for (CPet* pet : objects.GetAnimals())
        if (auto* animal = dynamic_cast<CMortalProductionPet*>(pet))
            animals.push_back(animal);
    const auto kindOf = [&](const char* product)
    {
        const auto found = std::find_if(animals.begin(), animals.end(), [product](const CMortalProductionPet* animal)
                                        { return animal->GetProductId() == vx::IdString(product); });
        return found != animals.end() ? *found : nullptr;
    };
    CMortalProductionPet* const chicken = kindOf("egg");
    CMortalProductionPet* const pig = kindOf("truffle");
    ASSERT_NE(chicken, nullptr);
    ASSERT_NE(pig, nullptr);

    // Each stands where the frame shows it, the chicken beside the grass, the cat at a walk from the truffle.
    const auto place = [](CPet& pet, float x, float y)
    {
        pet.StopMoving();
        pet.SetPositionDirect(x, y);
    };
    place(*ferret, 700, 1150);
    place(*bear, 2000, 1200);
    place(*dog, 2010, 1200);
    place(*pig, 1150, 1050);
    place(*cat, 650, 900);
    pig->Produce();
    place(*pig, 1350, 1150);
    const vx::core::CVector2 grass = view.SceneToScreen(1500, 800);
    EXPECT_TRUE(view.OnMouseDown("", grass.X, grass.Y));
    place(*chicken, 1400, 800);
    chicken->m_Fullness = chicken->m_HungryThreshold - 1;

    const auto parachuting = [&]
    {
        const auto& falling = objects.GetFallingProducts();
        return std::any_of(falling.begin(), falling.end(), [](const CProduct* product)
                           { return product->GetParachute() && product->GetPosition().Y > 300; });
    };
    ASSERT_TRUE(PlayUntil([&] { return chicken->m_State == CMortalProductionPet::StateEat &&
                                       dog->IsFighting() && cat->IsCollecting() && parachuting(); }));
    EXPECT_EQ(ferret->m_State, CEnemy::StateCaged);
    ASSERT_NE(ferret->m_Cage, nullptr);
    EXPECT_TRUE(ferret->m_Cage->IsComplete());
    EXPECT_TRUE(MatchesGolden("game/farm_creatures"));
    ExpectNoErrorLines();
}

// Level 1 entered afresh: once the window's darkening has run out the start-level dialog has faded in over
// the waiting farm, with the level's title, the player's best time ("--:--"), the prizes and medal times,
// the goals and the token marker.
TEST_F(FarmLevelGolden, LevelOnesStartDialogMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    ShowLevel(1);
    for (int frame = 0; frame < 600 && !dynamic_cast<CStartLevelDialog*>(m_Window->GetModal().Get()); ++frame)
    {
        m_Time.Advance(16);
        m_Parent->Update();
    }
    ASSERT_NE(dynamic_cast<CStartLevelDialog*>(m_Window->GetModal().Get()), nullptr);
    for (int frame = 0; frame < 60; ++frame) // its show effect has ended
    {
        m_Time.Advance(16);
        m_Parent->Update();
    }
    EXPECT_TRUE(MatchesGolden("game/level_start_dialog"));
    ExpectNoErrorLines();
}

// Level 1 won in its first seconds: the end-level dialog has faded in with the gold medal under its stars,
// the new best time's flash behind the time, the prize, the token and the coins.
TEST_F(FarmLevelGolden, LevelOnesEndDialogAfterAGoldWinMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    ShowLevel(1);
    ASSERT_TRUE(PlayUntilStarted());
    for (int frame = 0; frame < 60; ++frame) // the start dialog has faded out
    {
        m_Time.Advance(16);
        m_Parent->Update();
    }
    m_Window->GetLevelView().WinLevel();
    ASSERT_NE(dynamic_cast<CEndLevelDialog*>(m_Window->GetModal().Get()), nullptr);
    for (int frame = 0; frame < 40; ++frame) // shown, the clips half way
    {
        m_Time.Advance(16);
        m_Parent->Update();
    }
    EXPECT_TRUE(MatchesGolden("game/level_end_dialog"));
    ExpectNoErrorLines();
}

} // namespace
} // namespace game::test
