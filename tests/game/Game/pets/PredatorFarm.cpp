/*
 * Builds a small farm for tests of predators, cages and dogs, and plays it. PredatorFarmContent
 * joins inline XML with the fixture's configuration and scene. The constructor enters level 1 with
 * that content, waits for the start and throws away what was recorded so far. The helpers then
 * request creatures and step the harness until they exist, while TakeSounds and HubSaw read the
 * harness's recordings. Each of these two keeps its own memory of what it has read, so the order
 * of calls matters.
 */
#include "PredatorFarm.h"

#include "Game/LevelObjects.h"
#include "Game/LevelView.h"
#include "Game/pets/Dog.h"
#include "Game/pets/Enemy.h"
#include "Shop/Shop.h"

#include "support/TextFiles.h"
#include "game/Shop/ShopItemLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace game::test
{
namespace
{

// Built from the data folder that the build passes in as VX_DATA_SOURCE, so the tests do not
// depend on the working directory.
std::filesystem::path FixtureFolder()
{
    return std::filesystem::path(VX_DATA_SOURCE) / ".." / "tests" / "fixtures" / "farm" / "predators";
}

// Applies the edits in order, each to the first match only, so a later edit sees the result of the
// earlier ones. Text that is not found fails the test but does not stop it, as a fatal assertion
// cannot be used in a function that returns a value.
std::string Replaced(std::string text, const std::vector<std::pair<std::string, std::string>>& edits)
{
    for (const auto& [from, to] : edits)
    {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        // Calling replace with npos would throw std::out_of_range and hide the failure reported
        // above.
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

SFarmContent PredatorFarmContent(const SPredatorFarmSetup& setup)
{
    SFarmContent content;
    // The depot attributes that both caged predators share. Only the bear's depot size and extra
    // attributes come from the setup.
    const std::string depotItem = R"(box_capacity="1" texture_id="t" small_texture_id="s" box_image="b")";
    content.m_Files = {
        {"levels", R"(<Levels><Levels><level Name="1" StartMoney="0" EnemyKillingNum="5"><Goals>
                      <goal Type="3" Val="9"/><goal Type="4" Val="9"/><goal Type="28" Val="9"/></Goals>
                      </level></Levels></Levels>)"},
        {"goals", R"(<Goals><goal type="3" image="g" name="bears" tip="t"/><goal type="4" image="g" name="ferrets" tip="t"/>
                     <goal type="28" image="g" name="lost" tip="t"/></Goals>)"},
        {"products", "<products><caged_bear type=\"3\" goal_type=\"3\" " + setup.m_CagedBear +
                         " name=\"caged_bear\"><depot_item type=\"3\" name=\"caged_bear\" depot_size=\"" +
                         setup.m_CagedBearDepotSize + "\" " + depotItem +
                         "/></caged_bear><caged_ferret type=\"4\" goal_type=\"4\" life_time=\"0\" "
                         "name=\"caged_ferret\"><depot_item type=\"4\" name=\"caged_ferret\" depot_size=\"1\" " +
                         depotItem + "/></caged_ferret></products>"},
        {"pets", R"(<pets><chicken type="0" speed="0.05" falling_speed="100" shadow_grow_time="0" can_be_attacked="true">
                    <sale_item type="1000" name="chicken" buy_cost="100"/></chicken>
                    <dog type="5" speed="0.1" falling_speed="100" shadow_grow_time="0" retrack_time="500"
                    attack_radius="20" attack_speed="0.1" fight_sound="dog_fight" bay_sound="dog_bay">
                    <sale_item type="1005" name="dog" buy_cost="400"/></dog></pets>)"},
        {"houses", "<houses/>"},
    };
    // Edits reach the configuration only. The scene and the inline files are taken as they are.
    content.m_Config = Replaced(vx::test::ReadXmlBody(FixtureFolder() / "config.xml"), setup.m_ConfigEdits);
    content.m_SceneObjects = vx::test::ReadTextFile(FixtureFolder() / "scene.xml");
    // The setup is captured by value because the function is kept in the content and runs after
    // this call, when a temporary setup may be gone.
    content.m_FillShop = [setup](CShop& shop)
    {
        SetItemLevel(shop, "cage", setup.m_CageLevel);
        SetItemLevel(shop, "dog", setup.m_DogLevel);
    };
    return content;
}

// m_View is taken from m_Harness, so the harness must stay declared before it in the class.
CPredatorFarm::CPredatorFarm(const SPredatorFarmSetup& setup)
    : m_Harness(PredatorFarmContent(setup), 7), m_View(m_Harness.Enter(1))
{
    m_Harness.Audio().AddSound("cage_breaking", 2000);
    EXPECT_TRUE(m_Harness.RunUntil([this] { return m_View.IsStarted(); }));
    m_Harness.Step(16);
    // Sounds and hub events of the level's start are dropped here, so tests see only what their
    // own actions cause.
    TakeSounds();
    m_Harness.TakeTranscript();
}

CPredatorFarm::~CPredatorFarm()
{
    // Runs in the destructor's body, while the harness and the view are still alive.
    Advance(3100);
}

// The predator does not appear at once, so frames are played until the list has grown, and its
// last entry is taken as the new one. SpawnEnemy takes the task first and the type second, the
// reverse of this method.
CEnemy& CPredatorFarm::Spawn(int type, int task)
{
    const size_t before = m_View.Objects().GetEnemies().size();
    m_View.SpawnEnemy(task, type);
    EXPECT_TRUE(m_Harness.RunUntil([&] { return m_View.Objects().GetEnemies().size() > before; }));
    return *m_View.Objects().GetEnemies().back();
}

CEnemy& CPredatorFarm::SpawnAt(int type, int task, const vx::core::CVector2& point)
{
    CEnemy& enemy = Spawn(type, task);
    // Stopped before it is placed, so a walk begun on landing cannot carry it away from the point.
    enemy.StopMoving();
    enemy.SetPositionDirect(point.X, point.Y);
    return enemy;
}

CDog& CPredatorFarm::AddDog()
{
    const size_t before = m_View.Objects().GetDogs().size();
    // The count is of the dogs after the first.
    m_View.AddDogs(0);
    EXPECT_TRUE(m_Harness.RunUntil([&] { return m_View.Objects().GetDogs().size() > before; }));
    return *m_View.Objects().GetDogs().back();
}

// The last step is cut to fit, so the clock stops exactly on the time: 50 ms are played as 16, 16,
// 16 and 2. A time already passed plays nothing. The level clock must be running, or the loop does
// not end.
void CPredatorFarm::AdvanceTo(int32_t levelTime)
{
    while (m_Harness.LevelTime() < levelTime)
        m_Harness.Step(std::min(16, levelTime - m_Harness.LevelTime()));
}

int CPredatorFarm::GoalValue(int type) const
{
    for (const CLevelGoal& goal : m_View.GetGoals().Get())
        if (goal.m_Type == type)
            return goal.m_Value;
    return -1;
}

// m_SoundsSeen marks how far the list of audio calls has been read. It moves past calls of other
// kinds too, so each call is looked at once.
std::vector<std::string> CPredatorFarm::TakeSounds()
{
    std::vector<std::string> names;
    const auto& calls = m_Harness.Audio().Calls();
    for (; m_SoundsSeen < calls.size(); ++m_SoundsSeen)
    {
        const std::string& text = calls[m_SoundsSeen].text;
        // rfind with position 0 tests for the prefix alone. The prefix is 10 characters long and
        // the name runs to the next space; without one, the length is so large that substr takes
        // the rest.
        if (text.rfind("PlaySound ", 0) == 0)
            names.push_back(text.substr(10, text.find(' ', 10) - 10));
    }
    return names;
}

// Taking the transcript empties it, so hub events are collected in m_Hub and an event can still be
// asked for after other questions. Lines of other kinds are lost to later readers. The event must
// match the whole text after " hub ".
bool CPredatorFarm::HubSaw(const std::string& event)
{
    for (const std::string& line : m_Harness.TakeTranscript())
        if (line.find(" hub ") != std::string::npos)
            m_Hub.push_back(line.substr(line.find(" hub ") + 5));
    return std::find(m_Hub.begin(), m_Hub.end(), event) != m_Hub.end();
}

} // namespace game::test
