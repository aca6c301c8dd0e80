/*
 * Checks which scene objects a hint points at and which action blocks count as available. Each
 * test builds a small level from XML strings, starts its script and then reads the hint lists of
 * the current scene script. One test sends points and held items through QueryPoint and reads the
 * answer back from GetLastQuery; the other blocks, clicks and completes action blocks and watches
 * the list of actions grow and shrink.
 */
#include "LevelScriptFixture.h"

#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/HintLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace qe;
using namespace qe::scripts;
using qe::test::BlockXml;
using qe::test::Inputs;
using HintKind = CHintLists::HintKind;

// A square area of side 20 centred at (x, 50).
std::string Square(const std::string& id, int x)
{
    // For x = 50 the corners are (40, 40), (60, 40), (60, 60) and (40, 60), so squares 100 apart
    // do not touch.
    std::string points;
    for (const auto& [px, py] : {std::pair{x - 10, 40}, {x + 10, 40}, {x + 10, 60}, {x - 10, 60}})
        points += "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>";
    return "<area id=\"" + id + "\">" + points + "</area>";
}

std::string Action(const std::string& id, const std::string& object, const std::string& item)
{
    // One text serves as guid and id, so a test can name a block the same way in conditions and in
    // lookups.
    return BlockXml("action_block",
                    "guid=\"" + id + "\" id=\"" + id + "\" object=\"" + object + "\" active_object=\"" +
                        item + "\"",
                    "<correct_commands><sleep time=\"100\"/></correct_commands>");
}

class HintLists : public qe::test::CLevelScriptFixture
{
protected:
    CHintLists& Hints() { return SceneScript().GetHints(); }
    CSceneObject* Object(const char* id)
    {
        return m_Level->GetScene(vx::IdString("S"))->FindObject(vx::IdString(id));
    }
};

TEST_F(HintLists, QueryPointPrefersTheActionBlockThatNeedsTheHeldItem)
{
    // Three overlapping objects under (50, 50); "door" alone under (150, 50), a door to a child scene.
    ASSERT_TRUE(BuildLevel(
        {{"S", DefaultSceneAttributes,
          Square("needs_key", 50) + Square("needs_coin", 50) + Square("needs_none", 50) + Square("door", 150),
          Action("k", "needs_key", "key") + Action("c", "needs_coin", "coin") +
              Action("n", "needs_none", "") +
              BlockXml("scene_block", "guid=\"D\" id=\"d\" object=\"door\" scene=\"Loft\"")},
         {"Loft", "guid=\"S2\" flags=\"2\"", "", ""}}));
    Script().Start();
    // Ordered by the item needed, then by address.
    ASSERT_EQ(Hints().GetActions().size(), 3u);
    // The blocks were declared as k, c, n; the list sorts them by item: "" before "coin" before
    // "key".
    EXPECT_EQ(Hints().GetActions()[0]->GetId(), "n");
    EXPECT_EQ(Hints().GetActions()[1]->GetId(), "c");
    EXPECT_EQ(Hints().GetActions()[2]->GetId(), "k");
    struct SCase
    {
        float x;
        const char* item;
        const char* object;
        HintKind kind;
    };
    // No block needs "stick", so that query falls back to a block that needs some other item. The
    // door's square spans x from 140 to 160, which leaves 250 over nothing.
    const SCase cases[] = {
        {50, "coin", "needs_coin", HintKind::HeldItem}, {50, "key", "needs_key", HintKind::HeldItem},
        {50, "", "needs_none", HintKind::NoItem},       {50, "stick", "needs_key", HintKind::OtherItem},
        {150, "", "door", HintKind::ChildSceneDoor},    {250, "", nullptr, HintKind::None},
    };
    for (const SCase& c : cases)
    {
        Hints().QueryPoint({c.x, 50.0f}, c.item);
        const CHintLists::SQuery& query = Hints().GetLastQuery();
        EXPECT_EQ(query.object, c.object ? Object(c.object) : nullptr) << c.x << " " << c.item;
        EXPECT_EQ(query.kind, c.kind) << c.x << " " << c.item;
    }
    // The last case hit nothing, right after the door case had set a target scene, so null here
    // shows that an empty query clears the old target.
    EXPECT_EQ(Hints().GetLastQuery().targetScene, nullptr);
    Hints().QueryPoint({150.0f, 50.0f}, "");
    EXPECT_EQ(Hints().GetLastQuery().targetScene, m_Level->GetScene(vx::IdString("Loft")));
}

TEST_F(HintLists, ActionBlocksLeaveTheListWhenClickedOrBlockedAndComeBackWhenAvailable)
{
    ASSERT_TRUE(Build(Action("a", "door", "") + Action("b", "field", "") +
                      BlockXml("action_block", "guid=\"W\" id=\"w\" object=\"hen\"",
                               Inputs("condition_inputs", {"a"}) +
                                   "<correct_commands><sleep time=\"100\"/></correct_commands>")));
    Script().Start();
    // Only "a" and "b" count: "w" waits for "a" to complete.
    EXPECT_EQ(Hints().GetActions().size(), 2u);
    Block("b").Block();
    EXPECT_EQ(Hints().GetActions().size(), 1u);
    Block("b").Unblock();
    // The second Unblock must not enter the block twice; the size would then be 3.
    Block("b").Unblock();
    EXPECT_EQ(Hints().GetActions().size(), 2u);
    EXPECT_TRUE(Click("door"));
    EXPECT_EQ(Hints().GetActions().size(), 1u);
    // Runs out the 100 ms sleep of "a", which completes it. The two entries are then "b" and "w".
    Frames(100);
    ASSERT_EQ(Hints().GetActions().size(), 2u); // "w" has its condition now
    // Neither block needs an item, so their order depends on their addresses and either place is
    // right.
    EXPECT_TRUE(Hints().GetActions()[0]->GetId() == "w" || Hints().GetActions()[1]->GetId() == "w");
}

} // namespace
