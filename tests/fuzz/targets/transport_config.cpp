// The truck's and the airplane's "config" elements from any bytes, read as the level reads them: the bytes are
// the group's XML text, merged into the application information as at start-up. Over a farm scene of a truck
// of four pictures and an airplane of three, the truck takes each of its levels and is sent and paid, and the
// airplane reads its levels, takes each one, plans a flight and is sent and back, outside a running level.
#include "FuzzTarget.h"

#include "game/Game/GameLevelSources.h"
#include "support/ScopedApplicationInfo.h"
#include "support/ScopedGlobal.h"
#include "support/ScopedTimeSystem.h"

#include "Game/TripPlan.h"
#include "Game/objects/SaleItem.h"
#include "Game/service/Airplane.h"
#include "Game/service/Car.h"
#include "SceneObjectKinds.h"

#include "qe/Level.h"
#include "qe/QuestDataFactory.h"
#include "qe/Scene.h"
#include "vx/graphics/factories/GraphicsFactory.h"

#include <memory>
#include <string>
#include <string_view>

namespace
{

constexpr const char* s_Objects = R"(
    <group id="car" guid="C1" ctype="car">
      <image id="car_01" guid="C11" offset="1900 1300" size="200 100"/>
      <image id="car_02" guid="C12" object_flags="3" offset="1900 1300" size="200 100"/>
      <image id="car_03" guid="C13" object_flags="3" offset="1900 1300" size="200 100"/>
      <image id="car_04" guid="C14" object_flags="3" offset="1900 1300" size="200 100"/>
    </group>
    <group id="car_label" guid="L1" object_flags="2">
      <area id="label_pos" guid="L11">
        <point offset="1850 1180"/><point offset="1950 1180"/><point offset="1950 1200"/><point offset="1850 1200"/>
      </area>
    </group>
    <group id="airplane" guid="A1" ctype="airplane">
      <image id="airplane_01" guid="A11" offset="1800 250" size="200 100"/>
      <image id="airplane_02" guid="A12" object_flags="3" offset="1800 250" size="200 100"/>
      <image id="airplane_03" guid="A13" object_flags="3" offset="1800 250" size="200 100"/>
    </group>)";

struct SWorld
{
    SWorld() { game::RegisterSceneObjects(); }

    vx::test::CScopedTimeSystem time;
    vx::graphics::CGraphicsFactory graphics{time.Time()}; // the pictures' factory
    vx::test::CScopedGlobal<vx::graphics::CGraphicsFactory> graphicsGlobal{g_GraphicsFactory, &graphics};
    game::test::CGameLevelSources sources{time.Time(), s_Objects};
};

void DriveTruck(game::CCar& car)
{
    for (int level = 1; level <= game::CCar::LevelCount; ++level)
    {
        car.SetUpgrade(level);
        (void)car.GetUpgradeCost();
        (void)car.IsUpgradeUnlocked();
        const int trip = car.GetTripTime();
        (void)game::TripPlan::Make(trip, trip / 2, car.GetPosition(), {0.0f, 0.0f});
        car.Send(100, trip / 3);
        car.OnArrived();
    }
}

void DriveAirplane(game::CAirplane& airplane)
{
    airplane.LoadConfig();
    game::CSaleItem item(3);
    item.m_Type = 1;
    item.m_BuyCost = 10;
    for (unsigned level = 1; level <= airplane.GetLevels().size() && level <= 64; ++level)
    {
        airplane.SetLevel(level);
        (void)airplane.GetUpgradeCost();
        (void)airplane.GetBoxesId();
        (void)airplane.GetImage();
        const int flight = airplane.GetFlyTime();
        (void)game::TripPlan::Make(flight, flight, airplane.GetPosition(), {0.0f, 0.0f});
        airplane.Order({item}, flight / 2);
        airplane.OnArrived();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const SWorld* const s_World = new SWorld;
    (void)s_World;
    vx::test::CScopedApplicationInfo info("<settings/>");
    (void)info.Merge(std::string_view(reinterpret_cast<const char*>(data), size));
    qe::CQuestDataFactory* const factory = qe::GetQuestDataFactory();
    const std::unique_ptr<qe::CLevel> level = factory ? factory->CreateLevel("GameLevel", nullptr) : nullptr;
    qe::CScene* const scene = level ? level->GetScene(vx::IdString("GameScene")) : nullptr;
    if (!scene)
        return 0;
    scene->Open();
    if (game::CCar* const car = game::CCar::Find(*scene))
        DriveTruck(*car);
    if (game::CAirplane* const airplane = game::CAirplane::Find(*scene))
        DriveAirplane(*airplane);
    scene->Update();
    return 0;
}
