/*
 * Checks how triggers read from XML count the occurrences fed to them, and how their progress is
 * saved and restored. One class plays both parts: a CGameEvent built from an element is a trigger,
 * and one built from a type or a command id is an occurrence. Process matches type and parameters,
 * then changes the trigger's count, its tracked objects or its inner events, and IsSatisfied
 * reports whether the goal is met. Saved progress goes through CGameEventState, whose nested
 * states follow the order of the inner events.
 */
#include "Core/Events/GameEvent.h"
#include "Core/Events/GameEventState.h"

#include "support/LogCapture.h"

#include "qe/Scene.h"
#include "qe/objects/GroupObject.h"
#include "vx/core/Settings.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using game::CGameEvent;
using game::CGameEventTarget;

// A trigger read from one element.
CGameEvent Trigger(const std::string& xml)
{
    vx::core::CSettings settings;
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + xml;
    EXPECT_TRUE(settings.LoadXmlText(text.data(), text.size(), vx::CPathString(u"trigger"))) << xml;
    // If the text gave no element, the empty group is used, so a bad XML shows as a failed
    // expectation instead of a null dereference.
    return CGameEvent(settings.FirstChild() ? *settings.FirstChild() : vx::core::g_EmptySettingsGroup);
}

// Stands for a level object: only its identity counts.
const qe::CSceneObject& Product(int number)
{
    // The products refer to the scene. It is made first, so it is destroyed after them.
    static qe::CScene s_Scene;
    static const std::array<qe::CGroupObject, 8> s_Products{
        qe::CGroupObject(s_Scene), qe::CGroupObject(s_Scene), qe::CGroupObject(s_Scene), qe::CGroupObject(s_Scene),
        qe::CGroupObject(s_Scene), qe::CGroupObject(s_Scene), qe::CGroupObject(s_Scene), qe::CGroupObject(s_Scene)};
    // The number must be from 0 to 7, as the index is not checked. The same number gives the same
    // object on every call, which lets a later removal name the product that was added.
    return s_Products[size_t(number)];
}

// An occurrence as a hub subscriber builds it.
struct SOccurrence
{
    // The other fields have defaults, so a case can give just a type, or stop after the last field
    // it needs.
    CGameEvent::EventType m_Type;
    std::vector<std::pair<const char*, const char*>> m_Params = {};
    std::vector<int> m_Added = {};   // products that came into play
    std::vector<int> m_Removed = {}; // products that left it
    int m_Count = 0;
    std::string m_Reset = {};

    CGameEvent Build() const
    {
        CGameEvent occurrence(m_Type);
        for (const auto& [name, value] : m_Params)
            occurrence.SetParam(vx::IdString(name), vx::IdString(value));
        // Every call makes new targets, even for a product used before. A removal can therefore
        // match an earlier addition just by the object it denotes, not by the pointer to the
        // target.
        for (const int product : m_Added)
            occurrence.AddObject(std::make_shared<CGameEventTarget>(Product(product)));
        for (const int product : m_Removed)
            occurrence.AddRemovedObject(std::make_shared<CGameEventTarget>(Product(product)));
        occurrence.SetCount(m_Count);
        occurrence.SetResetTag(m_Reset);
        return occurrence;
    }
};

