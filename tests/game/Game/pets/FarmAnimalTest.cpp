/*
 * Tests how a farm animal faces, falls, is thrown out of the level and is cloned. Each test builds
 * its own farm, lands or creates a chicken, changes its state directly and steps 20 ms frames to
 * watch the result. Throw lengths come from constants shared by the whole process, so a guard
 * object sets them and puts them back. Whether an animal is gone is judged by looking for its
 * address among the scene's objects.
 */
#include "CreaturesFarm.h"

#include "Game/pets/MortalProductionPet.h"
#include "Misc/GameConstants.h"

#include "qe/Scene.h"
#include "qe/objects/ImageObject.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game::test
{
namespace
{

// Matches type 0 of the chicken element in the farm's pets document.
constexpr int Chicken = 0;

bool Shown(const CPet& pet, const char* child)
{
    const qe::CSceneObject* const object = pet.FindChild(vx::IdString(child));
    // A missing child counts as not shown, the same as a hidden one.
    return object && !object->HasAnyFlag(qe::CSceneObject::FlagHidden);
}

// The throw's time of the process's constants, set for the scope.
class CThrowTime
{
public:
    // The old time is saved in the initializer list, before the body overwrites it.
    explicit CThrowTime(int ms) : m_Saved(Constants().m_AttackedPetAnimTime) { Constants().m_AttackedPetAnimTime = ms; }
    // Runs also when a failed ASSERT leaves the test early; otherwise later tests in the process
    // would throw with this time.
    ~CThrowTime() { Constants().m_AttackedPetAnimTime = m_Saved; }

private:
    static CGameConstants& Constants() { return const_cast<CGameConstants&>(CGameConstants::Instance()); }
    int m_Saved;
};

TEST(FarmAnimal, FacesTheWayToThePointAndKeepsItsFacingAtZeroDistance)
{
    CCreaturesFarm farm;
    CPet* const pet = farm.Land<CPet>(Chicken, 1000, 800);
    ASSERT_NE(pet, nullptr);
    const struct
    {
        float dx, dy;
        // Y grows downwards, so (0, -10) is straight up. The last two cases sit on either side of
        // the 22.5 degree border between right and down-right: 41 / 100 is about 22.3 degrees and
        // gives 3, 42 / 100 is about 22.8 and gives 7.
        int direction;
    } cases[] = {{10, 0, 3},   {10, -10, 5}, {0, -10, 0},  {-10, -10, 4}, {-10, 0, 2},
                 {-10, 10, 6}, {0, 10, 1},   {10, 10, 7},  {100, 41, 3},  {100, 42, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(pet->GetDirectionTo({1000 + c.dx, 800 + c.dy}), c.direction) << c.dx << ", " << c.dy;
    // Two different facings are tried, so a fixed answer for zero distance could not pass.
    for (const int kept : {CPet::DirectionUpLeft, CPet::DirectionRight})
    {
        pet->m_Direction = kept;
        EXPECT_EQ(pet->GetDirectionTo({1000, 800}), kept);
    }
}

TEST(FarmAnimal, TheShadowGrowsThenThePicFallsOntoItAndAnInstantDropFallsAtOnce)
{
    CCreaturesFarm farm;
    CPet* const pet = farm.View().CreatePet(Chicken);
    ASSERT_NE(pet, nullptr);
    pet->StartFall();
    // One frame of the 500 ms growth: the shadow is visible but not yet full size, and the picture
    // is still hidden.
    farm.Run(20);
    qe::CImageObject* const shadow = pet->GetImageObject(vx::IdString("shadow"));
    qe::CImageObject* const pic = pet->GetImageObject(vx::IdString("pic"));
    EXPECT_TRUE(Shown(*pet, "shadow"));
    EXPECT_LT(shadow->GetSize().X, 64.0f);
    EXPECT_FALSE(Shown(*pet, "pic"));
    EXPECT_EQ(pet->m_FallState, CGameObject::FallPlaced);
    // "shadow_grow_time" 500: at full size the pic falls from just above the scene onto the shadow.
    farm.Run(520);
    EXPECT_FLOAT_EQ(shadow->GetSize().X, 64.0f);
    EXPECT_EQ(pet->m_FallState, CGameObject::FallFalling);
    EXPECT_TRUE(Shown(*pet, "pic"));
    // Noted before the landing, as the place where the picture should end.
    const vx::core::CVector2 ground = shadow->GetPosition();
    ASSERT_TRUE(farm.Harness().RunUntil([&] { return pet->IsLanded(); }, 20, 200));
    EXPECT_FALSE(Shown(*pet, "pic"));
    EXPECT_FALSE(Shown(*pet, "shadow"));
    EXPECT_FLOAT_EQ(pic->GetPosition().X, ground.X);
    // The picture comes to rest a quarter of its 64 units, so 16, above the shadow's position.
    EXPECT_FLOAT_EQ(pic->GetPosition().Y, ground.Y - 64 * 0.25f);

    CPet* const instant = farm.View().CreatePet(Chicken);
    instant->DropInstantly();
    EXPECT_EQ(instant->m_FallState, CGameObject::FallFalling);
    // Checked without a frame in between: DropInstantly itself puts the picture at -64 and starts
    // the fall.
    EXPECT_FLOAT_EQ(instant->GetImageObject(vx::IdString("pic"))->GetPosition().Y, -64.0f);
}

TEST(FarmAnimal, AThrownAnimalLeavesTheLevelFliesToItsHalfsSideAndLeavesTheSceneAtTheEnd)
{
    const CThrowTime time(1000);
    const struct
    {
        float x;
        // The side changes between 1366 and 1367. Starts at 700 and 1366 share one end range, so
        // the end depends on the half and not on the distance from the start.
        float low, high; // end x, both included
    } cases[] = {{1367, 1821, 2048}, {1366, 684, 911}, {700, 684, 911}};
    for (const auto& c : cases)
    {
        CCreaturesFarm farm;
        CPet* const pet = farm.Land<CPet>(Chicken, c.x, 900);
        const auto& animals = farm.View().Objects().GetAnimals();
        ASSERT_NE(std::find(animals.begin(), animals.end(), pet), animals.end());
        pet->OnAttacked();
        // The animal leaves the level's list at once, though it stays in the scene for the length
        // of the flight.
        EXPECT_EQ(std::find(animals.begin(), animals.end(), pet), animals.end());
        EXPECT_EQ(farm.CountSound("pet_flyout"), 1);
        EXPECT_TRUE(pet->m_Attacked);
        EXPECT_FALSE(pet->CanBeAttacked());
        // Once thrown, a walk only stops.
        pet->MoveTo({1000, 1000});
        // Starts below the animal's 900, since Y grows downwards, so the first position read
        // already replaces it and the smallest Y is the top of the flight.
        float apex = 1000;
        vx::core::CVector2 last;
        const auto& objects = farm.Scene().GetObjects();
        const auto inScene = [&] {
            return std::any_of(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == pet; });
        };
        // Makes 49 steps, 980 ms, and so stops short of the 1000 ms throw. The position is read
        // after each step, which needs the animal to be still in the scene.
        for (int ms = 0; ms < 980 && inScene(); ms += 20)
        {
            farm.Run(20);
            last = pet->GetPosition();
            apex = std::min(apex, last.Y);
        }
        EXPECT_GE(apex, 26.0f);
        EXPECT_LE(apex, 50.5f);
        // Carries the time to 1040 ms, past the end of the throw.
        farm.Run(60);
        EXPECT_FALSE(inScene()) << c.x;
        EXPECT_GE(last.X, c.low) << c.x;
        EXPECT_LE(last.X, c.high) << c.x;
    }
}

TEST(FarmAnimal, AThrowWithoutTimeEndsAtTheNextStep)
{
    const CThrowTime time(0);
    CCreaturesFarm farm;
    CPet* const pet = farm.Land<CPet>(Chicken, 900, 900);
    pet->OnAttacked();
    // Two frames are enough for a throw of length zero to end and for the animal to be out of the
    // scene.
    farm.Run(40);
    const auto& objects = farm.Scene().GetObjects();
    EXPECT_TRUE(std::none_of(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == pet; }));
}

TEST(FarmAnimal, AnEatingAnimalThrownOutBitesNoMore)
{
    const CThrowTime time(1000);
    CCreaturesFarm farm;
    auto* const chicken = farm.Land<CMortalProductionPet>(Chicken, 900, 900);
    // Below the hunger threshold of 30, so the chicken goes for the grass planted 100 units to its
    // right.
    chicken->m_Fullness = 20;
    farm.Plant(28, 1000, 900);
    farm.Run(200);
    ASSERT_TRUE(farm.Harness().RunUntil([&] { return chicken->m_State == CMortalProductionPet::StateEat; }, 20, 2000));
    // The count is taken right before the throw, as bites made until then stay in the transcript.
    const int eaten = farm.CountHub("GrassEaten");
    chicken->OnAttacked();
    // Longer than the 1000 ms throw, so both the flight and the time after it are covered.
    farm.Run(1200);
    EXPECT_EQ(farm.CountHub("GrassEaten"), eaten);
}

TEST(FarmAnimal, AClonedAnimalKeepsOnlyItsSpeedAndFacing)
{
    CCreaturesFarm farm;
    CPet* const pet = farm.Land<CPet>(Chicken, 900, 900);
    // The speed, facing and thrown mark are given values unlike a new animal's, to tell what is
    // copied from what is reset.
    pet->m_CurrentSpeed = 0.7f;
    pet->m_Direction = CPet::DirectionUpLeft;
    pet->m_Attacked = true;
    const std::unique_ptr<qe::CSceneObject> copy = pet->Clone();
    // Points into the object owned by copy, which must outlive it.
    const auto* const clone = dynamic_cast<const CPet*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_FLOAT_EQ(clone->m_CurrentSpeed, 0.7f);
    EXPECT_EQ(clone->m_Direction, CPet::DirectionUpLeft);
    EXPECT_FALSE(clone->m_Attacked);
    // The landed chicken was configured with speed 0.004, can_be_attacked and a flyout sound. The
    // clone has none of these, so it is not ready for play as it stands.
    EXPECT_FLOAT_EQ(clone->m_Speed, 0.0f);
    EXPECT_FALSE(clone->m_CanBeAttacked);
    EXPECT_TRUE(clone->m_FlyoutSound.IsEmpty());
    EXPECT_EQ(clone->GetCurrentImage(), nullptr);
}

} // namespace
} // namespace game::test
