/*
 * Checks how a hub event keeps and calls its subscribers, first on one event through a fixture,
 * then across the whole hub. The fixture's callbacks append a name and the raised value to one
 * list, so a single comparison proves who was called, in what order and with what. The middle
 * tests change the subscriptions, or destroy the event, from inside a running raise. The last
 * tests check that one call on the hub clears a key from all of its events, and that the
 * process-wide hub is a single object.
 */
#include "Core/GameEvents.h"
#include "Core/DelegateEvent.h"
#include "Core/LevelEvents.h"
#include "Core/MapEvents.h"
#include "Core/UiEvents.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using game::CDelegateEvent;
using game::CGameEvents;

// Subscribers of a hub event that write what they were called with into one list.
class GameEventDelegateTest : public testing::Test
{
protected:
    std::function<void(int)> Record(const std::string& name)
    {
        // The name is copied into the closure because the argument may be a temporary, while the
        // callback runs later. Record("first") called with 7 appends "first7".
        return [this, name](int value) { m_Calls.push_back(name + std::to_string(value)); };
    }

    CGameEvents m_Hub;
    // Bound to an event inside m_Hub, so it has to be declared after m_Hub: members are
    // initialised in declaration order. BalanceChanged stands for any event that carries one int.
    CDelegateEvent<int>& m_Event = m_Hub.GetLevelEvents().BalanceChanged;
    std::vector<std::string> m_Calls;
    // Only the addresses matter, as subscription keys. They are four separate objects, so the keys
    // differ although the values are all 0.
    const int m_A = 0, m_B = 0, m_C = 0, m_D = 0;
};

TEST_F(GameEventDelegateTest, AKeySubscribedTwiceKeepsItsFirstCallback)
{
    m_Event.Subscribe(&m_A, Record("first"));
    m_Event.Subscribe(&m_A, Record("second"));

    m_Event.Raise(7);

    // The second Subscribe finds the key present and changes nothing: it neither replaces the
    // callback nor adds an entry, so 7 is recorded once, under the first name.
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"first7"}));
    EXPECT_EQ(m_Event.GetCount(), 1u);
}

TEST_F(GameEventDelegateTest, RaisesInSubscriptionOrderAndAReturningKeyMovesToTheEnd)
{
    m_Event.Raise(0); // nothing subscribed: nothing happens
    m_Event.Subscribe(&m_A, Record("a"));
    m_Event.Subscribe(&m_B, Record("b"));
    m_Event.Subscribe(&m_C, Record("c"));
    m_Event.Unsubscribe(&m_D); // never subscribed: changes nothing
    m_Event.Raise(1);

    // Unsubscribing gives up the place in the order. The list goes from a, b, c to b, c and then
    // to b, c, a, which is the order the second raise records.
    m_Event.Unsubscribe(&m_A);
    m_Event.Subscribe(&m_A, Record("a"));
    m_Event.Raise(2);

    EXPECT_EQ(m_Calls, (std::vector<std::string>{"a1", "b1", "c1", "b2", "c2", "a2"}));
}

TEST_F(GameEventDelegateTest, NullKeysAreReportedAndStillHandled)
{
    vx::test::CLogCapture log;
    // A null key raises an assertion but is stored like any other key, so the raise of 3 reaches
    // it. Unsubscribing null asserts too and still removes the entry, so 4 is not recorded.
    m_Event.Subscribe(nullptr, Record("null"));
    m_Event.Raise(3);
    m_Event.Unsubscribe(nullptr);
    m_Event.Raise(4);

    EXPECT_EQ(m_Calls, (std::vector<std::string>{"null3"}));
    // The closing quote is part of the searched text. It keeps this count from also matching the
    // "_key != nullptr" message, which comes from the Unsubscribe call.
    EXPECT_EQ(log.CountContaining("Assertion failed \"_key\""), 1u);
    EXPECT_EQ(log.CountContaining("Assertion failed \"_key != nullptr\""), 1u);
}

