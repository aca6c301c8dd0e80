/*
 * Checks the bookkeeping of awards apart from their GUI: which event credits which award, where
 * progress stops, what the catalogue yields and what survives saving. The event tests share a
 * fixture whose awards listen to the hub; a test sets m_Reels or m_Levels first and then raises
 * the event, because the callbacks read those members at that moment. The progress, catalogue and
 * state tests build awards of their own from inline XML and call them directly, with no
 * subscription.
 */
#include "Awards/Awards.h"

#include "AwardReaders.h"
#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "Core/UiEvents.h"
#include "Game/pets/Enemy.h"
#include "profiles/states/AchievementItemState.h"

#include "AwardsFixture.h"

#include "support/LogCapture.h"

#include "qe/Scene.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

// Keeps the order of GetAwards, so with the default resource index 0 is award1 and index 14 is
// award15, the same layout that Only builds.
std::vector<int32_t> Progresses(const CAwards& awards)
{
    std::vector<int32_t> progress;
    for (const CAward& award : awards.GetAwards())
        progress.push_back(award.m_Progress);
    return progress;
}

// Zero progress everywhere but at the awards given as (number, progress).
std::vector<int32_t> Only(std::initializer_list<std::pair<int, int32_t>> set)
{
    // The default resource holds 15 awards. Numbers are one-based, so {3, 1} writes 1 at index 2;
    // the index is not checked, so a number has to lie between 1 and 15. If a number is given
    // twice, the later value stays.
    std::vector<int32_t> progress(15, 0);
    for (const auto& [number, value] : set)
        progress[static_cast<size_t>(number - 1)] = value;
    return progress;
}

// Awards of the inline resource, watching the hub, with the application's readers and a reel reader that
// answers the test's reels.
class AwardsTest : public testing::Test
{
protected:
    // The awards are built from the parsed resource, which works because m_Resource is declared,
    // and so initialised, before m_Awards.
    explicit AwardsTest(const AwardSpecs& specs = {}) : m_Resource(ParseAwards(AwardsXml(specs))), m_Awards(*m_Resource)
    {
        // The installation comes before the reel reader is set, so nothing it installs can
        // displace the test's own.
        InstallAwardReaders();
        // This reader belongs to the class and not to one object. It ignores the window it is
        // given, which lets the tests raise RouletteRolled with nullptr and still supply reels.
        CAwards::SetReelsReader([this](const CRouletteWindow*) { return m_Reels; });
        // The counter reads m_Levels when it is called, so a test can change the counts between
        // two raises.
        m_Awards.SetLevelCounter([this] { return m_Levels; });
        m_Awards.Subscribe();
    }
    // The readers are static state that would outlive this fixture and carry over into the next
    // test.
    ~AwardsTest() override { RemoveAwardReaders(); }

    CGameEvents& Hub() { return CGameEvents::Instance(); }

    // Has to stay above m_Awards: the constructor dereferences it to initialise them.
    std::unique_ptr<vx::core::CSettings> m_Resource;
    CAwards m_Awards;
    // Empty unless a test assigns it; the reader then answers that there are no reels.
    std::optional<CAwards::Reels> m_Reels;
    CAwards::SLevelCounts m_Levels;
};

