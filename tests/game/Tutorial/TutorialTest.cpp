/*
 * Builds CTutorial objects from XML merged into the application settings and checks how their
 * steps count records, complete, become active, get saved and find their target point. The
 * settings must be in place before a tutorial is constructed, since its steps are read then.
 * Records come straight through FeedAll, or through the CGameEvents singleton once the tutorial
 * has subscribed. A step whose actions are fulfilled is marked complete only at the next record or
 * the next question for the active step, and the hub then announces it.
 */
#include "Core/Events/GameEvent.h"
#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "Core/MapEvents.h"
#include "Game/objects/Product.h"
#include "Shop/Currency.h"
#include "Tutorial/Tutorial.h"
#include "Tutorial/TutorialStep.h"
#include "profiles/states/TutorialState.h"

#include "support/LogCapture.h"
#include "support/ScopedApplicationInfo.h"

#include "qe/Scene.h"
#include "qe/objects/ImageObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

CGameEvent Command(const char* id)
{
    return CGameEvent(vx::IdString(id));
}

// Records which steps the hub hears of while it lives: fed, in order, and completed.
class CStepLog
{
public:
    CStepLog()
    {
        CGameEvents& hub = CGameEvents::Instance();
        hub.TutorialStepUpdated.Subscribe(this, [this](const CTutorialStep& s) { m_Fed.push_back(s.GetId().CStr()); });
        hub.TutorialStepCompleted.Subscribe(this,
                                            [this](const CTutorialStep& s) { m_Completed.push_back(s.GetId().CStr()); });
    }
    // The hub is a singleton and its handlers hold this pointer, so they must go before the log
    // does; otherwise the next record would write into a dead object.
    ~CStepLog() { CGameEvents::Instance().UnsubscribeAll(this); }
    CStepLog(const CStepLog&) = delete;
    CStepLog& operator=(const CStepLog&) = delete;

    std::vector<std::string> m_Fed;
    std::vector<std::string> m_Completed;
};

// A tutorial of the given group's text.
class TutorialTest : public testing::Test
{
protected:
    // m_Info is initialised before this body runs, and the fixture before the test body, so the
    // group is merged by the time a test constructs its CTutorial.
    explicit TutorialTest(const char* group) { m_Info.Merge(group); }

    vx::test::CScopedApplicationInfo m_Info{"<settings/>"};
};

// "a" completes on the command "go", "b" on a's completion; "c" never completes by itself.
constexpr const char* s_Chain = R"(<tutorial>
  <s id="a" window="w"><conditions/><complete_actions><custom_command id="go"/></complete_actions></s>
  <s id="b" window="w"><conditions/><complete_actions><step_complete id="a"/></complete_actions></s>
  <s id="c" window="w"><conditions/><complete_actions/></s>
</tutorial>)";

class TutorialChain : public TutorialTest
{
protected:
    TutorialChain() : TutorialTest(s_Chain) {}
};

TEST_F(TutorialChain, RecordsReachTheStepsInFileOrderAndNestedCompletionsFirst)
{
    CTutorial tutorial;
    ASSERT_EQ(tutorial.GetSteps().size(), 3u);
    tutorial.Subscribe();
    CStepLog log;

    tutorial.FeedAll(Command("go"));
    EXPECT_EQ(log.m_Fed, (std::vector<std::string>{"a", "b", "c"}));
    // The count of "a" is already full, but the step is found complete only when the next record
    // comes, so nothing is announced yet.
    EXPECT_TRUE(log.m_Completed.empty());

    // The next record finds "a" complete; its completion record completes "b", whose own completion record
    // comes next, and "b", complete by then, is skipped by the outer loop.
    log.m_Fed.clear();
    tutorial.FeedAll(Command("other"));
    EXPECT_EQ(log.m_Completed, (std::vector<std::string>{"a", "b"}));
    // Three records reach "c": the completion of "a", the completion of "b" and the command
    // itself. "b" takes only the first of them, which is the one its action waits for.
    EXPECT_EQ(log.m_Fed, (std::vector<std::string>{"b", "c", "c", "c"}));

    log.m_Fed.clear();
    tutorial.FeedAll(Command("other"));
    EXPECT_EQ(log.m_Fed, (std::vector<std::string>{"c"}));
    EXPECT_EQ(log.m_Completed.size(), 2u);
}

