/*
 * Runs a level view over a small scene written as XML and checks how animals, predators, products,
 * helpers, coins and bonuses affect each other. The fixture loads the settings first, then builds
 * the view on a fake window, and tests drive it frame by frame through Step and Run on a clock
 * they control. Land, LandEnemy and LayProduct place objects without their fall, while the event
 * log, the audio recorder and the log capture show what the view did. Random draws are seeded, so
 * results repeat. A derived fixture adds two houses for the tests on drop points and house damage.
 */
#include "FakeLevelWindow.h"
#include "LevelViewFixture.h"

#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "Game/AreaProduce.h"
#include "Game/GameTypes.h"
#include "Game/LevelView.h"
#include "Game/TypeSettings.h"
#include "Game/houses/House.h"
#include "Game/levels/LevelInfo.h"
#include "Game/objects/CoinObject.h"
#include "Game/objects/Product.h"
#include "Game/pets/Cat.h"
#include "Game/pets/Dog.h"
#include "Game/pets/Enemy.h"
#include "Game/pets/MortalProductionPet.h"
#include "Game/service/Airplane.h"
#include "Game/service/Car.h"
#include "SceneObjectKinds.h"
#include "profiles/ProfileManager.h"

#include "support/LogCapture.h"
#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedTimeSystem.h"
#include "support/TempDir.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/TestCursorHost.h"

#include "qe/Scene.h"
#include "vx/core/Settings.h"
#include "vx/core/TimeGroup.h"
#include "vx/misc/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace game;
using vx::core::CVector2;

// Matches the goal of Type 7 in the fixture's level. Tests write it into a chicken's m_GoalType so
// that the chicken moves that goal.
constexpr int ChickenGoal = 7;

// A prototype of the scene: a group of one picture, standing at (x, y).
std::string Prototype(const char* id, const char* ctype, int x = 500, int y = 500, int size = 40,
                      int flags = 0)
{
    // The picture is square: size is used for both width and height.
    return "<group id=\"" + std::string(id) + "\" ctype=\"" + ctype + "\" object_flags=\"" +
           std::to_string(flags) + "\"><image id=\"pic\" offset=\"" + std::to_string(x) + " " +
           std::to_string(y) + "\" size=\"" + std::to_string(size) + " " + std::to_string(size) +
           "\"/></group>";
}

// The farm's meadow over left..right across, 0..1400 down.
std::string Meadow(int left, int right)
{
    const auto point = [](int x, int y)
    { return "<point offset=\"" + std::to_string(x) + " " + std::to_string(y) + "\"/>"; };
    // The corners go round the rectangle in order; swapping two of them would make the outline
    // cross itself.
    return "<area id=\"area_produce\" ctype=\"area_produce\">" + point(left, 0) + point(right, 0) +
           point(right, 1400) + point(left, 1400) + "</area>";
}

// Some tests rest on the numbers here. The mill at (1000, 300), 200 across, fixes where its bar
// and its lower half lie, and the coin's size of 20 is the base of the expected coin sizes. The
// depot, the vehicles and the well stand in a column at x 1800, apart from the points where the
// tests land animals.
std::string SceneObjects(const std::string& meadow)
{
    return meadow + "<clip id=\"landing_effect\"/>" + Prototype("mill", "house", 1000, 300, 200) +
           Prototype("coin_fx", "coin_object", 0, 0, 20, 2) + Prototype("chicken", "production_pet") +
           Prototype("monkey", "production_pet") + Prototype("cat", "cat") + Prototype("dog", "dog") +
           Prototype("bear", "bear") + Prototype("ferret", "ferret") + Prototype("cage", "cage") +
           R"(<group id="product" ctype="product" object_flags="2"><image id="egg" size="20 20"/></group>)" +
           Prototype("depot", "depot", 1800, 200, 100) +
           Prototype("car", "car", 1800, 400, 100) + Prototype("airplane", "airplane", 1800, 600, 100) +
           Prototype("well", "well", 1800, 800, 100);
}

// The body must have a single root element, which callers reach through FirstChild(). The tree is
// shared because the settings stores and the fixture both hold on to it.
std::shared_ptr<vx::core::CSettings> Parse(const std::string& body)
{
    const std::string text = "<?xml version=\"1.0\"?>" + body;
    auto tree = std::make_shared<vx::core::CSettings>();
    EXPECT_TRUE(tree->LoadXmlText(text.data(), text.size(), vx::CPathString(u"test")));
    return tree;
}

// The events of the hub's level group, in the order raised.
class CLevelEventLog
{
public:
    CLevelEventLog()
    {
        CLevelEvents& events = CGameEvents::Instance().GetLevelEvents();
        events.PetBought.Subscribe(this, [this](CPet* pet) { Add("PetBought", pet); });
        events.PetAppeared.Subscribe(this, [this](CPet* pet) { Add("PetAppeared", pet); });
        events.PetAppearedCommand.Subscribe(this, [this](CPet* pet) { Add("PetAppearedCommand", pet); });
        events.PetsShipped.Subscribe(this, [this](CPet* pet) { Add("PetsShipped", pet); });
        events.HelperAdded.Subscribe(this, [this](CLevelView*) { Add("HelperAdded", nullptr); });
        events.BalanceChanged.Subscribe(this, [this](int coins)
                                        { m_Names.push_back("BalanceChanged " + std::to_string(coins)); });
        // This one comes from the hub itself and not from its level group. It is logged in the
        // same list, so its place among the pet events can be checked.
        CGameEvents::Instance().ProfileSaved.Subscribe(this,
                                                       [this](CProfile*) { Add("ProfileSaved", nullptr); });
    }
    ~CLevelEventLog() { CGameEvents::Instance().UnsubscribeAll(this); }
    CLevelEventLog(const CLevelEventLog&) = delete;
    CLevelEventLog& operator=(const CLevelEventLog&) = delete;