// Each case starts from zero progress, raises one event and compares the progress of all 15
// awards, so an event that also moves a foreign award fails as clearly as one that moves nothing.
TEST_F(AwardsTest, EachEventMovesItsAwardsByTheirRule)
{
    // Both enemies arrive through the same EnemyCaged event; only m_EnemyType decides whether
    // award 3 (ferret) or award 4 (bear) is credited.
    qe::CScene scene;
    CEnemy bear(scene);
    bear.m_EnemyType = CEnemy::TypeBear;
    CEnemy ferret(scene);
    ferret.m_EnemyType = CEnemy::TypeFerret;
    using Reels = CAwards::Reels;
    // m_Progress is the whole expected list and not just the awards that change.
    struct SCase
    {
        const char* m_What;
        std::function<void()> m_Raise;
        std::vector<int32_t> m_Progress;
    };
    // The lambdas capture by reference and run only in the loop below, so the reels and counts
    // they assign take effect case by case, not while the table is built.
    const std::vector<SCase> cases = {
        {"product taken", [&] { Hub().GetLevelEvents().ProductTaken.Raise(nullptr); }, Only({{1, 1}})},
        {"ferret caged", [&] { Hub().GetLevelEvents().EnemyCaged.Raise(&ferret); }, Only({{3, 1}})},
        {"bear caged", [&] { Hub().GetLevelEvents().EnemyCaged.Raise(&bear); }, Only({{4, 1}})},
        {"helper added", [&] { Hub().GetLevelEvents().HelperAdded.Raise(nullptr); }, Only({{5, 1}})},
        {"bonus used", [&] { Hub().GetUiEvents().LevelBonusApplied.Raise(nullptr); }, Only({{6, 1}})},
        {"pet bought", [&] { Hub().GetLevelEvents().PetBought.Raise(nullptr); }, Only({{7, 1}, {8, 1}})},
        {"house upgrade in the shop", [&] { Hub().GetUiEvents().ShopUpgradePressed.Raise("house"); },
         Only({{9, 1}})},
        {"animal upgrade in the shop", [&] { Hub().GetUiEvents().ShopUpgradePressed.Raise("animals"); },
         Only({{14, 1}})},
        {"service upgrade in the shop", [&] { Hub().GetUiEvents().ShopUpgradePressed.Raise("service"); }, Only({})},
        {"house upgrade at the start", [&] { Hub().GetUiEvents().HouseUpgradePressed.Raise(); }, Only({{9, 1}})},
        {"three equal prizes",
         [&]
         {
             // A roll by itself credits award 10. Award 11 also needs three reels that agree in
             // both type and value, as here with three times token 1.
             m_Reels = Reels{{{"token", 1}, {"token", 1}, {"token", 1}}};
             Hub().GetUiEvents().RouletteRolled.Raise(nullptr);
         },
         Only({{10, 1}, {11, 1}})},
        {"equal types, other values",
         [&]
         {
             // The third value is 2, so equal types alone leave award 11 at 0.
             m_Reels = Reels{{{"token", 1}, {"token", 1}, {"token", 2}}};
             Hub().GetUiEvents().RouletteRolled.Raise(nullptr);
         },
         Only({{10, 1}})},
        {"three times nothing",
         [&]
         {
             // These reels agree in type and value, yet "none" is no prize, so only the roll
             // counts.
             m_Reels = Reels{{{"none", 0}, {"none", 0}, {"none", 0}}};
             Hub().GetUiEvents().RouletteRolled.Raise(nullptr);
         },
         Only({{10, 1}})},
        {"other types",
         [&]
         {
             m_Reels = Reels{{{"token", 1}, {"bonus", 1}, {"token", 1}}};
             Hub().GetUiEvents().RouletteRolled.Raise(nullptr);
         },
         Only({{10, 1}})},
        {"level left",
         [&]
         {
             // The first count goes to award 12 and the second to award 13, hence 5 and 12.
             m_Levels = {5, 12};
             Hub().GetUiEvents().GameWindowClosing.Raise(nullptr);
         },
         Only({{12, 5}, {13, 12}})},
        {"animal shipped", [&] { Hub().GetLevelEvents().PetsShipped.Raise(nullptr); }, Only({{15, 1}})},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        // GetAwards is walked as const, so the reset goes through GetAward by id. Without it the 1
        // left on award 1 by the first case would already break the comparison of the second.
        for (const CAward& award : m_Awards.GetAwards())
            m_Awards.GetAward(award.m_Id)->m_Progress = 0;
        c.m_Raise();
        EXPECT_EQ(Progresses(m_Awards), c.m_Progress);
    }
}

// Counts are assigned, not added: after {5, 12} the counts {7, 3} give 7 and 3, so award 13 falls
// from 12 to 3. Then 250 and 400 are both cut to the target of 100, which completes the two
// awards.
TEST_F(AwardsTest, TheLevelCountsReplaceTheProgressUpToTheTarget)
{
    for (const auto& [gold, complete, goldProgress, completeProgress] :
         std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>>{{5, 12, 5, 12}, {7, 3, 7, 3}, {250, 400, 100, 100}})
    {
        m_Levels = {gold, complete};
        Hub().GetUiEvents().GameWindowClosing.Raise(nullptr);
        EXPECT_EQ(m_Awards.GetAward("award12")->m_Progress, goldProgress);
        EXPECT_EQ(m_Awards.GetAward("award13")->m_Progress, completeProgress);
    }
    // Complete now: a lower count changes nothing and nothing waits twice.
    m_Levels = {1, 1};
    // A count of 1 would lower an incomplete award, as the 3 did above, but a complete one keeps
    // its 100. The waiting list still has one entry for each, award12 first.
    Hub().GetUiEvents().GameWindowClosing.Raise(nullptr);
    EXPECT_EQ(m_Awards.GetAward("award13")->m_Progress, 100);
    ASSERT_EQ(m_Awards.GetWaiting().size(), 2u);
    EXPECT_EQ(m_Awards.GetWaiting()[0].m_Id, "award12");
    EXPECT_EQ(m_Awards.GetWaiting()[1].m_Id, "award13");
}