// A raise calls the entries present when it starts: one removed before its turn is skipped, one added
// waits for the next raise, and a callback that removes itself runs to its end on a live closure.
TEST_F(GameEventDelegateTest, CallbacksChangeTheSubscriptionsWhileARaiseRuns)
{
    // In the first raise this removes c before its turn and adds d too late to be called. In the
    // second raise c is already gone and d already present, so both calls change nothing and d is
    // simply called.
    m_Event.Subscribe(&m_A,
                      [this](int value)
                      {
                          m_Calls.push_back("a" + std::to_string(value));
                          m_Event.Unsubscribe(&m_C);
                          m_Event.Subscribe(&m_D, Record("d"));
                      });
    // A probe for the closure's lifetime: the test holds one reference and the stored callback
    // another, so a count of 1 at the end means the entry was really destroyed.
    const auto closure = std::make_shared<std::string>("b");
    m_Event.Subscribe(&m_B,
                      [this, closure](int value)
                      {
                          // Removes the entry whose callback is running, through the hub instead
                          // of the event. The event has to keep the closure until the callback
                          // returns, or the next line would read a destroyed capture.
                          m_Hub.UnsubscribeAll(&m_B);
                          m_Calls.push_back(*closure + std::to_string(value)); // the closure is still alive
                      });
    m_Event.Subscribe(&m_C, Record("c"));

    m_Event.Raise(1);
    m_Event.Raise(2);

    EXPECT_EQ(m_Calls, (std::vector<std::string>{"a1", "b1", "a2", "d2"}));
    EXPECT_EQ(closure.use_count(), 1); // the removed entry was freed after its raise
}

// The inner raise removes c, which neither raise calls then.
TEST_F(GameEventDelegateTest, ANestedRaiseRunsToItsEndBeforeTheOuterOneGoesOn)
{
    m_Event.Subscribe(&m_A,
                      [this](int value)
                      {
                          m_Calls.push_back("a" + std::to_string(value));
                          // The condition ends the recursion: the inner raise calls this callback
                          // again with 2, which raises nothing further.
                          if (value == 1)
                              m_Event.Raise(2);
                      });
    m_Event.Subscribe(&m_B,
                      [this](int value)
                      {
                          m_Calls.push_back("b" + std::to_string(value));
                          // True only in the inner raise, which removes c just before its turn
                          // there. The full order is a1, then a2 and b2 from the inner raise, then
                          // b1 when the outer one resumes.
                          if (value == 2)
                              m_Event.Unsubscribe(&m_C);
                      });
    m_Event.Subscribe(&m_C, Record("c"));

    m_Event.Raise(1);

    EXPECT_EQ(m_Calls, (std::vector<std::string>{"a1", "a2", "b2", "b1"}));
}

// A widget's own event may go with the widget inside one of its callbacks.
TEST_F(GameEventDelegateTest, AnEventDestroyedByItsCallbackFinishesItsRaise)
{
    // Held by pointer so that a callback can destroy it. After that callback returns, Raise may no
    // longer touch the event's members, and b, next in the list, is not called.
    auto event = std::make_unique<CDelegateEvent<int>>();
    event->Subscribe(&m_A, [&event](int) { event.reset(); });
    event->Subscribe(&m_B, Record("b"));

    event->Raise(1);

    EXPECT_EQ(event, nullptr);
    EXPECT_TRUE(m_Calls.empty()); // its entries went with it
}

// A callback makes the list grow far while a raise walks it.
TEST_F(GameEventDelegateTest, SeventeenEntriesAreCalledOnceWhileTheListGrows)
{
    // Each element is both a counter and, by its address, a subscription key. The vector must not
    // be resized after this, or the keys and the captured references would be wrong.
    std::vector<int> calls(17 + 40);
    // Subscribed first, so the list grows from 18 to 58 entries at the very start of the walk. In
    // the second raise the 40 keys are already present and nothing is added.
    m_Event.Subscribe(&m_A,
                      [this, &calls](int)
                      {
                          for (size_t i = 17; i < calls.size(); ++i)
                              m_Event.Subscribe(&calls[i], [&calls, i](int) { ++calls[i]; });
                      });
    for (size_t i = 0; i < 17; ++i)
        m_Event.Subscribe(&calls[i], [&calls, i](int) { ++calls[i]; });

    // Calls of the first 17 entries, then of the 40 added.
    const auto expected = [](int first, int added)
    {
        std::vector<int> counts(17, first);
        counts.resize(17 + 40, added);
        return counts;
    };

    // The first raise calls the 17 and not the 40 added during it, giving counts of 1 and 0. The
    // second reaches all of them, giving 2 and 1.
    m_Event.Raise(1);
    EXPECT_EQ(calls, expected(1, 0));
    m_Event.Raise(1);
    EXPECT_EQ(calls, expected(2, 1));
}