// The tutorial is not subscribed here, so the completion of "a" does not come back to it as a
// record; "b", which would complete on that record, stays the active step.
TEST_F(TutorialChain, TheActiveStepIsTheFirstOfItsWindowWithItsConditionsMetAndNotComplete)
{
    CTutorial tutorial;
    CStepLog log;
    EXPECT_EQ(tutorial.GetActiveStep(vx::IdString("x")), nullptr);
    EXPECT_EQ(tutorial.GetActiveStep(vx::IdString("w")), tutorial.FindStep(vx::IdString("a")));
    tutorial.FeedAll(Command("go"));
    // Asking completes "a" and answers the next step; the hub hears of it once.
    EXPECT_EQ(tutorial.GetActiveStep(vx::IdString("w")), tutorial.FindStep(vx::IdString("b")));
    EXPECT_EQ(tutorial.GetActiveStep(vx::IdString("w")), tutorial.FindStep(vx::IdString("b")));
    EXPECT_EQ(log.m_Completed, (std::vector<std::string>{"a"}));
    // A step finished by its hint's button tells nobody.
    tutorial.FindStep(vx::IdString("b"))->SetComplete();
    EXPECT_EQ(tutorial.GetActiveStep(vx::IdString("w")), tutorial.FindStep(vx::IdString("c")));
    EXPECT_EQ(log.m_Completed.size(), 1u);
}

TEST(TutorialWithoutGroup, HasNoStepsAndIgnoresEveryEvent)
{
    vx::test::CScopedApplicationInfo info("<settings/>");
    CTutorial tutorial;
    tutorial.Subscribe();
    CGameEvents::Instance().GetMapEvents().LevelChosen.Raise(1);
    CGameEvents::Instance().GetMapEvents().LevelFinished.Raise(1);
    EXPECT_TRUE(tutorial.GetSteps().empty());
    EXPECT_EQ(tutorial.GetActiveStep(vx::IdString("bigmap_window")), nullptr);
}

// Each condition counts a command of its own name.
constexpr const char* s_Resets = R"(<tutorial>
  <s id="r" window="w">
    <conditions>
      <custom_command id="again" reset="level" required_quantity="2"/>
      <custom_command id="kept" reset="level" persistent="true"/>
      <custom_command id="open" reset="level" persistent="true" required_quantity="3"/>
      <custom_command id="plain"/>
    </conditions>
    <complete_actions><custom_command id="done" reset="level" required_quantity="2"/></complete_actions>
  </s>
</tutorial>)";

class TutorialResets : public TutorialTest
{
protected:
    TutorialResets() : TutorialTest(s_Resets) {}
};

// Each command is fed once. "again" stands at 1 of 2 and falls to 0; "kept" is persistent and
// satisfied at 1 of 1, so it stays; "open" is persistent too, but at 1 of 3 it falls to 0; "plain"
// has no reset and keeps its 1.
TEST_F(TutorialResets, ChoosingALevelResetsItsTriggersButSatisfiedPersistentOnes)
{
    CTutorial tutorial;
    tutorial.Subscribe();
    // One "done" of the two needed leaves the step incomplete and gives its action a count of 1
    // for the reset to clear.
    for (const char* id : {"again", "kept", "open", "plain", "done"})
        tutorial.FeedAll(Command(id));
    CGameEvents::Instance().GetMapEvents().LevelChosen.Raise(4);

    const CTutorialStep& step = *tutorial.FindStep(vx::IdString("r"));
    std::vector<int> counts;
    for (const auto& condition : step.GetConditions())
        counts.push_back(condition->GetCount());
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(step.GetActions()[0]->GetCount(), 0);
}