// Without the readers the type of a caged enemy cannot be told, so even a real ferret credits
// nothing, and neither does a null enemy. The roll still credits award 10, which needs no look at
// the reels.
TEST_F(AwardsTest, WithoutTheAwardsOwnObjectsTheirTriggersStandStill)
{
    RemoveAwardReaders();
    qe::CScene scene;
    CEnemy ferret(scene);
    ferret.m_EnemyType = CEnemy::TypeFerret;
    Hub().GetLevelEvents().EnemyCaged.Raise(&ferret);
    Hub().GetLevelEvents().EnemyCaged.Raise(nullptr);
    Hub().GetUiEvents().RouletteRolled.Raise(nullptr);
    EXPECT_EQ(Progresses(m_Awards), Only({{10, 1}}));
}

// The hub outlives the awards, so destroying them has to end their subscriptions; otherwise the
// raise would call into a destroyed object. The fixture's own awards stay subscribed and count the
// product exactly once.
TEST_F(AwardsTest, AnAwardLeftBehindWatchesNothing)
{
    auto other = std::make_unique<CAwards>(*m_Resource);
    other->Subscribe();
    other.reset();
    Hub().GetLevelEvents().ProductTaken.Raise(nullptr);
    EXPECT_EQ(m_Awards.GetAward("award1")->m_Progress, 1);
}

// One run of credits: the target as written in the XML, the amounts added in order, then the
// expected progress and length of the waiting list.
struct SProgressCase
{
    const char* m_Target;
    std::vector<int64_t> m_Amounts;
    int32_t m_Progress;
    size_t m_Waiting;
};

class AwardProgressTest : public testing::TestWithParam<SProgressCase>
{
};

TEST_P(AwardProgressTest, ProgressStopsAtTheTargetAndTheAwardWaitsOnce)
{
    const SProgressCase& c = GetParam();
    AwardSpecs specs;
    // Index 0 is award1, the award credited below.
    specs[0].m_Target = c.m_Target;
    const auto resource = ParseAwards(AwardsXml(specs));
    CAwards awards(*resource);
    for (const int64_t amount : c.m_Amounts)
        awards.AddProgress("award1", amount);
    EXPECT_EQ(awards.GetAward("award1")->m_Progress, c.m_Progress);
    EXPECT_EQ(awards.GetWaiting().size(), c.m_Waiting);
}

// In the case {5, 1, 9} with target 3, the 5 is cut to 3 and queues the award; 1 and 9 meet a
// complete award, so progress stays 3 with one entry waiting. {1, 1} stops at 2 and queues
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Amounts, AwardProgressTest,
    testing::Values(SProgressCase{"3", {5}, 3, 1}, SProgressCase{"3", {5, 1, 9}, 3, 1},
                    SProgressCase{"3", {1, 1}, 2, 0}, SProgressCase{"3", {1, 1, 1}, 3, 1},
                    // An empty target is 0: complete from the start, never waiting.
                    SProgressCase{"", {1, 5}, 0, 0},
                    // Large credits never wrap round.
                    SProgressCase{"2147483647", {999999, 999999}, 1999998, 0},
                    SProgressCase{"2147483647", {INT_MAX - 1, 999999, 999999}, INT_MAX, 1},
                    SProgressCase{"999999", {INT_MAX, INT_MAX}, 999999, 1}));

// The number comes from the two digits that end the image name, not from the element: award1 with
// "award_07" has number 7.
TEST(AwardsCatalogue, ElementsGiveTheirFieldsAndBadNumbersKeepTheDefaults)
{
    const auto resource = ParseAwards(
        "<awards><award1 text=\"7\" congratulation_text=\"8\" image=\"award_07\" widget=\"w\" value=\"12\" "
        "prize=\"3\"/><award2 image=\"award_15\"/><award3 image=\"7\" value=\"ten\" prize=\"\"/>"
        "<award4 image=\"award_x5\"/></awards>");
    // Has to exist before the awards are built, since the constructor parses the attributes and
    // reports the bad ones.
    vx::test::CLogCapture log;
    CAwards awards(*resource);
    ASSERT_EQ(awards.GetAwards().size(), 4u);
    const CAward& first = awards.GetAwards()[0];
    EXPECT_EQ(first.m_Id, "award1");
    EXPECT_EQ(first.m_Text, "7");
    EXPECT_EQ(first.m_CongratulationText, "8");
    EXPECT_EQ(first.m_Widget, "w");
    EXPECT_EQ(first.m_Number, 7);
    EXPECT_EQ(first.m_Target, 12);
    EXPECT_EQ(first.m_Prize, 3);
    EXPECT_EQ(awards.GetAwards()[1].m_Number, 15);
    EXPECT_EQ(awards.GetAwards()[1].m_Target, 1);
    EXPECT_EQ(awards.GetAwards()[1].m_Prize, 0);
    EXPECT_EQ(awards.GetAwards()[2].m_Number, 0) << "one character";
    EXPECT_EQ(awards.GetAwards()[2].m_Target, 1) << "not a number";
    EXPECT_EQ(awards.GetAwards()[2].m_Prize, 0);
    EXPECT_EQ(awards.GetAwards()[3].m_Number, 0) << "not two digits";
    // Only the "ten" of award3 is reported; the missing values of award2 and award4 cause no such
    // message.
    EXPECT_EQ(log.CountContaining("'value' is not a whole number"), 1u);
    // The lookup returns the element inside the list, not a copy, and goes by the image's number:
    // 15 finds award2.
    EXPECT_EQ(awards.GetAwardByNumber(15), &awards.GetAwards()[1]);
    EXPECT_EQ(awards.GetAwardByNumber(16), nullptr);
}