    std::vector<std::string> m_Names;
    std::vector<CPet*> m_Pets; // the pet of each pet event, in order

private:
    // A null pet adds a name only. m_Pets can therefore be shorter than m_Names, and the same
    // index in both need not mean the same event.
    void Add(const char* name, CPet* pet)
    {
        m_Names.emplace_back(name);
        if (pet)
            m_Pets.push_back(pet);
    }
};

// A level view over a small scene of the farm's prototypes, with game types of its own, a profile on a
// temporary folder, a recording audio manager and the hub's level events recorded.
class LevelObjectsTest : public testing::Test
{
protected:
    // The level's houses, and the meadow of the scene.
    explicit LevelObjectsTest(const std::string& houses = "", const std::string& meadow = Meadow(0, 2000))
        : m_Sources(m_Time.Time(), SceneObjects(meadow))
    {
        vx::test::TestCursors();
        RegisterSceneObjects();
        m_Pets = Parse(R"(<pets>
            <chicken type="0"><sale_item type="1000" buy_cost="100"/></chicken>
            <pig type="1"><sale_item type="1001" buy_cost="150"/></pig>
            <monkey type="3"><sale_item type="1003" buy_cost="300"/></monkey>
            <cat type="4"><sale_item type="1004" buy_cost="200"/></cat>
            <dog type="5"><sale_item type="1005" buy_cost="250"/></dog></pets>)");
        m_Empty = Parse("<houses/>");
        m_Houses = Parse(R"(<houses><mill type="0" product_id="egg" production_type="product" falling_speed="1.5"><raw_materials/><upgrades><upgrade/><upgrade/><upgrade/></upgrades></mill></houses>)");
        // The game types must know the animals, their prices and the houses before the level info
        // is loaded and the view is built from them.
        CGameTypes::Instance().Load(m_Houses->FirstChild(), m_Empty->FirstChild(), m_Pets->FirstChild());
        // The products the scene's prototype shows.
        CProduct::Settings().Replace(Parse(R"(<products><egg type="1"><depot_item type="1"/></egg></products>)"));
        CHouse::Settings().Replace(m_Houses);
        // Each goal asks for 50, far above the values of 3 or less that the tests reach, so no
        // goal is met along the way. EnemyKillingNum is the victim limit that the attack tests run
        // into.
        m_Level = Parse(R"(<level Name="2" EnemyKillingNum="1"><Goals><goal Type="7" Val="50"/>
            <goal Type="27" Val="50"/><goal Type="28" Val="50"/><goal Type="32" Val="50"/></Goals><Houses>)" +
                        houses + "</Houses></level>");
        m_Info.Load(*m_Level->FirstChild());
        m_Profiles.SetCurrentProfile(m_Profiles.AddProfile(CProfile::Name(u"Tess")));
        // The view sits in an optional so that it can be built here, after the settings, the level
        // info and the current profile are in place, and not along with the other members.
        m_View.emplace(m_Window, m_Info);
        m_View->Activate();
        // A fixed seed makes the draws of a test the same on every run. Tests that predict single
        // draws seed again themselves.
        vx::misc::Srand(7);
        // One update with no time passing, so the view has gone through a frame before the test
        // body starts.
        Step(0);
    }
    ~LevelObjectsTest() override
    {
        // The view goes first, while the settings, the window and the scene's sources still exist.
        // The settings are static and outlast the fixture, so they are emptied next to keep this
        // level's data out of the following test.
        m_View.reset();
        CProduct::Settings().Replace(nullptr);
        CHouse::Settings().Clear();
        CGameTypes::Instance().Load(m_Empty->FirstChild(), m_Empty->FirstChild(), m_Empty->FirstChild());
    }

    // One frame: the view's step, then time.
    void Step(int ms)
    {
        // The view updates before the clock moves, so an update sees the time as it was at the end
        // of the previous step. After Run(500) the last update has seen 490, which is why tests on
        // durations run a little longer than the duration itself.
        m_View->Update();
        m_Time.Advance(ms);
    }
    void Run(int ms, int frame = 10)
    {
        // The time is made up of whole frames, so it rounds up: Run(95) takes ten frames of 10 and
        // moves the clock by 100.
        for (int done = 0; done < ms; done += frame)
            Step(frame);
    }
    int Clock() const { return m_View->GetLevelClock()->GetTotal(); }
    qe::CScene& Scene() const { return *m_View->GetScene(); }
    CLevelObjects& Objects() { return m_View->Objects(); }
    int GoalValue(int type) const
    {
        for (const auto& goal : m_View->GetGoals().Get())
            if (goal.m_Type == type)
                return goal.m_Value;
        // A goal the level does not have gives -1, which cannot be mistaken for a goal still at 0.
        return -1;
    }
    // The scene's objects of the class that are not hidden.
    template <typename T> std::vector<T*> Live() const
    {
        // The cast also accepts classes derived from T. The pointers belong to the scene and may
        // dangle after a later step removes the objects.
        std::vector<T*> found;
        for (const auto& object : Scene().GetObjects())
            if (auto* typed = dynamic_cast<T*>(object.get());
                typed && !typed->HasAnyFlag(qe::CSceneObject::FlagHidden))
                found.push_back(typed);
        return found;
    }

    // An animal of the type, landed at the point.
    template <typename T> T* Land(int petType, CVector2 at = {500, 500})
    {
        auto* const pet = dynamic_cast<T*>(m_View->CreatePet(petType));
        EXPECT_TRUE(pet);
        pet->m_Flags = 0;
        // The animals' settings are not loaded here: every animal may be thrown out.
        pet->m_CanBeAttacked = true;
        pet->SetPosition(at.X, at.Y);
        // Landing is called directly, so the animal joins the level at once with no falling time.
        // Its place is set first, so it lands where the test wants it. Goals that count at the
        // landing are counted inside this call, before the caller can set a goal type.
        pet->OnLanded();
        return pet;
    }
    CEnemy* LandEnemy(int type, int task, CVector2 at, uint32_t safeRadius = 100)
    {
        // Type 0 takes the bear's prototype and any other value the ferret's, so the prototype and
        // the type passed to Create have to agree.
        CEnemy* const enemy = CEnemy::Create(Scene(), vx::IdString(type ? "ferret" : "bear"), task, type);
        enemy->m_Flags = 0;
        // Set before the landing, so the predator does not take part in the level with another
        // radius.
        enemy->m_SafeRadius = safeRadius;
        enemy->SetPosition(at.X, at.Y);
        enemy->OnLanded();
        return enemy;
    }
    CProduct* LayProduct(CVector2 at)
    {
        CProduct* const product = CProduct::Create(Scene(), vx::IdString("egg"), at);
        product->AddToLevel();
        return product;
    }
    bool InScene(const qe::CSceneObject* object) const
    {
        // Compares addresses without reading through the pointer, so a test may ask about an
        // object that has already been deleted.
        return std::any_of(Scene().GetObjects().begin(), Scene().GetObjects().end(),
                           [object](const auto& live) { return live.get() == object; });
    }

    vx::test::CLogCapture m_Log;
    vx::test::CResourceManagerScope m_Resources; // the window's widgets hold their packages through it
    vx::test::CFakeGuiHost m_Host;
    // The order of these members matters. The audio manager and the sources are built from this
    // clock, and the profile manager from the folder, so each has to come after what it uses; they
    // are destroyed in reverse.
    vx::test::CScopedTimeSystem m_Time;
    vx::test::CRecordingAudioManager m_Audio{m_Time.Time()};
    vx::test::CTempDir m_Dir;
    CProfileManager m_Profiles{vx::CPathString(m_Dir.Path().u16string())};
    std::shared_ptr<vx::core::CSettings> m_Pets, m_Empty, m_Houses, m_Level;
    CLevelInfo m_Info;
    game::test::CGameLevelSources m_Sources;
    game::test::CFakeLevelWindow m_Window;
    std::optional<CLevelView> m_View;
    // Built before the constructor body creates the view, so the log also catches events raised
    // during the setup. Tests clear m_Names before the part they check.
    CLevelEventLog m_Events;
};