TEST(GameTriggerTest, OccurrencesAdvanceTheTriggersTheyMatch)
{
    using E = CGameEvent;
    struct SCase
    {
        // A case feeds its occurrences in order to one trigger. Its results hold what Process
        // returned for them, one by one, while the count and the satisfied flag are those after
        // the last.
        const char* m_Name;
        std::string m_Xml;
        std::vector<SOccurrence> m_Occurrences;
        std::vector<bool> m_Results;
        int m_Count;
        bool m_Satisfied;
    };
    // The two differ in their type parameter alone, so they show whether a parameter is compared
    // at all. An occurrence without the parameter does not match a trigger that asks for type 3.
    const SOccurrence taken3{E::EventTypeProductTaken, {{"type", "3"}}};
    const SOccurrence taken4{E::EventTypeProductTaken, {{"type", "4"}}};
    // Its type is not that of the triggers it is fed to: the reset works by the tag "level". A
    // restart returns true and sets the count to 0, unless the trigger is persistent and already
    // met.
    const SOccurrence levelReset{E::EventTypeChooseLevel, {{"id", "4"}}, {}, {}, 0, "level"};
    // With the action "set", the count of 250 replaces the trigger's count instead of adding to
    // it. The second one changes nothing, so Process returns false and the count stays 250 rather
    // than 500.
    const SOccurrence setTo250{E::EventTypeBalanceChanged, {{"quantity_action", "set"}}, {}, {}, 250};
    // The result is not simply "something changed". With the trigger flag, a 4 after a 3 drops the
    // count from 1 to 0 and still returns false, and one match is enough even when four are
    // required. A combination returns false while its parts advance: grass, then one pet of two,
    // leave it at 0, and the second pet brings it to 1. A persistent trigger requiring 0 is met
    // before it starts, so it never counts.
    const SCase cases[] = {
        {"five products of type 3",
         "<product_taken type=\"3\" required_quantity=\"5\"/>",
         {taken3, taken4, taken3, {E::EventTypeProductTaken}},
         {true, false, true, false},
         2,
         false},
        {"a quantity of 0 is met from the start",
         "<pet_bought required_quantity=\"0\"/>",
         {{E::EventTypePetBought}},
         {true},
         1,
         true},
        {"a persistent quantity of 0 never counts",
         "<pet_bought required_quantity=\"0\" persistent=\"true\"/>",
         {{E::EventTypePetBought}},
         {false},
         0,
         true},
        {"a met persistent trigger ignores its reset",
         "<level_started persistent=\"true\" reset=\"level\"/>",
         {{E::EventTypeLevelStarted}, levelReset},
         {true, false},
         1,
         true},
        {"a reset of any type restarts the trigger",
         "<level_started reset=\"level\"/>",
         {{E::EventTypeLevelStarted}, levelReset},
         {true, true},
         0,
         false},
        {"an empty combination counts everything",
         "<combination/>",
         {{E::EventTypeGrassGrown}, {E::EventTypePetBought}},
         {true, true},
         2,
         true},
        {"a combination counts once all its parts are met",
         "<combination><grass_grown/><pet_bought required_quantity=\"2\"/></combination>",
         {{E::EventTypeGrassGrown}, {E::EventTypePetBought}, {E::EventTypePetBought}},
         {false, false, true},
         1,
         true},
        {"a trigger flag keeps the last occurrence: 3 then 4",
         "<product_taken trigger=\"true\" type=\"3\"/>",
         {taken3, taken4},
         {true, false},
         0,
         false},
        {"a trigger flag keeps the last occurrence: 4 then 3",
         "<product_taken trigger=\"true\" type=\"3\" required_quantity=\"4\"/>",
         {taken4, taken3},
         {false, true},
         1,
         true},
        {"objects are counted while in play",
         "<product_appear required_quantity=\"2\"/>",
         {{E::EventTypeProductAppear, {}, {1}},
          {E::EventTypeProductAppear, {}, {2}},
          {E::EventTypeProductAppear, {}, {}, {1}}},
         {true, true, true},
         1,
         false},
        {"the same product added twice counts twice",
         "<product_appear required_quantity=\"2\"/>",
         {{E::EventTypeProductAppear, {}, {1}}, {E::EventTypeProductAppear, {}, {1}}},
         {true, true},
         2,
         true},
        {"a set takes the occurrence's count",
         "<balance_changed required_quantity=\"200\"/>",
         {setTo250, setTo250},
         {true, false},
         250,
         true},
        {"a parameter must match; an absent one is empty",
         "<window_opened id=\"shop\" from=\"\"/>",
         {{E::EventTypeWindowOpened, {{"id", "shop"}}},
          {E::EventTypeWindowOpened, {{"id", "map"}}},
          {E::EventTypeWindowOpened, {{"id", "shop"}, {"from", "map"}}},
          {E::EventTypeWindowOpened}},
         {true, false, false, false},
         1,
         true},
        {"another type does not count", "<pet_bought/>", {{E::EventTypeGrassGrown}}, {false}, 0, false},
    };
    for (const SCase& c : cases)
    {
        // Cases share no state, since each gets a trigger of its own.
        CGameEvent trigger = Trigger(c.m_Xml);
        std::vector<bool> results;
        for (const SOccurrence& occurrence : c.m_Occurrences)
            results.push_back(trigger.Process(occurrence.Build()));
        EXPECT_EQ(results, c.m_Results) << c.m_Name;
        EXPECT_EQ(trigger.GetCount(), c.m_Count) << c.m_Name;
        EXPECT_EQ(trigger.IsSatisfied(), c.m_Satisfied) << c.m_Name;
    }
}