TEST_F(TutorialResets, ASavedStateRestoresPersistentCountsAndRefusesWhatDoesNotFit)
{
    CTutorialState saved(nullptr, vx::IdString("tutorial"));
    {
        CTutorial tutorial;
        for (const char* id : {"again", "kept", "open", "plain"})
            tutorial.FeedAll(Command(id));
        tutorial.FindStep(vx::IdString("r"))->SetComplete();
        tutorial.SaveState(saved);
    }
    EXPECT_EQ(saved.m_Magic.Get(), 20140519);
    ASSERT_EQ(saved.m_Steps.Size(), 1u);

    {
        CTutorial tutorial;
        EXPECT_TRUE(tutorial.LoadState(saved));
        CTutorialStep& step = *tutorial.FindStep(vx::IdString("r"));
        EXPECT_TRUE(step.IsComplete());
        std::vector<int> counts;
        for (const auto& condition : step.GetConditions())
            counts.push_back(condition->GetCount());
        // Saving goes by the persistent mark alone: "open" comes back with its 1 although that is
        // short of the 3 required, while "again" and "plain" start from 0.
        EXPECT_EQ(counts, (std::vector<int>{0, 1, 1, 0}));
    }

    struct SCase
    {
        const char* m_Name;
        int m_Magic;
        bool m_Complete;
        size_t m_ExtraSteps;      // states appended after the saved ones
        size_t m_ExtraConditions; // condition states appended to the saved step
        const char* m_Assertion;
        bool m_Result;
        bool m_TutorialComplete; // afterwards
    };
    // The complete flag is taken after the magic check but before the step count is compared: the
    // first case leaves the tutorial incomplete, the second is refused with the flag already set.
    // In the last two the saved step has 4 + 7 = 11 and 4 + 1 = 5 conditions against the 4 of the
    // settings; only its trigger counts are dropped, and the load still answers true.
    const SCase cases[] = {
        {"another kind", 20150119, true, 0, 0, "magic == CSavesManager::Magics::Tutorial", false, false},
        {"a step more, complete", 20140519, true, 1, 0, "size == m_Steps.size()", false, true},
        {"eleven conditions", 20140519, false, 0, 7, "conditions <= m_MaxConditions", true, false},
        {"five conditions", 20140519, false, 0, 1, "conditions == m_Conditions.size()", true, false},
    };
    for (const SCase& c : cases)
    {
        CTutorialState state(nullptr, vx::IdString("tutorial"));
        {
            CTutorial source;
            // Both commands feed persistent triggers, so the saved state holds counts of 1 that
            // would show up below if it were accepted.
            for (const char* id : {"kept", "open"})
                source.FeedAll(Command(id));
            source.SaveState(state);
        }
        state.m_Magic = c.m_Magic;
        state.m_Complete = c.m_Complete;
        for (size_t i = 0; i < c.m_ExtraSteps; ++i)
            state.m_Steps.Add();
        for (size_t i = 0; i < c.m_ExtraConditions; ++i)
            state.m_Steps.GetElements()[0]->m_Conditions.Add();

        vx::test::CLogCapture log;
        CTutorial tutorial;
        EXPECT_EQ(tutorial.LoadState(state), c.m_Result) << c.m_Name;
        EXPECT_EQ(log.CountAssertions(c.m_Assertion), 1u) << c.m_Name;
        EXPECT_EQ(tutorial.IsComplete(), c.m_TutorialComplete) << c.m_Name;
        // Nothing of the refused trigger states came back.
        const CTutorialStep& step = *tutorial.FindStep(vx::IdString("r"));
        EXPECT_EQ(step.GetConditions()[1]->GetCount(), 0) << c.m_Name;
    }
}

TEST(TutorialStepLoad, ReadsItsAttributesAndReportsMissingLists)
{
    vx::test::CScopedApplicationInfo info("<settings/>");
    info.Merge(R"(<tutorial>
      <s id="full" window="w" giver="g" title="12500" text_id="12501" pos="12.5" anchor="0.25 0.75" angle=""
         gui="true" darken="true" catch_click="yes" mode="no_arrow"><conditions/><complete_actions/></s>
      <s id="bare"/>
      <s id="half" mode="other"><conditions><window_opened id="w"/></conditions></s>
    </tutorial>)");
    vx::test::CLogCapture log;
    CTutorial tutorial;
    ASSERT_EQ(tutorial.GetSteps().size(), 3u);
    const CTutorialStep& full = *tutorial.GetSteps()[0];
    EXPECT_EQ(full.GetWindow(), vx::IdString("w"));
    EXPECT_EQ(full.GetGiver(), vx::IdString("g"));
    EXPECT_EQ(full.GetTitle(), u"12500");
    EXPECT_EQ(full.GetText(), u"12501");
    EXPECT_EQ(full.GetPos(), (vx::core::CVector2{12.5f, 0.0f}));
    EXPECT_EQ(full.GetAnchor(), (vx::core::CVector2{0.25f, 0.75f}));
    EXPECT_TRUE(full.IsAngleGiven());
    EXPECT_EQ(full.GetAngle(), 0.0f);
    EXPECT_TRUE(full.IsGui());
    EXPECT_TRUE(full.IsDarken());
    // Only "true" is seen to switch a flag on here; "yes" leaves it off.
    EXPECT_FALSE(full.CatchesClick());
    EXPECT_TRUE(full.HasNoArrow());

    const CTutorialStep& half = *tutorial.GetSteps()[2];
    EXPECT_EQ(half.GetAnchor(), (vx::core::CVector2{0.5f, 0.5f}));
    EXPECT_FALSE(half.IsAngleGiven());
    EXPECT_FALSE(half.HasNoArrow());
    EXPECT_EQ(half.GetConditions().size(), 1u);
    EXPECT_EQ(log.CountAssertions("(_conditions) && \"\""), 1u);
    // "bare" and "half" both have no complete_actions, yet this assertion is expected once, just
    // like the one for the conditions, which only "bare" lacks.
    EXPECT_EQ(log.CountAssertions("(actions) && \"\""), 1u);
}