TEST_F(LevelObjectsTest, OneCoinShortBuysNothingAndAPurchaseCountsTheAnimalOnceItHasLanded)
{
    m_View->AddCoins(99);
    // AddCoins raises BalanceChanged as well; clearing here leaves the purchase alone in the list.
    m_Events.m_Names.clear();
    m_View->BuyChicken();
    Step(10);
    EXPECT_EQ(m_View->GetCoinsCount(), 99);
    EXPECT_TRUE(Live<CCoinObject>().empty());
    EXPECT_TRUE(Objects().GetFallingPets().empty());
    EXPECT_TRUE(m_Events.m_Names.empty());

    // 99 + 1 makes 100, exactly the chicken's buy_cost, so the balance ends at 0.
    m_View->AddCoins(1);
    m_Events.m_Names.clear();
    m_View->BuyChicken();
    ASSERT_EQ(Objects().GetFallingPets().size(), 1u);
    CPet* const chicken = Objects().GetFallingPets().front();
    // Set while the chicken is still falling, because the goal counts at the landing. That is also
    // why it reads 0 just below and 1 after the fall.
    dynamic_cast<CProductionPet*>(chicken)->m_GoalType = ChickenGoal;
    EXPECT_EQ(m_Events.m_Names, (std::vector<std::string>{"BalanceChanged 0", "PetBought"}));
    EXPECT_EQ(m_View->GetCoinsCount(), 0);
    EXPECT_EQ(GoalValue(ChickenGoal), 0);
    Step(10);
    // Ten coins start at the money label and fly to the button's centre.
    const std::vector<CCoinObject*> coins = Live<CCoinObject>();
    ASSERT_EQ(coins.size(), 10u);
    const CVector2 label = m_View->WidgetCentreInScene(vx::IdString("balance_label"), {});
    for (const CCoinObject* coin : coins)
        EXPECT_LT(std::hypot(coin->GetPosition().X - label.X, coin->GetPosition().Y - label.Y), 60.0f);
    // Checked in mid-flight: after 900 ms a coin still in the air must be more than three times
    // nearer to the button than to the label. With the button 100 units away, the label has to be
    // over 300 away.
    Run(900);
    const CVector2 button = m_View->WidgetCentreInScene(vx::IdString("buy_chicken_button"), {});
    EXPECT_EQ(button.X, 150.0f);
    for (const CCoinObject* coin : Live<CCoinObject>())
    {
        const CVector2 at = coin->GetPosition();
        EXPECT_LT(std::hypot(at.X - button.X, at.Y - button.Y) * 3,
                  std::hypot(at.X - label.X, at.Y - label.Y));
    }
    Run(1000);
    EXPECT_TRUE(chicken->IsLanded());
    EXPECT_TRUE(Objects().GetFallingPets().empty());
    EXPECT_EQ(Objects().GetAnimals(), (std::vector<CPet*>{chicken}));
    EXPECT_EQ(GoalValue(ChickenGoal), 1);
    EXPECT_EQ(GoalValue(32), 1);
    EXPECT_EQ(m_Events.m_Names, (std::vector<std::string>{"BalanceChanged 0", "PetBought", "ProfileSaved",
                                                          "PetAppeared", "PetAppearedCommand"}));
    // The three pet events, bought, appeared and the appeared command, all carry the same chicken.
    // BalanceChanged and ProfileSaved carry no pet and leave no entry.
    EXPECT_EQ(m_Events.m_Pets, (std::vector<CPet*>{chicken, chicken, chicken}));
    // More frames after the landing must not count the same chicken again.
    Run(500);
    EXPECT_EQ(GoalValue(ChickenGoal), 1);
}