TEST(GameTriggerTest, ANullTargetIsRefusedWithAnAssertionAndNeverHeld)
{
    vx::test::CLogCapture log;
    CGameEvent trigger = Trigger("<product_taken type=\"3\" required_quantity=\"5\"/>");
    CGameEvent added(CGameEvent::EventTypeProductTaken);
    added.SetParam(vx::IdString("type"), vx::IdString("3"));
    // The null is left out with an assertion, while the valid target beside it still counts: the
    // trigger ends up with one object.
    added.AddObject(nullptr);
    added.AddObject(std::make_shared<CGameEventTarget>(Product(1)));
    EXPECT_TRUE(trigger.Process(added));
    EXPECT_EQ(trigger.GetObjects().size(), 1u);
    CGameEvent removed(CGameEvent::EventTypeProductTaken);
    removed.SetParam(vx::IdString("type"), vx::IdString("3"));
    removed.AddRemovedObject(nullptr);
    // A different target for the same product as above, which is enough to take it out again and
    // bring the count back to 0.
    removed.AddRemovedObject(std::make_shared<CGameEventTarget>(Product(1)));
    EXPECT_TRUE(trigger.Process(removed));
    // One assertion for the null that was added and one for the null that was removed.
    EXPECT_EQ(log.CountAssertions("target"), 2u);
    EXPECT_TRUE(trigger.GetObjects().empty());
    EXPECT_EQ(trigger.GetCount(), 0);
}

TEST(GameTriggerTest, ACustomCommandMatchesItsId)
{
    CGameEvent trigger = Trigger("<custom_command id=\"on_empty_well\"/>");
    // Both occurrences are custom commands, so their ids alone decide.
    EXPECT_FALSE(trigger.Process(CGameEvent(vx::IdString("on_grass_ended"))));
    EXPECT_TRUE(trigger.Process(CGameEvent(vx::IdString("on_empty_well"))));
}

TEST(GameTriggerTest, AnOccurrenceCarriesItsOffsetToTheTrigger)
{
    CGameEvent trigger = Trigger("<tutorial_click/>");
    CGameEvent click(CGameEvent::EventTypeTutorialClick);
    click.SetOffset({12, -4});
    trigger.Process(click);
    // The trigger takes the offset over from the occurrence it has counted, so the point can be
    // read from the trigger afterwards.
    EXPECT_EQ(trigger.GetOffset(), (vx::core::CVector2{12, -4}));
}

TEST(GameTriggerTest, AnUnknownElementIsReportedAndNeverMatches)
{
    vx::test::CLogCapture log;
    CGameEvent trigger = Trigger("<flying_pig required_quantity=\"1\"/>");

    EXPECT_EQ(trigger.GetType(), CGameEvent::EventTypeNotSet);
    // Both sides have the type EventTypeNotSet here, so equal types are not enough: a trigger
    // without a type matches nothing.
    EXPECT_FALSE(trigger.Process(CGameEvent(CGameEvent::EventTypeNotSet)));
    EXPECT_EQ(trigger.GetCount(), 0);
    EXPECT_EQ(log.CountContaining("Assertion failed \"m_Type != EventTypeNotSet: \"flying_pig\"\""), 1u);
}