// Subscribes the key to every event given, with a callback of the event's own arguments.
template <typename... Args> void SubscribeTo(const void* key, CDelegateEvent<Args...>& event)
{
    event.Subscribe(key, [](Args...) {});
}

template <typename... Events> void SubscribeToAll(const void* key, Events&... events)
{
    (SubscribeTo(key, events), ...);
}

template <typename... Events> size_t CountSubscribed(const void* key, const Events&... events)
{
    // The cast makes the fold add up size_t values, one for each event that holds the key. A fold
    // over + needs at least one event.
    return (size_t(events.IsSubscribed(key)) + ...);
}

// Every event of the four groups, in their places.
template <typename Visit> auto VisitAllEvents(CGameEvents& hub, const Visit& visit)
{
    game::CUiEvents& ui = hub.GetUiEvents();
    game::CLevelEvents& level = hub.GetLevelEvents();
    game::CMapEvents& map = hub.GetMapEvents();
    // The visitor gets the events as one argument pack and its result is passed on, so the same
    // list serves subscribing and counting. The list is written by hand: 16 events of the hub, 9
    // of the UI, 31 of the level and 3 of the map make 59. A new event has to be added here and to
    // the expected count.
    return visit(
        hub.Reserved0, hub.Reserved1, hub.ProfileLoaded, hub.ProfileSaved, hub.MoneyChanged,
        hub.TutorialStepUpdated, hub.TutorialHintShown, hub.TutorialHintHidden, hub.TutorialStepCompleted,
        hub.BonusAdded, hub.BonusApplied, hub.DialogueStarted, hub.DialogueFinished, hub.ShopItemUpgraded,
        hub.FullscreenChanged, hub.GameMenuRequested, ui.Reserved0, ui.Reserved1, ui.ShopUpgradePressed,
        ui.LevelBonusApplied, ui.GameWindowClosing, ui.RouletteRolled, ui.WindowOpened, ui.WindowClosed,
        ui.HouseUpgradePressed, level.LevelViewReported, level.BalanceChanged, level.EnemyAppeared,
        level.EnemyCaged, level.EnemyRemoved, level.HelperAdded, level.HouseUpgraded, level.HouseLanded,
        level.Reserved8, level.LevelStarted, level.PetsShipped, level.PetBought, level.PetAppeared,
        level.PetAppearedCommand, level.ProductAppeared, level.ProductRemoved, level.ProductTaken,
        level.WellEmpty, level.WellUpgraded, level.GrassGrown, level.GrassEnded, level.GrassEaten,
        level.Reserved22, level.Reserved23, level.CarOverloaded, level.ProductShipped, level.HelperShipped,
        level.DepotOverloaded, level.PlaneOverloaded, level.AwardObtained, level.AwardsWindowItem,
        map.Reserved0, map.LevelFinished, map.LevelChosen);
}

TEST(GameEventHubTest, UnsubscribeAllReachesAllFiftyNineEvents)
{
    CGameEvents hub;
    // The second key shows that only the given key is removed: clearing the events completely
    // would also bring its count from 59 to 0.
    const int leaving = 0, staying = 0;
    VisitAllEvents(hub, [&](auto&... events) { SubscribeToAll(&leaving, events...); });
    VisitAllEvents(hub, [&](auto&... events) { SubscribeToAll(&staying, events...); });

    hub.UnsubscribeAll(&leaving);

    EXPECT_EQ(VisitAllEvents(hub, [&](auto&... events) { return CountSubscribed(&leaving, events...); }), 0u);
    EXPECT_EQ(VisitAllEvents(hub, [&](auto&... events) { return CountSubscribed(&staying, events...); }),
              59u);
}

TEST(GameEventHubTest, TheProcessHasOneHub)
{
    CGameEvents& hub = CGameEvents::Instance();
    EXPECT_EQ(&hub, &CGameEvents::Instance());
    std::string seen;
    hub.GetUiEvents().ShopUpgradePressed.Subscribe(&seen, [&seen](const std::string& name) { seen = name; });
    hub.GetUiEvents().ShopUpgradePressed.Raise("animals");
    // The hub outlives this test while the callback refers to a local string, so the key must be
    // removed before the end. It also means that raising "house" leaves the string at "animals".
    hub.UnsubscribeAll(&seen);
    hub.GetUiEvents().ShopUpgradePressed.Raise("house");

    EXPECT_EQ(seen, "animals");
}

} // namespace