TEST_F(LevelObjectsTest, AddDogsDropsOneDogAtOnceAndTheOthersAHundredMillisecondsApart)
{
    m_Events.m_Names.clear();
    const int start = Clock();
    // The argument counts the dogs beyond the first: 2 makes three dogs. HelperAdded is raised for
    // all three during the call, although only one is falling yet.
    m_View->AddDogs(2);
    EXPECT_EQ(m_Events.m_Names, (std::vector<std::string>(3, "HelperAdded")));
    ASSERT_EQ(Objects().GetFallingDogs().size(), 1u);
    CDog* const atOnce = Objects().GetFallingDogs().front();
    std::vector<CDog*> dogs;
    std::vector<int> fallStarts;
    for (int frame = 0; frame < 300; ++frame)
    {
        // Frames of 1 ms, since the usual 10 would blur the 100 ms spacing being measured.
        Step(1);
        for (CDog* dog : Live<CDog>())
        {
            // A dog that is placed but not yet falling is passed over until its fall begins, and
            // one already noted is not noted twice.
            if (dog->m_FallState == CGameObject::FallPlaced ||
                std::find(dogs.begin(), dogs.end(), dog) != dogs.end())
                continue;
            dogs.push_back(dog);
            // The clock is read after the step has moved it, so the dog that falls at once reads 1
            // and not 0. The later checks leave 4 ms of room for the same reason.
            fallStarts.push_back(Clock() - start);
        }
    }
    ASSERT_EQ(fallStarts.size(), 3u);
    EXPECT_EQ(dogs.front(), atOnce);
    EXPECT_LE(fallStarts[0], 1);
    EXPECT_NEAR(fallStarts[1], 100, 4);
    EXPECT_NEAR(fallStarts[2], 200, 4);
}

TEST_F(LevelObjectsTest, ShippingTakesTheShippableAnimalsInOrderAndReportsTheShortfallOnce)
{
    auto* const first = Land<CProductionPet>(CLevelObjects::PetChicken);
    auto* const dying = Land<CProductionPet>(CLevelObjects::PetChicken);
    auto* const last = Land<CProductionPet>(CLevelObjects::PetChicken);
    for (CProductionPet* chicken : {first, dying, last})
        chicken->m_GoalType = ChickenGoal;
    Land<CProductionPet>(CLevelObjects::PetMonkey);
    Land<CCat>(CLevelObjects::PetCat);
    // A fighting dog cannot be sold, so of the two dogs landed here one is on offer.
    Land<CDog>(CLevelObjects::PetDog)->m_State = CDog::StateFighting;
    Land<CDog>(CLevelObjects::PetDog);
    // The dying chicken stands between the other two, so shipping has to skip it and go on, not
    // stop there.
    static_cast<CMortalProductionPet*>(dying)->m_State = CMortalProductionPet::StateDie;
    // Goals count from the landing on; the chickens above landed before they had their goal.
    for (int i = 0; i < 3; ++i)
        m_View->AddGoalProgress(ChickenGoal, 1);

    const std::map<int, CSaleItem> sellable = m_View->GetSellablePets();
    // Three chickens less the dying one make 2, and two dogs less the fighting one make 1. The
    // monkey and the cat count in full.
    const std::map<int, int> counts{{0, 2}, {3, 1}, {4, 1}, {5, 1}};
    ASSERT_EQ(sellable.size(), counts.size());
    for (const auto& [type, count] : counts)
    {
        EXPECT_EQ(sellable.at(type).GetCount(), count) << type;
        EXPECT_EQ(sellable.at(type).m_Type, 1000 + type) << type;
    }

    CSaleItem chickens = sellable.at(0);
    // Asks for one chicken more than can be shipped. The two healthy ones go, and the missing
    // third gives a single assertion.
    chickens.SetCount(3);
    m_Events.m_Names.clear();
    m_Events.m_Pets.clear();
    m_View->ShipPets(chickens);
    EXPECT_EQ(m_Log.CountAssertions("pet"), 1u);
    EXPECT_EQ(m_Events.m_Pets, (std::vector<CPet*>{first, last}));
    EXPECT_EQ(GoalValue(28), 2);
    // Shipping takes the chickens back out of their goal: 3 were counted by hand above, 2 left, 1
    // remains. The goal of Type 28 went up by the same 2.
    EXPECT_EQ(GoalValue(ChickenGoal), 1);
    // Seven animals landed and two were shipped. The dying chicken is still in the list and is one
    // of the five.
    EXPECT_EQ(Objects().GetAnimals().size(), 5u);
    // The shipped chickens are looked for after an update, when the scene has let go of them.
    Step(10);
    EXPECT_FALSE(InScene(first));
    EXPECT_FALSE(InScene(last));
    EXPECT_TRUE(InScene(dying));
}