TEST(GameTriggerTest, ARequiredQuantityThatIsNoNumberKeepsOne)
{
    vx::test::CLogCapture log;
    const CGameEvent trigger = Trigger("<grass_eaten required_quantity=\"x\"/>");

    // The unreadable value is logged and the default of 1 stays, so the trigger can still be met
    // by a single occurrence.
    EXPECT_EQ(trigger.GetRequiredQuantity(), 1);
    EXPECT_EQ(log.CountContaining("\"required_quantity\" value \"x\" is not a number"), 1u);
}

// The parts differ on purpose: the first is persistent and met by one occurrence, the second is
// not persistent and needs three.
const char* const s_Combination =
    "<combination persistent=\"true\"><grass_grown persistent=\"true\"/><pet_bought required_quantity=\"3\"/>"
    "</combination>";

TEST(GameTriggerTest, SavedProgressComesBackForPersistentTriggersOnly)
{
    CGameEvent saved = Trigger(s_Combination);
    // Leaves the first part at 1 of 1 and the second at 1 of 3, so the combination itself stays at
    // 0.
    for (const CGameEvent::EventType type : {CGameEvent::EventTypeGrassGrown, CGameEvent::EventTypePetBought})
        saved.Process(CGameEvent(type));
    game::CGameEventState state;
    saved.SaveState(state);
    Json::Value json;
    state.Save(json);

    game::CGameEventState loaded;
    ASSERT_TRUE(loaded.Load(json));
    // Restoring needs a trigger built from the same XML, because the state holds progress but not
    // the conditions.
    CGameEvent restored = Trigger(s_Combination);
    ASSERT_TRUE(restored.RestoreState(loaded));

    // The part that is not persistent has a state too, which keeps the states in step with the
    // inner events.
    EXPECT_EQ(loaded.m_Events.Size(), 2u);
    EXPECT_EQ(restored.GetCount(), 0); // the combination was not met
    EXPECT_EQ(restored.GetInnerEvents()[0]->GetCount(), 1);
    EXPECT_EQ(restored.GetInnerEvents()[1]->GetCount(), 0); // not persistent: starts again
    // There was progress to lose: the saved trigger had counted one pet, and the restored one
    // starts at 0.
    EXPECT_EQ(saved.GetInnerEvents()[1]->GetCount(), 1);
}

TEST(GameTriggerTest, AStateOfAnotherSizeRestoresOnlyTheCount)
{
    CGameEvent trigger = Trigger(s_Combination);
    trigger.Process(CGameEvent(CGameEvent::EventTypeGrassGrown));
    game::CGameEventState state;
    state.m_RealQuantity = 4;
    // One inner state for a combination of two parts. The 9 is there to show up if it were applied
    // anyway.
    state.m_Events.Add().m_RealQuantity = 9;
    vx::test::CLogCapture log;

    EXPECT_FALSE(trigger.RestoreState(state));

    // The trigger's own count is taken even though the restore fails, while the inner events keep
    // what they had: 1, not 9. A caller that gets false therefore has a partly changed trigger.
    EXPECT_EQ(trigger.GetCount(), 4);
    EXPECT_EQ(trigger.GetInnerEvents()[0]->GetCount(), 1);
    EXPECT_EQ(log.CountContaining("Assertion failed \"size == m_InnerEvents.size()\""), 1u);
}

TEST(GameTriggerTest, AMismatchDeeperDownFailsTheWholeRestore)
{
    CGameEvent trigger = Trigger("<combination><combination><grass_grown/></combination></combination>");
    game::CGameEventState state;
    // At the outer level the sizes agree, one state for one part. The mismatch is a level below, 0
    // states for 1 part, and its failure has to be passed up for the outer call to return false.
    state.m_Events.Add(); // the inner combination's state, without the state of its one part
    vx::test::CLogCapture log;

    EXPECT_FALSE(trigger.RestoreState(state));
    EXPECT_EQ(log.CountContaining("Assertion failed \"size == m_InnerEvents.size()\""), 1u);
}

} // namespace
