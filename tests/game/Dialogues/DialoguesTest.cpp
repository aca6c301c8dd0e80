/*
 * Tests the dialogues manager from loading to saving. The manager builds its dialogues from the
 * application settings when it is constructed, so the XML has to be merged before that. Game
 * events are checked against each dialogue's triggers, and the dialogues that qualify are
 * announced on the process-wide hub, where a log object records starts and finishes. Saved states
 * are restored by a second manager built from the same settings.
 */
#include "Core/Events/GameEvent.h"
#include "Core/GameEvents.h"
#include "Core/MapEvents.h"
#include "Dialogues/Dialogue.h"
#include "Dialogues/DialoguesManager.h"
#include "profiles/states/DialoguesManagerState.h"

#include "support/LogCapture.h"
#include "support/ScopedApplicationInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test
{
namespace
{

// Two dialogues: "D_01_00" after level 1, with a left and a right phrase; "D_09_00" without triggers or
// phrases.
constexpr const char* s_Dialogues = R"(<dialogues>
  <d id="D_01_00" window_id="bigmap_window">
    <triggers><complete_level id="1"/></triggers>
    <phrases>
      <p id="p1" actor_name="12550" text_id="12551" actor_image="farmer"/>
      <p id="p2" actor_name="12552" text_id="12553" direction="right"/>
    </phrases>
  </d>
  <d id="D_09_00" window_id="shop_window"><triggers/><phrases/></d>
</dialogues>)";

// Records the dialogues the hub hears of while it lives.
class CDialogueLog
{
public:
    CDialogueLog()
    {
        CGameEvents& hub = CGameEvents::Instance();
        // The id is copied as text, so the record stays readable after its dialogue is gone.
        hub.DialogueStarted.Subscribe(this, [this](CDialogue* d) { m_Started.push_back(d->GetId().CStr()); });
        hub.DialogueFinished.Subscribe(this, [this](CDialogue* d) { m_Finished.push_back(d->GetId().CStr()); });
    }
    // The callbacks capture this object and the hub outlives it, so they have to be removed here.
    ~CDialogueLog() { CGameEvents::Instance().UnsubscribeAll(this); }
    // A copy would hold no subscription of its own, as the callbacks are bound to the original's
    // address.
    CDialogueLog(const CDialogueLog&) = delete;
    CDialogueLog& operator=(const CDialogueLog&) = delete;

    std::vector<std::string> m_Started;
    std::vector<std::string> m_Finished;
};

class DialoguesTest : public testing::Test
{
protected:
    // Dialogues are addressed by their place in the XML: 0 is D_01_00 and 1 is D_09_00. An index
    // past the end throws instead of reading beyond the list.
    CDialogue& Dialogue(size_t index) { return *m_Manager.GetDialogues().at(index); }

    vx::test::CScopedApplicationInfo m_Info{"<settings/>"};
    // A member just so that the merge runs between its neighbours: members are initialised in
    // declaration order, and m_Manager reads the merged dialogues in its constructor. Moving this
    // below m_Manager would leave the manager empty.
    bool m_Merged = m_Info.Merge(s_Dialogues);
    CDialoguesManager m_Manager;
    CDialogueLog m_Log;
};

TEST_F(DialoguesTest, TheGroupGivesOneDialoguePerChildWithItsPhrases)
{
    ASSERT_EQ(m_Manager.GetDialogues().size(), 2u);
    const CDialogue& first = Dialogue(0);
    EXPECT_EQ(first.GetId(), vx::IdString("D_01_00"));
    EXPECT_EQ(first.GetWindowId(), vx::IdString("bigmap_window"));
    ASSERT_EQ(first.GetPhrases().size(), 2u);
    // The first phrase has no direction attribute, which means left.
    EXPECT_FALSE(first.GetPhrases()[0].IsRight());
    EXPECT_TRUE(first.GetPhrases()[1].IsRight());
    // With no string loaded for it, the text is the id itself.
    EXPECT_EQ(first.GetPhrases()[0].GetText(), u"12551");
    EXPECT_EQ(first.GetPhrases()[0].GetActorImage(), vx::IdString("farmer"));
}

TEST_F(DialoguesTest, WhileSubscribedRecordsAnnounceTheDialoguesWhoseTriggersAllHold)
{
    m_Manager.Subscribe();
    CMapEvents& map = CGameEvents::Instance().GetMapEvents();
    // Level 2 does not match D_01_00, which asks for level 1. An empty trigger list counts as met,
    // so D_09_00 is announced alone.
    map.LevelFinished.Raise(2);
    // The dialogue without triggers is announced at the first record of any kind, and again at each.
    EXPECT_EQ(m_Log.m_Started, (std::vector<std::string>{"D_09_00"}));
    // Now both qualify and are announced in the order of the XML, which makes three starts in all.
    // After Unsubscribe the same event adds none.
    map.LevelFinished.Raise(1);
    EXPECT_EQ(m_Log.m_Started, (std::vector<std::string>{"D_09_00", "D_01_00", "D_09_00"}));
    m_Manager.Unsubscribe();
    map.LevelFinished.Raise(1);
    EXPECT_EQ(m_Log.m_Started.size(), 3u);
}

TEST_F(DialoguesTest, PlayingPastTheLastPhraseFinishesTheDialogueOnce)
{
    CDialogue& dialogue = Dialogue(0);
    // The first phrase is current from the beginning, so the first step already gives the second
    // one. The next step passes the end, returns null and completes the dialogue.
    const CDialoguePhrase* second = dialogue.NextPhrase();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsRight());
    EXPECT_EQ(dialogue.NextPhrase(), nullptr);
    EXPECT_TRUE(dialogue.IsCompleted());
    // Later clicks and completions change nothing and raise nothing.
    EXPECT_EQ(dialogue.NextPhrase(), nullptr);
    dialogue.Complete();
    EXPECT_EQ(m_Log.m_Finished, (std::vector<std::string>{"D_01_00"}));

    // A dialogue without phrases finishes at its first click.
    EXPECT_EQ(Dialogue(1).GetCurrentPhrase(), nullptr);
    EXPECT_EQ(Dialogue(1).NextPhrase(), nullptr);
    EXPECT_EQ(m_Log.m_Finished, (std::vector<std::string>{"D_01_00", "D_09_00"}));
}