TEST_F(LevelObjectsTest, EachBonusAppliesInItsSituationOnly)
{
    // Nothing is under way yet: no production animal, no vehicle on its trip and no predator. The
    // bare numbers 6 and -1 have to be refused as well.
    for (int type :
         std::vector<int>{CLevelObjects::INSTANT_TRANSPORT, CLevelObjects::INSTANT_CAGE,
                          CLevelObjects::INSTANT_PRODUCTS, CLevelObjects::INSTANT_FACTORIES, 6, -1})
        EXPECT_FALSE(m_View->CanApplyBonus(type)) << type;
    for (int type : {CLevelObjects::INSTANT_GRASS, CLevelObjects::IMMORTAL_ANIMALS})
        EXPECT_TRUE(m_View->CanApplyBonus(type)) << type;

    // Products on the ground are not production animals.
    LayProduct({300, 300});
    EXPECT_FALSE(m_View->CanApplyBonus(CLevelObjects::INSTANT_PRODUCTS));
    Land<CProductionPet>(CLevelObjects::PetChicken);
    EXPECT_TRUE(m_View->CanApplyBonus(CLevelObjects::INSTANT_PRODUCTS));

    CCar* const car = CCar::Find(Scene());
    // One vehicle on its way is enough for the transport bonus. The car and the airplane are tried
    // in turn, and once both are back the bonus is refused again.
    car->m_State = CCar::StateRacing;
    EXPECT_TRUE(m_View->CanApplyBonus(CLevelObjects::INSTANT_TRANSPORT));
    m_View->ApplyBonus(CLevelObjects::INSTANT_TRANSPORT);
    EXPECT_EQ(car->m_State, CCar::StateHome);
    CAirplane* const airplane = CAirplane::Find(Scene());
    airplane->m_State = CAirplane::StateFlying;
    EXPECT_TRUE(m_View->CanApplyBonus(CLevelObjects::INSTANT_TRANSPORT));
    m_View->ApplyBonus(CLevelObjects::INSTANT_TRANSPORT);
    // The airplane ends in its ready state, while the car above went straight home.
    EXPECT_EQ(airplane->m_State, CAirplane::StateReady);
    EXPECT_FALSE(m_View->CanApplyBonus(CLevelObjects::INSTANT_TRANSPORT));

    CEnemy* const caged = LandEnemy(CEnemy::TypeBear, 0, {1500, 1000});
    // A predator already in its cage gives the cage bonus nothing to do; the free bear landed next
    // does. After the bonus both are caged, and it is refused once more.
    caged->m_State = CEnemy::StateCaged;
    EXPECT_FALSE(m_View->CanApplyBonus(CLevelObjects::INSTANT_CAGE));
    CEnemy* const bear = LandEnemy(CEnemy::TypeBear, 0, {1500, 1200});
    EXPECT_TRUE(m_View->CanApplyBonus(CLevelObjects::INSTANT_CAGE));
    m_View->ApplyBonus(CLevelObjects::INSTANT_CAGE);
    EXPECT_EQ(bear->m_State, CEnemy::StateCaged);
    EXPECT_FALSE(m_View->CanApplyBonus(CLevelObjects::INSTANT_CAGE));

    m_View->ApplyBonus(CLevelObjects::IMMORTAL_ANIMALS);
    EXPECT_TRUE(m_View->IsImmortal());
}

TEST_F(LevelObjectsTest, ATimedImmortalityResumesWhenPlayBeginsAndEndsWithItsTime)
{
    // Stores 500 ms of immortality before play begins; BeginPlay is what turns the stored time
    // into a running bonus.
    m_View->TimedBonuses()[CLevelObjects::IMMORTAL_ANIMALS] = 500;
    m_View->BeginPlay();
    EXPECT_TRUE(m_View->IsImmortal());
    // 480 of the 500 ms have passed, so the bonus must still hold. The two runs below bring the
    // total to 550, enough for an update to see the end, and the stored time is then 0.
    Run(480);
    EXPECT_TRUE(m_View->IsImmortal());
    Run(40);
    Run(30);
    EXPECT_FALSE(m_View->IsImmortal());
    EXPECT_EQ(m_View->TimedBonuses()[CLevelObjects::IMMORTAL_ANIMALS], 0);
}