TEST(AwardsCatalogue, AResourceWithoutTheGroupGivesNoAwardsAndUnknownIdsChangeNothing)
{
    // The group is called "prizes" here, so the search for "awards" fails with one assertion and
    // leaves an empty list.
    const auto resource = ParseAwards("<prizes><award1/></prizes>");
    vx::test::CLogCapture log;
    CAwards awards(*resource);
    EXPECT_TRUE(awards.GetAwards().empty());
    EXPECT_EQ(log.CountAssertions("awards"), 1u);
    // With no awards at all nothing is asked for twice.
    awards.AddProgress("award1", 1);
    EXPECT_EQ(log.CountAssertions("award"), 0u);
    EXPECT_EQ(awards.FindCompleteUnshown(), nullptr);

    const auto shipped = ParseAwards(AwardsXml({}));
    CAwards some(*shipped);
    // The default resource ends at award15, so this id is unknown: one assertion, and neither
    // progress nor waiting list changes.
    some.AddProgress("award16", 1);
    EXPECT_EQ(log.CountAssertions("award"), 1u);
    EXPECT_TRUE(some.GetWaiting().empty());
    EXPECT_EQ(Progresses(some), Only({}));
}

// A default-constructed CAwards takes what the catalogue holds at that moment, so the same
// expression gives 15 awards inside the scope and none before or after it.
TEST(AwardsCatalogue, ProfilesTakeTheirAwardsFromTheCatalogueAndHaveNoneWithout)
{
    EXPECT_TRUE(CAwards().GetAwards().empty());
    {
        const CScopedAwardsCatalogue catalogue(AwardsXml({}));
        EXPECT_EQ(CAwards().GetAwards().size(), 15u);
    }
    EXPECT_TRUE(CAwards().GetAwards().empty());
}

// The container starts with three elements out of catalogue order, one of them with an id the
// catalogue lacks.
TEST(AwardsState, SavedValuesComeBackUnknownIdsAreDroppedAndLoadingQueuesNothing)
{
    const auto resource = ParseAwards(AwardsXml({}));
    gamestate::CSavableContainer<CAchievementItemState> saved(nullptr, vx::IdString("achievements"));
    for (const auto& [id, progress, collected, shown] :
         std::vector<std::tuple<const char*, int, bool, bool>>{{"award2", 100, true, true}, {"award99", 4, false, false},
                                                               {"award5", 7, false, false}})
    {
        CAchievementItemState& element = saved.Add();
        element.m_Id = vx::IdString(id);
        element.m_Progress = progress;
        element.m_TokensCollected = collected;
        element.m_IsShown = shown;
    }
    CAwards awards(*resource);
    // award2 comes back complete but does not enter the waiting list, so loading a profile does
    // not announce old awards again.
    awards.LoadState(saved);
    EXPECT_TRUE(awards.GetWaiting().empty());
    EXPECT_EQ(awards.GetAward("award2")->m_Progress, 100);
    EXPECT_TRUE(awards.GetAward("award2")->m_TokensCollected);
    EXPECT_TRUE(awards.GetAward("award2")->m_Shown);
    EXPECT_EQ(awards.GetAward("award5")->m_Progress, 7);
    EXPECT_EQ(awards.CountComplete(), 1);
    EXPECT_EQ(awards.FindCompleteUnshown(), nullptr) << "award2 was shown";

    // Saving replaces the three loaded elements by one for each of the 15 awards in catalogue
    // order. award99 is gone, award5 is at index 4 with its 7, and award2 at index 1 is still
    // shown.
    awards.SaveState(saved);
    ASSERT_EQ(saved.Size(), 15u);
    for (size_t i = 0; i < saved.Size(); ++i)
        EXPECT_EQ(saved.GetElements()[i]->m_Id.Get().Text(), "award" + std::to_string(i + 1));
    EXPECT_EQ(saved.GetElements()[4]->m_Progress.Get(), 7);
    EXPECT_TRUE(saved.GetElements()[1]->m_IsShown.Get());
}

} // namespace
} // namespace game::test