TEST(RouletteDialogue, CompletesUnseenOnceItsTutorialStepIsComplete)
{
    vx::test::CScopedApplicationInfo info("<settings/>");
    info.Merge(R"(<dialogues><d id="D_04_00" window_id="roulette_window"><triggers/><phrases/></d></dialogues>)");
    CDialogueLog log;
    CDialoguesManager manager;
    ASSERT_EQ(manager.GetDialogues().size(), 1u);
    CDialogue& roulette = *manager.GetDialogues()[0];
    // Without a query, as while the step is missing or open, it is announced like any other.
    manager.CheckAll(CGameEvent(vx::IdString("on_roullete_rolled")));
    // The query reads this flag by reference, so changing it later changes the answer without
    // installing a new query.
    bool stepComplete = false;
    std::vector<std::string> asked;
    manager.SetStepQuery(
        [&](const vx::IdString& step)
        {
            asked.push_back(step.CStr());
            return stepComplete;
        });
    // The step is still open, so the manager asks for "roulette_opened" once and announces the
    // dialogue a second time. The first announcement came before a query was set.
    manager.CheckAll(CGameEvent(vx::IdString("on_roullete_rolled")));
    EXPECT_FALSE(roulette.IsCompleted());
    EXPECT_EQ(log.m_Started, (std::vector<std::string>{"D_04_00", "D_04_00"}));
    EXPECT_EQ(asked, (std::vector<std::string>{"roulette_opened"}));

    // With the step complete, the check finishes the dialogue instead of announcing it: the starts
    // stay at 2 and one finish is recorded. A further check finds it completed and raises nothing.
    stepComplete = true;
    manager.CheckAll(CGameEvent(vx::IdString("on_roullete_rolled")));
    EXPECT_TRUE(roulette.IsCompleted());
    EXPECT_EQ(log.m_Started.size(), 2u);
    EXPECT_EQ(log.m_Finished, (std::vector<std::string>{"D_04_00"}));
    manager.CheckAll(CGameEvent(vx::IdString("on_roullete_rolled")));
    EXPECT_EQ(log.m_Finished.size(), 1u);
}

