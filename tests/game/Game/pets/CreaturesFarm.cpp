/*
 * Sets up a level with a chicken, a pig and a cat for the animal tests, and gives short ways to
 * steer it. The content is built in memory around a fixture scene and handed to the harness, which
 * the constructor runs until the level has started. Tests then land animals, plant grass and pass
 * time in 20 ms frames. What happened is read from the level's goals or counted in the harness
 * transcript.
 */
#include "CreaturesFarm.h"

#include "Game/AreaProduce.h"
#include "Game/LevelView.h"
#include "Game/levels/LevelGoal.h"
#include "Game/states/AreaProduceState.h"

#include "support/TextFiles.h"

#include "qe/Scene.h"

#include <algorithm>
#include <filesystem>

namespace game::test
{

namespace
{

std::string FixtureScene()
{
    return vx::test::ReadTextFile(std::filesystem::path(VX_DATA_SOURCE) / ".." / "tests" / "fixtures" / "farm" /
                                  "creatures" / "scene.xml");
}

// The extra text is placed inside the chicken's opening tag, after a space, so it must be written
// as attributes, such as can_be_attacked="false" in form. It must not repeat an attribute already
// listed, since XML forbids duplicates in one element.
SFarmContent CreaturesContent(const std::string& chickenExtra)
{
    SFarmContent content;
    content.m_Files = {
        {"levels", R"(<Levels><Levels><level Name="1" StartMoney="0"><Goals><goal Type="32" Val="50"/><goal Type="10" Val="50"/>
                      <goal Type="28" Val="50"/></Goals>
                      </level></Levels></Levels>)"},
        {"goals", R"(<Goals><goal type="32" image="goal_animals" name="animals" tip="animals"/>
                     <goal type="10" image="goal_chickens" name="chickens" tip="chickens"/>
                     <goal type="28" image="goal_lost" name="lost" tip="lost"/></Goals>)"},
        {"products", R"(<products><egg type="1" life_time="0" speed="0.4" goal_type="1" name="egg">
                        <depot_item type="1" name="egg" depot_size="1"/></egg></products>)"},
        {"pets", R"(<pets>
            <chicken type="0" speed="0.004" falling_speed="2" shadow_grow_time="500" can_be_attacked="true"
                     flyout_sound="pet_flyout" production_period="12000" hungry_value="100"
                     hungry_threshold="30" hungry_speed="0.004" goal_type="10" product_id="egg"
                     voice_sound="chicken_voice" hungry_sound="chicken_hungry" die_sound="chicken_die"
                     bite_size="10" )" + chickenExtra + R"(>
              <sale_item type="1000" name="chicken" buy_cost="100" sale_cost="50"/>
            </chicken>
            <pig type="1" speed="0.004" falling_speed="2" can_be_attacked="true" production_period="20000"
                 hungry_value="100" hungry_threshold="30" hungry_speed="0.002" product_id="egg" bite_size="20">
              <sale_item type="1001" name="pig" buy_cost="500"/>
            </pig>
            <cat type="4" speed="0.05" falling_speed="2" collecting_speed="0.15" fall_sound="cat_fall">
              <sale_item type="1004" name="cat" buy_cost="300"/>
            </cat>
          </pets>)"},
        {"houses", "<houses/>"},
    };
    // The fixture is passed on whole, so it has to hold the scene's objects as the harness expects
    // them, with nothing cut away here.
    content.m_SceneObjects = FixtureScene();
    return content;
}

} // namespace

CCreaturesFarm::CCreaturesFarm(const std::string& chickenExtra, uint32_t seed)
    : m_Harness(std::make_unique<CFarmHarness>(CreaturesContent(chickenExtra), seed))
{
    CLevelView& view = m_Harness->Enter(1);
    m_Harness->RunUntil([&] { return view.IsStarted(); }, 20, 1000);
}

void CCreaturesFarm::Run(int ms)
{
    // Rounds up to whole frames: Run(50) makes three steps, 60 ms in all, and Run(0) makes none.
    for (int done = 0; done < ms; done += 20)
        m_Harness->Step(20);
}

CPet* CCreaturesFarm::LandPet(int petType, float x, float y)
{
    CPet* const pet = View().CreatePet(petType);
    // An animal that could not be created comes back as null, which the cast in Land keeps, so
    // tests can check for it.
    if (!pet)
        return nullptr;
    // Skips the wait for the shadow to grow, leaving just the fall itself to run.
    pet->DropInstantly();
    m_Harness->RunUntil([&] { return pet->IsLanded(); }, 20, 500);
    // The walk is stopped before the animal is placed, and no frame runs in between or afterwards,
    // so it stands exactly at the point when the caller gets it.
    pet->StopMoving();
    pet->SetPosition(x, y);
    return pet;
}

void CCreaturesFarm::Plant(int amount, float x, float y)
{
    // Grass is planted by way of a saved state with a single food entry, which the area restores
    // as a tile. That is how the tile comes to belong to the area.
    CAreaProduceState state(nullptr, vx::IdString("level_area_produce"));
    CFoodState& food = state.m_AreaItems.Add();
    food.m_FoodVal = amount;
    food.m_FoodCenterPos.m_X = x;
    food.m_FoodCenterPos.m_Y = y;
    // In a scene without an area nothing is planted and nothing is reported.
    if (CAreaProduce* const area = CAreaProduce::Find(Scene()))
        area->RestoreTiles(state);
}

int CCreaturesFarm::Goal(int type)
{
    // The first goal of the type decides.
    for (const CLevelGoal& goal : View().GetGoals().Get())
        if (goal.m_Type == type)
            return goal.m_Value;
    return -1;
}

int CCreaturesFarm::CountSound(const std::string& name) const
{
    // Transcript() is read without being emptied, so the count runs from the start of the farm and
    // grows. Tests after a change should compare with an earlier count.
    const std::vector<std::string>& lines = m_Harness->Transcript();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        // All three parts must be in the same line. The name matches as a substring, so "chicken"
        // would also count a line that plays "chicken_voice".
        return line.find(" audio ") != std::string::npos && line.find("Play") != std::string::npos &&
               line.find(name) != std::string::npos;
    }));
}

int CCreaturesFarm::CountHub(const std::string& text) const
{
    const std::vector<std::string>& lines = m_Harness->Transcript();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        // The spaces around the word keep a line from matching just because "hub" is part of a
        // longer word.
        return line.find(" hub ") != std::string::npos && line.find(text) != std::string::npos;
    }));
}

} // namespace game::test