TEST_F(LevelObjectsTest, PredatorsShareOneScreamTimerAndScreamNotWhileTheAnimalsAreImmortal)
{
    for (const char* sound : {"roar", "growl"})
    {
        CEnemy* const bear = LandEnemy(CEnemy::TypeBear, 0, {1500, 1000});
        // Both bears would scream every 1000 ms. With a timer of its own the second would be heard
        // too; with the shared one only the sound of the bear landed first is played.
        bear->m_ScreamTime = 1000;
        bear->m_ScreamSound = vx::IdString(sound);
    }
    m_Audio.ClearCalls();
    // 2500 ms has room for two screams 1000 ms apart, but not for a third.
    Run(2500);
    std::vector<int> roars;
    for (const auto& call : m_Audio.CallsStartingWith("PlaySound "))
    {
        // Searching backwards from position 0 can match at the start alone, so this is a test for
        // the prefix.
        EXPECT_EQ(call.text.rfind("PlaySound roar", 0), 0u) << call.text;
        roars.push_back(call.time);
    }
    ASSERT_EQ(roars.size(), 2u);
    EXPECT_NEAR(roars[1] - roars[0], 1000, 10);

    // The same span is run again with the same two bears, so the silence comes from the
    // immortality.
    m_View->ApplyBonus(CLevelObjects::IMMORTAL_ANIMALS);
    m_Audio.ClearCalls();
    Run(2500);
    EXPECT_TRUE(m_Audio.CallsStartingWith("PlaySound ").empty());
}

TEST_F(LevelObjectsTest, AnAttackStopsAtItsFirstVictimAndAtTheLevelsVictimLimit)
{
    // Landed first and so first in the list, although it stands 20 units from the bear and the
    // other chicken 5.
    auto* const near = Land<CProductionPet>(CLevelObjects::PetChicken, {520, 500});
    auto* const nearer = Land<CProductionPet>(CLevelObjects::PetChicken, {505, 500});
    CEnemy* const bear = LandEnemy(CEnemy::TypeBear, 1, {500, 500});
    Step(10);
    EXPECT_EQ(bear->m_VictimsCount, 1);
    // The first animal in the list goes, not the nearest; the attack and the animal's leaving count.
    EXPECT_EQ(Objects().GetAnimals(), (std::vector<CPet*>{nearer}));
    EXPECT_EQ(GoalValue(28), 2);
    Step(10);
    // The throw off the farm takes the configured animation time.
    Run(3000);
    EXPECT_EQ(Objects().GetAnimals(), (std::vector<CPet*>{nearer}));
    EXPECT_FALSE(InScene(near));
    // The level allows one victim, so the second chicken, 5 units away, is still there after three
    // seconds.
    EXPECT_EQ(bear->m_VictimsCount, 1);
}

TEST_F(LevelObjectsTest, AFerretWithATaskStealsOneProductAFrameBeyondTheVictimLimit)
{
    CEnemy* const ferret = LandEnemy(CEnemy::TypeFerret, 1, {500, 500});
    // Already far over the level's limit of 1. The two thefts below still happen and take the
    // count from 5 to 7.
    ferret->m_VictimsCount = 5;
    CProduct* const first = LayProduct({510, 500});
    CProduct* const second = LayProduct({490, 500});
    LayProduct({900, 500});
    Step(10);
    // One product goes in each frame. Both lie 10 units away, and the one laid first goes first.
    EXPECT_FALSE(Objects().GetGroundProducts().contains(first));
    EXPECT_TRUE(Objects().GetGroundProducts().contains(second));
    Step(10);
    // The product at 900 is left; it lies 400 units from the ferret.
    EXPECT_EQ(Objects().GetGroundProducts().size(), 1u);
    EXPECT_EQ(ferret->m_VictimsCount, 7);
    EXPECT_EQ(GoalValue(27), 2);
}

TEST_F(LevelObjectsTest, TiesAndNearTiesKeepTheEarlierPredatorAndProduct)
{
    // The outcomes fit distances compared in whole units. 100.5 against 100.2 is 100 against 100
    // and 101.9 against 101.0 is 101 against 101, both ties that the earlier one keeps. 101.0
    // against 100.9 is 101 against 100, so the second wins although it is just 0.1 nearer.
    const struct
    {
        float m_First;
        float m_Second;
        bool m_SecondWins;
    } cases[] = {
        {100.0f, 100.0f, false}, {100.5f, 100.2f, false}, {101.9f, 101.0f, false}, {101.0f, 100.9f, true}};
    // Both helpers stand at x 0 and the candidates to either side of them, so each x is the
    // distance itself, and the minus sign on the second keeps the pair apart.
    CDog* const dog = Land<CDog>(CLevelObjects::PetDog, {0, 500});
    CCat* const cat = Land<CCat>(CLevelObjects::PetCat, {0, 500});
    // Stopped, so the cat and the dog do not set off on their own during the steps between the
    // cases. The dog is made idle just for the question.
    cat->m_State = CCat::StateStopped;
    dog->m_State = CDog::StateStopped;
    for (const auto& c : cases)
    {
        CEnemy* const first = LandEnemy(CEnemy::TypeBear, 0, {c.m_First, 500});
        CEnemy* const second = LandEnemy(CEnemy::TypeBear, 0, {-c.m_Second, 500});
        CProduct* const firstProduct = LayProduct({c.m_First, 500});
        CProduct* const secondProduct = LayProduct({-c.m_Second, 500});
        dog->m_State = CDog::StateIdle;
        EXPECT_EQ(m_View->ChooseEnemyForDog(dog), c.m_SecondWins ? second : first) << c.m_First;
        EXPECT_EQ(m_View->FindNearestProductForCat(cat), c.m_SecondWins ? secondProduct : firstProduct)
            << c.m_First;
        dog->m_State = CDog::StateStopped;
        for (CEnemy* enemy : {first, second})
        {
            // Taken out of the level's lists before it leaves the scene; a list that still held it
            // would point to a deleted object.
            m_View->RemoveEnemy(enemy);
            enemy->RemoveFromScene();
        }
        for (CProduct* product : {firstProduct, secondProduct})
            product->RemoveFromScene();
        // Lets the removals finish, so the next case meets its own pair alone.
        Step(10);
    }
}

