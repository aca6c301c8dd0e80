/*
 * Follows a level from its opening drops into play, through its autosaves and on to its end.
 * StartIntro gives the objects random delays, and play begins once the depot has landed. From then
 * on clicks are accepted and the level is saved at intervals until it is won. The tests rely on
 * the seeded random numbers, on frames that update before the clock moves, and on the save file's
 * presence as the sign that a save took place.
 */
#include "LevelViewFixture.h"

#include "Game/houses/House.h"
#include "Game/pets/Pet.h"
#include "Game/service/Airplane.h"
#include "Game/service/Car.h"
#include "Game/service/Depot.h"
#include "Game/service/Well.h"

#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/actions/DelayAction.h"
#include "qe/objects/AreaObject.h"
#include "qe/scripts/LevelScript.h"
#include "vx/core/TimeGroup.h"
#include "vx/misc/Random.h"

#include <gtest/gtest.h>

#include <map>

namespace game::test
{
namespace
{

// Both flags together mark an object that the level leaves out.
constexpr uint16_t kGone = qe::CSceneObject::FlagDisabled | qe::CSceneObject::FlagHidden;

// Two chickens, two houses, the airplane's goods: every building takes part in the opening.
const std::string s_Lists =
    R"(<StartPets><pet Type="0" Val="2"/></StartPets>)"
    R"(<Goals><goal Type="31" Val="1"/></Goals>)"
    R"(<Houses><house Type="0" PosIndex="0" Upgrade="1"/><house Type="0" PosIndex="2"/></Houses>)";
const std::string s_Level2 = CLevelViewFixture::Level(
    R"(Name="2" StartMoney="300")", s_Lists + R"(<AccessProduct><p Product="1"/></AccessProduct>)");
const std::string s_Level1 = CLevelViewFixture::Level(R"(Name="1")", s_Lists);

class LevelViewIntro : public CLevelViewFixture
{
protected:
    int32_t Total() const { return m_View->GetLevelClock()->GetTotal(); }

    // Frames of 1 ms until play begins: the level clock at which each object began to fall, from the opening.
    std::map<const CGameObject*, int32_t> FallStarts(const std::vector<const CGameObject*>& objects)
    {
        const int32_t start = Total();
        std::map<const CGameObject*, int32_t> starts;
        for (int i = 0; i < 5000 && !m_View->IsStarted(); ++i)
        {
            const int32_t total = Total();
            m_View->Update();
            for (const CGameObject* object : objects)
            {
                // Only the first change is kept; later states of the same fall must not overwrite
                // the starting time.
                if (object->m_FallState != CGameObject::FallPlaced && !starts.contains(object))
                    starts[object] = total - start;
            }
            m_Time.Advance(1);
        }
        return starts;
    }