TEST_F(DialoguesTest, ASavedStateRestoresOnlyWhenItHoldsEveryDialogue)
{
    CDialoguesManagerState state(nullptr, vx::IdString("dialogues"));
    // Completing just one of the two gives the saved flags different values, so a restore that
    // mixed up the entries would show.
    Dialogue(0).Complete();
    m_Manager.SaveState(state);
    // SaveState writes this number into the state and LoadState refuses a state that carries
    // another one.
    EXPECT_EQ(state.m_Magic.Get(), 20150119);
    ASSERT_EQ(state.m_Dialogues.Size(), 2u);

    {
        CDialoguesManager restored;
        EXPECT_TRUE(restored.LoadState(state));
        EXPECT_TRUE(restored.GetDialogues()[0]->IsCompleted());
        EXPECT_FALSE(restored.GetDialogues()[1]->IsCompleted());
    }

    vx::test::CLogCapture log;
    CDialoguesManagerState shorter(nullptr, vx::IdString("dialogues"));
    // The number is right, so the size alone is at fault: one entry for two dialogues. The entry
    // says complete, yet no flag may be taken over from a refused state.
    shorter.m_Magic = 20150119;
    shorter.m_Dialogues.Add().m_Complete = true;
    CDialoguesManager fresh;
    EXPECT_FALSE(fresh.LoadState(shorter));
    EXPECT_EQ(log.CountAssertions("size == m_Dialogues.size()"), 1u);
    for (const CDialoguesManager::DialoguePtr& dialogue : fresh.GetDialogues())
        EXPECT_FALSE(dialogue->IsCompleted());

    CDialoguesManagerState otherKind(nullptr, vx::IdString("dialogues"));
    // Starts from a complete, valid state and then changes the number, so the refusal can come
    // from nothing else. The overall flag is set to show that it is not taken over either.
    m_Manager.SaveState(otherKind);
    otherKind.m_Magic = 20140519;
    otherKind.m_Complete = true;
    // The same manager can be used again because the earlier refusal left it unchanged.
    EXPECT_FALSE(fresh.LoadState(otherKind));
    EXPECT_FALSE(fresh.IsComplete());
    EXPECT_EQ(log.CountAssertions("magic == CSavesManager::Magics::Dialogues"), 1u);
}

TEST(DialogueLoad, MissingListsAreReportedAndTheDialogueKeepsWhatItRead)
{
    vx::test::CScopedApplicationInfo info("<settings/>");
    // Dialogue a has neither list, and b has a trigger but no phrases.
    info.Merge(R"(<dialogues><d id="a"/><d id="b"><triggers><window_opened id="x"/></triggers></d></dialogues>)");
    vx::test::CLogCapture log;
    CDialoguesManager manager;
    ASSERT_EQ(manager.GetDialogues().size(), 2u);
    // The missing trigger list is reported once, for a. Both dialogues lack phrases, yet that
    // report also comes once.
    EXPECT_EQ(log.CountAssertions("(_conditions) && \"\""), 1u);
    EXPECT_EQ(log.CountAssertions("(phrases) && \"\""), 1u);
    EXPECT_EQ(manager.GetDialogues()[0]->GetId(), vx::IdString("a"));
    // A missing trigger list counts as met, just like an empty one, while b still waits for its
    // window to open.
    EXPECT_TRUE(manager.GetDialogues()[0]->AreTriggersMet());
    EXPECT_FALSE(manager.GetDialogues()[1]->AreTriggersMet());
}

} // namespace
} // namespace game::test