TEST_F(LevelObjectsTest, APredatorCagedMidFightAndTakenAwayLeavesItsDogIdle)
{
    CDog* const dog = Land<CDog>(CLevelObjects::PetDog, {500, 500});
    CEnemy* const bear = LandEnemy(CEnemy::TypeBear, 0, {520, 500});
    Step(10);
    // One frame is enough for the idle dog to pick the bear 20 units away. The fight is then
    // started by hand, without waiting for the dog to reach it.
    ASSERT_EQ(dog->m_Enemy, bear);
    dog->Fight();
    m_View->ApplyBonus(CLevelObjects::INSTANT_CAGE);
    // The player clicks the caged predator into the depot.
    m_View->RemoveEnemy(bear);
    bear->RemoveFromScene();
    Step(10);
    EXPECT_EQ(dog->m_Enemy, nullptr);
    EXPECT_EQ(dog->m_State, CDog::StateIdle);
    // Runs past the moment the fight would have ended, so a leftover end of fight cannot bring the
    // predator back or change the dog's state.
    Run(static_cast<int>(CDog::FightDuration(0)) + 100);
    EXPECT_EQ(dog->m_Enemy, nullptr);
    EXPECT_EQ(dog->m_State, CDog::StateIdle);
}

TEST_F(LevelObjectsTest, AFightingDogThrownOutLeavesTheLevelAndLetsItsPredatorGo)
{
    CDog* const dog = Land<CDog>(CLevelObjects::PetDog, {500, 500});
    CEnemy* const fought = LandEnemy(CEnemy::TypeBear, 0, {520, 500});
    Step(10);
    ASSERT_EQ(dog->m_Enemy, fought);
    dog->Fight();
    // This second bear has a task and throws the dog out, while the first, with task 0, is the one
    // being fought. Two bears are needed to see that the first is let go when the dog leaves.
    LandEnemy(CEnemy::TypeBear, 1, {480, 500});
    Step(10);
    EXPECT_TRUE(Objects().GetDogs().empty());
    EXPECT_FALSE(fought->m_HeldByDog);
    // Long enough for the throw to end and the dog to be deleted. The count of 0 shows that it had
    // left the level's lists by then.
    Run(3000);
    EXPECT_FALSE(InScene(dog));
    EXPECT_EQ(m_Log.CountAssertions("!CLevelView::Instance()->Objects().Holds(this)"), 0u);
}

TEST_F(LevelObjectsTest, ACatShippedWhileCollectingFreesItsProductForTheOthers)
{
    CCat* const cat = Land<CCat>(CLevelObjects::PetCat, {500, 500});
    CProduct* const product = LayProduct({600, 500});
    Step(10);
    ASSERT_TRUE(cat->IsCollecting());
    // The claim keeps a second cat off the same product, so the search for a free one finds
    // nothing.
    EXPECT_TRUE(product->m_Claimed);
    EXPECT_EQ(m_View->FindFirstProductForCat(), nullptr);
    CSaleItem cats = m_View->GetSellablePets().at(CLevelObjects::PetCat);
    m_View->ShipPets(cats);
    // The claim is dropped within ShipPets itself, before another frame runs, so another cat could
    // take the product at once.
    EXPECT_FALSE(product->m_Claimed);
    EXPECT_EQ(m_View->FindFirstProductForCat(), product);
    Step(10);
    EXPECT_FALSE(InScene(cat));
}

TEST_F(LevelObjectsTest, ADropPointWithoutHousesIsTheFirstPointOfTheGrass)
{
    CAreaProduce* const area = CAreaProduce::Find(Scene());
    vx::misc::Srand(11);
    // Both draws start from the same seed, so equal points show that the first draw is taken as it
    // is. With no houses there is no bar to keep away from.
    const CVector2 expected = area->GetRandomPoint();
    vx::misc::Srand(11);
    const CVector2 point = m_View->GetClearDropPoint();
    EXPECT_EQ(point.X, expected.X);
    EXPECT_EQ(point.Y, expected.Y);
}

TEST_F(LevelObjectsTest, FlyCoinsOfNothingMakesTenCoinsDrawnInTurnAndRaisesTheBalance)
{
    vx::misc::Srand(3);
    std::vector<float> factors;
    // Each coin takes four draws in this order, and the fourth sets its size. The remainder is 0
    // to 24, so the factor lies between 0.75 and 0.99. A draw added, dropped or moved in the
    // flight code shifts the rest of the sequence and fails the test.
    for (int coin = 0; coin < 10; ++coin)
    {
        vx::misc::Rand(); // the flight's duration
        vx::misc::Rand(); // its period
        vx::misc::Rand(); // its angle
        factors.push_back(static_cast<float>(vx::misc::Rand() % 25 + 75) / 100.0f);
    }
    vx::misc::Srand(3);
    m_Events.m_Names.clear();
    m_View->FlyCoins(0, {300, 300});
    // Zero coins still raise the event, with the balance unchanged at 0.
    EXPECT_EQ(m_Events.m_Names, (std::vector<std::string>{"BalanceChanged 0"}));
    Step(0);
    const std::vector<CCoinObject*> coins = Live<CCoinObject>();
    ASSERT_EQ(coins.size(), 10u);
    std::vector<float> sizes;
    for (const CCoinObject* coin : coins)
        sizes.push_back(coin->GetSize().X);
    std::vector<float> expected;
    // 20 is the size of the coin's prototype, so the sizes run from 15 to 19.8.
    for (float factor : factors)
        expected.push_back(20.0f * factor);
    // Sorted on both sides, because the order of the coins in the scene is not part of what is
    // checked.
    std::sort(sizes.begin(), sizes.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sizes, expected);
}

