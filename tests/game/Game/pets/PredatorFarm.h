#pragma once

#include "../FarmHarness.h"

#include "vx/core/Vector2.h"

#include <string>
#include <vector>

namespace game
{
class CDog;
class CEnemy;
} // namespace game

namespace game::test
{

// The predators' farm (tests/fixtures/farm/predators): level 1 with the fixture's scene and configuration,
// goals for both caged predators and nothing scheduled, the shop's "cage" and "dog" at the levels given.
struct SPredatorFarmSetup
{
    int m_CageLevel = 0;
    int m_DogLevel = 0;
    // Edits of the fixture's configuration: every `from` replaced by its `to`.
    std::vector<std::pair<std::string, std::string>> m_ConfigEdits;
    // The attributes of "caged_bear" beside its type and goal.
    std::string m_CagedBear = "life_time=\"0\"";
    // The room a caged bear takes in the depot.
    std::string m_CagedBearDepotSize = "1";
};

SFarmContent PredatorFarmContent(const SPredatorFarmSetup& setup = {});

// The farm played: the level has begun, its clock runs, and the helpers bring in the creatures.
class CPredatorFarm
{
public:
    explicit CPredatorFarm(const SPredatorFarmSetup& setup = {});
    // The landing effects still playing end first (a few seconds of play): a scene that goes with one of
    // them running frees the effect's clip after the scene's templates.
    ~CPredatorFarm();
    CPredatorFarm(const CPredatorFarm&) = delete;
    CPredatorFarm& operator=(const CPredatorFarm&) = delete;

    // A predator of the type and task, dropped in and landed; with a point, it stands still there.
    CEnemy& Spawn(int type, int task);
    CEnemy& SpawnAt(int type, int task, const vx::core::CVector2& point);
    // A dog dropped in and walking about.
    CDog& AddDog();
    // Frames of at most 16 ms until the level clock reaches the time.
    void AdvanceTo(int32_t levelTime);
    void Advance(int32_t ms) { AdvanceTo(m_Harness.LevelTime() + ms); }
    // The value of the level's goal of the type; -1 without one.
    int GoalValue(int type) const;
    // The sounds played since the last call, by name.
    std::vector<std::string> TakeSounds();
    // Whether the hub has raised the event (e.g. "EnemyCaged bear") since the level began.
    bool HubSaw(const std::string& event);

    CFarmHarness m_Harness;
    CLevelView& m_View;

private:
    size_t m_SoundsSeen = 0;
    std::vector<std::string> m_Hub;
};

} // namespace game::test