// The product trigger also gives the step its target: while the egg is there the step points at
// the egg's position, and otherwise at its own pos of 1 2.
TEST(TutorialHub, AProductIsTrackedFromItsArrivalUntilItLeavesOrIsGone)
{
    vx::test::CScopedApplicationInfo info("<settings/>");
    info.Merge(R"(<tutorial><s id="p" window="w" pos="1 2">
      <conditions><product_appear type="egg"/></conditions><complete_actions/></s></tutorial>)");
    CTutorial tutorial;
    tutorial.Subscribe();
    const CTutorialStep& step = *tutorial.FindStep(vx::IdString("p"));
    CLevelEvents& level = CGameEvents::Instance().GetLevelEvents();
    qe::CScene scene;
    auto egg = std::make_unique<CProduct>(scene);
    egg->m_Name = vx::IdString("egg");
    egg->AddChild(std::make_unique<qe::CImageObject>(scene)); // a group is where its first child is
    egg->SetPosition(50.0f, 60.0f);

    level.ProductAppeared.Raise(egg.get());
    EXPECT_TRUE(step.AreConditionsMet());
    EXPECT_EQ(step.GetTargetPoint(), (vx::core::CVector2{50.0f, 60.0f}));
    // Its removal names the same product through a target of its own.
    level.ProductRemoved.Raise(egg.get());
    EXPECT_FALSE(step.AreConditionsMet());
    EXPECT_EQ(step.GetTargetPoint(), (vx::core::CVector2{1.0f, 2.0f}));

    level.ProductAppeared.Raise(egg.get());
    // Deletes the egg without raising ProductRemoved; the step must notice that the product is
    // gone and fall back to its pos instead of reading a dead object.
    egg.reset();
    EXPECT_EQ(step.GetTargetPoint(), (vx::core::CVector2{1.0f, 2.0f}));

    vx::test::CLogCapture log;
    level.ProductAppeared.Raise(nullptr);
    EXPECT_GE(log.CountAssertions("_product"), 1u);
    // The 1 comes from the egg's second appearance: deleting the egg did not lower the count, and
    // the null product did not raise it.
    EXPECT_EQ(step.GetConditions()[0]->GetCount(), 1);
}

// Every change of the purse sets the money triggers to its tokens, whatever came before; a trigger for
// another kind of money never counts.
TEST(TutorialHub, ThePurseSetsTheTokenCountOfMoneyTriggers)
{
    vx::test::CScopedApplicationInfo info("<settings/>");
    info.Merge(R"(<tutorial>
      <s id="tokens" window="w"><conditions><money_changed type="token" required_quantity="5"/></conditions>
        <complete_actions/></s>
      <s id="stars" window="w"><conditions><money_changed type="star"/></conditions><complete_actions/></s>
    </tutorial>)");
    CTutorial tutorial;
    tutorial.Subscribe();
    const CTutorialStep& tokens = *tutorial.FindStep(vx::IdString("tokens"));
    const CTutorialStep& stars = *tutorial.FindStep(vx::IdString("stars"));
    // Adding 3 tokens gives a count of 3 below, so the purse starts without tokens and the 100 is
    // not counted as such.
    CCurrency purse(100, 0);
    struct SCase
    {
        int32_t m_Added;
        int m_Count;
        bool m_Met;
    };
    // The running total is 0 + 3 = 3, 3 + 4 = 7, 7 - 6 = 1 and 1 + 0 = 1. With 5 required only the
    // 7 meets the condition, and spending takes that away again.
    const SCase cases[] = {{3, 3, false}, {4, 7, true}, {-6, 1, false}, {0, 1, false}};
    for (const SCase& c : cases)
    {
        purse.AddTokens(c.m_Added);
        EXPECT_EQ(tokens.GetConditions()[0]->GetCount(), c.m_Count) << c.m_Added;
        EXPECT_EQ(tokens.AreConditionsMet(), c.m_Met) << c.m_Added;
        EXPECT_EQ(stars.GetConditions()[0]->GetCount(), 0) << c.m_Added;
    }
}

} // namespace
} // namespace game::test