TEST_F(LevelObjectsTest, DestroyingAnObjectALevelListHoldsIsReported)
{
    CProduct* const product = LayProduct({600, 500});
    Step(10);
    // Deleted behind the level's back, without leaving its lists.
    Scene().RemoveObject(product);
    // Updates the scene alone and not the view, so the level gets no frame in which to drop the
    // product before it is deleted.
    m_View->GetScene()->Update();
    EXPECT_EQ(m_Log.CountAssertions("!CLevelView::Instance()->Objects().Holds(this)"), 1u);
}

// Two houses of the mill (1000, 300; 200 across and high) on the first place and the third, started, over a
// meadow that is a strip around the mills' progress bars (x 995 to 1005).
class LevelObjectsHousesTest : public LevelObjectsTest
{
protected:
    LevelObjectsHousesTest()
        : LevelObjectsTest(
              R"(<house Type="0" PosIndex="0" Upgrade="1"/><house Type="0" PosIndex="2" Upgrade="1"/>)",
              Meadow(995, 1005))
    {
        m_View->Start();
        Step(10);
    }

    // The grass points drawn after seeding.
    std::vector<CVector2> Draws(uint32_t seed, int count) const
    {
        // Seeds the global generator, so the next Rand() after this call goes on from where the
        // drawn points ended. The drop point test uses that to count draws.
        CAreaProduce* const area = CAreaProduce::Find(Scene());
        vx::misc::Srand(seed);
        std::vector<CVector2> points;
        for (int i = 0; i < count; ++i)
            points.push_back(area->GetRandomPoint());
        return points;
    }
};

TEST_F(LevelObjectsHousesTest, ADropPointLiesMoreThanSixteenUnitsAcrossFromTheBarOfSomeHouse)
{
    const std::vector<CHouse*>& houses = m_View->GetHouses();
    ASSERT_EQ(houses.size(), 2u);
    // Every point of the strip is within 16 units of both bars: the first point drawn, after 1000 tries.
    const std::vector<CVector2> draws = Draws(5, CLevelObjects::MaxDropPointTries + 1);
    vx::misc::Srand(5);
    CVector2 point = m_View->GetClearDropPoint();
    EXPECT_EQ(point.X, draws.front().X);
    EXPECT_EQ(point.Y, draws.front().Y);
    EXPECT_EQ(m_Log.CountContaining("after 1000 tries"), 1u);
    // Exactly 1000 points were drawn.
    const int next = vx::misc::Rand();
    Draws(5, CLevelObjects::MaxDropPointTries);
    EXPECT_EQ(next, vx::misc::Rand());

    // The second house's bar 16 units right of the first point: that point is not clear of it (nor of the
    // first house), the first one drawn left of it is.
    const float bar = draws.front().X + 16;
    // If the first draw lay on the strip's left edge, no draw could lie left of it, and the second
    // half of the test would have nothing to find.
    ASSERT_GT(draws.front().X, 995.0f);
    const CVector2 at = houses[1]->GetPosition();
    houses[1]->SetPosition(bar, at.Y);
    // The first house still stands at 1000, within 16 units of the whole strip. A point therefore
    // passes by being clear of the second house alone.
    const auto clear =
        std::find_if(draws.begin(), draws.end(), [bar](const CVector2& p) { return p.X < bar - 16; });
    ASSERT_NE(clear, draws.end());
    vx::misc::Srand(5);
    point = m_View->GetClearDropPoint();
    EXPECT_EQ(point.X, clear->X);
    EXPECT_EQ(point.Y, clear->Y);
}

TEST_F(LevelObjectsHousesTest, ABearRunningAwayOverTwoHousesHitsOnlyTheFirst)
{
    const std::vector<CHouse*>& houses = m_View->GetHouses();
    ASSERT_EQ(houses.size(), 2u);
    for (CHouse* house : houses)
    {
        house->SetIdle(); // standing, as after the opening drop
        // Both houses stand on the same spot, so the bear is over both in the same frame and the
        // order of the list decides.
        house->SetPosition(1000, 300);
    }
    // The bear's feet (300 + 20) lie in the lower half of both houses.
    CEnemy* const bear = LandEnemy(CEnemy::TypeBear, 2, {1000, 300});
    // Set by hand, so the bear runs over the houses without first doing its task. Its picture is
    // 40 high, which puts the feet at 320, and the houses' lower half reaches from 300 to 400.
    bear->m_State = CEnemy::StateRunningAway;
    Step(10);
    EXPECT_TRUE(bear->m_HouseDamaged);
    // The first house falls from upgrade 1 to 0, and the bear is marked as having done its damage.
    EXPECT_EQ(houses[0]->m_Level, 0);
    EXPECT_EQ(houses[1]->m_Level, 1);
    // A further frame over the same houses must not damage the second one either; the mark on the
    // bear lasts beyond the frame of the hit.
    Step(10);
    EXPECT_EQ(houses[1]->m_Level, 1);
}

} // namespace