    bool Exists() const { return std::filesystem::exists(SaveFile()); }
};

// The delays are worked out in advance by seeding the generator, drawing seven numbers from 1000
// to 1999, and seeding it again for StartIntro. This holds only while StartIntro draws in the
// order listed below, with no other draw in between.
TEST_F(LevelViewIntro, TheOpeningDropsFollowTheSeededDelaysWithTheDepotLastAt2200)
{
    Build(s_Level2);
    m_View->Activate();
    m_View->Start();
    // Seeded after Build and Start, so numbers drawn there can't shift the sequence.
    vx::misc::Srand(11);
    std::vector<int> delays;
    for (int i = 0; i < 7; ++i)
        delays.push_back(vx::misc::Rand() % 1000 + 1000);
    vx::misc::Srand(11);
    m_View->StartIntro();

    const qe::CScene& scene = *m_View->GetScene();
    // The list must match the order of the draws, because entry i is compared with delays[i]: two
    // animals, airplane, truck, well, then the two houses.
    std::vector<const CGameObject*> order(m_View->GetIntroObjects().begin(), m_View->GetIntroObjects().end());
    ASSERT_EQ(order.size(), 2u);
    order.push_back(CAirplane::Find(scene));
    order.push_back(CCar::Find(scene));
    order.push_back(CWell::Find(scene));
    order.push_back(m_View->GetHouses().at(0));
    order.push_back(m_View->GetHouses().at(1));
    const CDepot* depot = CDepot::Find(scene);
    std::vector<const CGameObject*> watched = order;
    watched.push_back(depot);
    const std::map<const CGameObject*, int32_t> starts = FallStarts(watched);
    ASSERT_TRUE(m_View->IsStarted());
    // Every delay ends at the same step of the clock after its time: they keep their distances to the
    // depot's.
    // An animal's own fall begins once its shadow has grown, here at the runner's next step.
    for (size_t i = 0; i < order.size(); ++i)
    {
        // Negative for objects that fall before the depot: a delay of 1500 against a depot delay
        // of 2200 gives -700.
        const int32_t expected = delays[i] - CLevelView::DepotDropDelay;
        // Entries 0 and 1 are the animals; their shadows allow them up to 2 ms more.
        const int32_t shadow = i < 2 ? 2 : 0;
        EXPECT_GE(starts.at(order[i]) - starts.at(depot), expected) << i;
        EXPECT_LE(starts.at(order[i]) - starts.at(depot), expected + shadow) << i;
    }
    EXPECT_GE(starts.at(depot), CLevelView::DepotDropDelay);
    EXPECT_LE(starts.at(depot), CLevelView::DepotDropDelay + 2);
}

// The truck is missing because of the level's name, 1, and the airplane because the level lists no
// AccessProduct.
TEST_F(LevelViewIntro, LevelOneHasNoTruckAndALevelWithoutGoodsNoAirplane)
{
    Build(s_Level1);
    m_View->Activate();
    m_View->Start();
    m_View->StartIntro();
    const qe::CScene& scene = *m_View->GetScene();
    const CCar* car = CCar::Find(scene);
    const CAirplane* airplane = CAirplane::Find(scene);
    EXPECT_EQ(car->m_Flags, qe::CSceneObject::FlagDisabled | qe::CSceneObject::FlagHidden);
    EXPECT_FALSE(airplane->m_Enabled);
    EXPECT_EQ(airplane->m_Flags & kGone, int{kGone});
    FallStarts({});
    ASSERT_TRUE(m_View->IsStarted());
    // Another 3.2 s, longer than any delay of the opening, so a drop scheduled by mistake would
    // have begun by now.
    Frames(200, 16);
    EXPECT_EQ(car->m_FallState, CGameObject::FallPlaced);
    EXPECT_EQ(airplane->m_FallState, CGameObject::FallPlaced);
    // The well is the counterexample: it landed, so the opening did run and the two others were
    // really left out.
    EXPECT_EQ(CWell::Find(scene)->m_FallState, CGameObject::FallLanded);
}

TEST_F(LevelViewIntro, ALevelWithGoodsShowsItsAirplane)
{
    Open(s_Level2);
    const CAirplane* airplane = CAirplane::Find(*m_View->GetScene());
    EXPECT_TRUE(airplane->m_Enabled);
    EXPECT_EQ(airplane->m_Flags & kGone, 0);
}

TEST_F(LevelViewIntro, TheStartAnimalsAreShownAndLandOnTheMeadow)
{
    Play(s_Level2);
    const std::vector<CPet*>& animals = m_View->Objects().GetAnimals();
    ASSERT_EQ(animals.size(), 2u);
    // The cast gives null if the object is missing or of another type, hence the assertion before
    // its use.
    auto* meadow =
        dynamic_cast<qe::CAreaObject*>(m_View->GetScene()->FindObject(vx::IdString("area_produce")));
    ASSERT_NE(meadow, nullptr);
    for (const CPet* pet : animals)
    {
        EXPECT_FALSE(pet->HasAnyFlag(qe::CSceneObject::FlagHidden));
        EXPECT_TRUE(meadow->HitTest(pet->GetPosition()))
            << pet->GetPosition().X << " " << pet->GetPosition().Y;
    }
    // Each draws its own point, away from the prototype's.
    EXPECT_NE(animals[0]->GetPosition(), animals[1]->GetPosition());
}

// The same point is clicked before the first frame, throughout the opening and in play. The return
// value and the probe's own counter are both checked, so a click that is refused but still
// delivered would be noticed.
TEST_F(LevelViewIntro, ClicksCountOnlyInPlayAndNeverDuringAScriptCommand)
{
    Open(s_Level2);
    const vx::core::CVector2 probe{150, 150}; // over the probe, without a fit the screen is the scene
    EXPECT_FALSE(m_View->OnMouseDown("", probe.X, probe.Y));
    for (int i = 0; i < 625 && !m_View->IsStarted(); ++i)
    {
        EXPECT_FALSE(m_View->OnMouseDown("", probe.X, probe.Y));
        Frame();
    }
    EXPECT_EQ(CClickProbe::s_Clicks, 0);
    EXPECT_TRUE(m_View->OnMouseDown("", probe.X, probe.Y));
    EXPECT_EQ(CClickProbe::s_Clicks, 1);
    // A click in play that hits no object also returns false, so false alone doesn't mean that
    // clicks are blocked.
    EXPECT_FALSE(m_View->OnMouseDown("", 2700, 20)); // nothing there

    qe::scripts::CLevelScript* script = m_View->GetLevel()->GetScript();
    ASSERT_NE(script, nullptr);
    // A raised count stands for a running script command. Each raise needs its lowering, or the
    // level would go on refusing clicks.
    script->RaiseCommandCount();
    EXPECT_FALSE(m_View->OnMouseDown("", probe.X, probe.Y));
    script->LowerCommandCount();
    EXPECT_TRUE(m_View->OnMouseDown("", probe.X, probe.Y));
    EXPECT_EQ(CClickProbe::s_Clicks, 2);
}

TEST_F(LevelViewIntro, TheLevelSavesOneStepAfterPlayBeginsAndThenEvery30Seconds)
{
    Open(s_Level2);
    int32_t begun = 0;
    for (int i = 0; i < 625 && !m_View->IsStarted(); ++i)
    {
        // Ends as the clock value at the update in which play began; the 30 s are measured from
        // here, not from the first save.
        begun = Total();
        Frame();
        EXPECT_FALSE(Exists());
    }
    ASSERT_TRUE(m_View->IsStarted());
    EXPECT_FALSE(Exists());
    Frame();
    EXPECT_TRUE(Exists());
    // Removed so that the next save shows as a new file.
    std::filesystem::remove(SaveFile());
    // The total read here is the time the coming update will see. After two frames of 16 ms the
    // updates fall at 32, 132 and so on up to 29932 ms after the beginning, and none of them may
    // save.
    while (Total() <= begun + 30000)
    {
        Frame(100);
        EXPECT_FALSE(Exists()) << Total() - begun;
    }
    // This update, at 30032 ms, is the first past the 30 s, so it writes the file.
    Frame(100);
    EXPECT_TRUE(Exists());
}

TEST_F(LevelViewIntro, AWonLevelIsNeverSavedAgain)
{
    Play(s_Level2);
    Frame();
    ASSERT_TRUE(Exists());
    // The next autosave is due 300 ms after the win.
    const int32_t due = Total() + 30000 - 16;
    // Stops shortly before the autosave, so that the win comes while a save is still pending.
    while (Total() < due - 300)
        Frame(100);
    m_View->AddGoalProgress(31, 1);
    ASSERT_TRUE(m_View->IsWon());
    // The file was there before, so its absence shows that winning removes the save.
    EXPECT_FALSE(Exists());
    // One second of frames carries the clock past the time of the pending autosave.
    Frames(10, 100);
    EXPECT_FALSE(Exists());
    m_View->Save(); // leaving the level
    EXPECT_FALSE(Exists());
    EXPECT_EQ(m_Window.Take().back(), "OpenEndLevelDialog");
}

// Building a view doesn't make it the running level; Instance stays null until Activate and is
// null again once the view is gone, even in the middle of the opening.
TEST_F(LevelViewIntro, TheViewBecomesTheRunningLevelWhenActivatedAndStopsBeingItWhenDestroyed)
{
    Build(s_Level2);
    EXPECT_EQ(CLevelView::Instance(), nullptr);
    m_View->Activate();
    EXPECT_EQ(CLevelView::Instance(), &*m_View);
    // The darkening fade ends: without a save file the start-level dialog opens.
    Frames(200);
    EXPECT_EQ(m_Window.Take(), std::vector<std::string>{"OpenStartLevelDialog"});
    m_View->Start();
    m_View->StartIntro();
    Frames(10);
    m_View.reset();
    EXPECT_EQ(CLevelView::Instance(), nullptr);
}

// Destroys the view with an action unfinished and animals on the meadow. The client outlives the
// view, so a late callback would show in its counter.
TEST_F(LevelViewIntro, ALevelInPlayGoesWithoutCallingBackItsActionsOrItsObjects)
{
    struct SClient final : CActionClient
    {
        // The callback receives the base type, and the cast holds because only an SClient is
        // registered with it.
        static void Done(CActionClient* client) { ++static_cast<SClient*>(client)->m_Done; }
        int m_Done = 0;
    } client;
    Play(s_Level2);
    Frames(100);
    ASSERT_FALSE(m_View->Objects().GetAnimals().empty());
    // No frame runs between this call and the reset, so the action is still waiting when the view
    // goes.
    client.RunActionAfter(new qe::actions::CDelayAction(10, m_View->GetLevelClock()), 5000, &SClient::Done);
    m_View.reset();
    EXPECT_EQ(CLevelView::Instance(), nullptr);
    EXPECT_EQ(client.m_Done, 0);
    // Looks for the text of a failed ownership check, which would mean that an object was still
    // tied to something already gone.
    EXPECT_EQ(m_Log.CountContaining("Holds(this)"), 0u);
}

} // namespace
} // namespace game::test
