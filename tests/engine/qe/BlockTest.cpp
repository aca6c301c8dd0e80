/*
 * Runs small level scripts, written as XML strings, and checks when script blocks take clicks, run
 * commands, complete and pass their completion on to the blocks that list them as inputs. A test
 * builds a script, starts it, drives it with Click, Probe and frames, then reads completions,
 * played sounds, log messages and the count of running commands. TakeCompletions hands over what
 * was recorded since the last call, and a block set off by another one's completion stands before
 * it in that list. Sleep commands keep a block busy over frames, while sounds finish at once.
 */
#include "LevelScriptFixture.h"

#include "support/ScopedCommandRegistration.h"

#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/CommandRecord.h"
#include "qe/scripts/CycleBlock.h"
#include "qe/scripts/GroupBlock.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/MinigameRegistry.h"
#include "qe/scripts/SceneBlock.h"
#include "vx/misc/Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace qe;
using namespace qe::scripts;
using qe::test::BlockXml;
using qe::test::Inputs;

constexpr char PlayHen[] = "<play_sound sound=\"hen\"/>";
constexpr char Sleep100[] = "<sleep time=\"100\"/>";

// Wraps one command in the element that decides when a block runs it, for example correct_commands
// or preopen_commands.
std::string Commands(const std::string& container, const std::string& command)
{
    return "<" + container + ">" + command + "</" + container + ">";
}

class BlockTest : public qe::test::CLevelScriptFixture
{
};

TEST_F(BlockTest, AnActionBlockWithoutInputsIsDoneOnlyWhenItsCorrectCommandEnds)
{
    // The sleep keeps the command running across frames, so the state between the click and the
    // completion can be seen.
    ASSERT_TRUE(Build(BlockXml("action_block", "guid=\"A\" id=\"a\" object=\"door\" active_object=\"key\"",
                               Commands("correct_commands", Sleep100))));
    Script().Start();
    EXPECT_TRUE(BlockAs<CActionBlock>("a").IsAvailable());
    EXPECT_FALSE(Click("door"));       // nothing held
    EXPECT_FALSE(Click("door", "ke")); // another item
    EXPECT_TRUE(Click("door", "key"));
    EXPECT_FALSE(IsDone("a"));
    // The click has been accepted but the block is not done: completion waits for the command, and
    // until then further clicks and probes are refused.
    EXPECT_EQ(Script().GetRunningCommandCount(), 1);
    EXPECT_FALSE(Click("door", "key")); // refused while the command runs
    EXPECT_FALSE(Probe("door", "key"));
    Frames(100);
    EXPECT_TRUE(IsDone("a"));
    EXPECT_EQ(Completions("a"), 1u);
    EXPECT_EQ(m_Owner.m_Updates, 1);
    EXPECT_FALSE(Click("door", "key")); // activated: no second run
}

TEST_F(BlockTest, AnActionBlockAtTheWrongMomentRunsItsIncorrectCommandUntilItsConditionArrives)
{
    // The chain runs backwards through the XML: the door block waits for O, O waits for E, and E
    // completes after a click on the field. Until that has happened, a click on the door runs the
    // incorrect command.
    ASSERT_TRUE(Build(BlockXml("action_block", "guid=\"A\" id=\"a\" object=\"door\"",
                               Inputs("condition_inputs", {"O"}) + Commands("correct_commands", PlayHen) +
                                   Commands("incorrect_commands", "<play_sound sound=\"locked\"/>")) +
                      BlockXml("or_block", "guid=\"O\" id=\"o\"", Inputs("inputs", {"E"})) +
                      BlockXml("environment_block", "guid=\"E\" id=\"e\" object=\"field\"",
                               Commands("commands", "<sleep time=\"1\"/>"))));
    Script().Start();
    // The probe answers true although the condition is missing, because the incorrect command
    // would take the click.
    EXPECT_TRUE(Probe("door"));
    EXPECT_TRUE(Click("door"));
    EXPECT_EQ(m_Audio.CallTexts(), (std::vector<std::string>{"PlaySound locked -2 -2 -2 -2"}));
    EXPECT_FALSE(IsDone("a"));
    EXPECT_TRUE(Click("field"));
    Frame();
    // E ends its sleep in this frame and O completes from within E's completion, so "o" is
    // recorded first. The door's condition has now arrived, and the next click plays "hen" and
    // completes the block.
    EXPECT_EQ(TakeCompletions(), (std::vector<std::string>{"o", "e"}));
    m_Audio.ClearCalls();
    EXPECT_TRUE(Click("door"));
    EXPECT_EQ(m_Audio.CallTexts(), (std::vector<std::string>{"PlaySound hen -2 -2 -2 -2"}));
    EXPECT_TRUE(IsDone("a"));
}

TEST_F(BlockTest, HeldItemReactionsRunTheFirstMatchAndTakeTheClickEvenWithoutACommand)
{
    // Two reactions list "coin" to show that the first one wins, and the one for "stick" has no
    // command at all. The block's own item is "key", but without correct commands it has nothing
    // to run for it.
    ASSERT_TRUE(Build(BlockXml("action_block", "guid=\"A\" id=\"a\" object=\"door\" active_object=\"key\"",
                               "<commands active_object=\"coin\"><play_sound sound=\"first\"/></commands>"
                               "<commands active_object=\"coin\"><play_sound sound=\"second\"/></commands>"
                               "<commands active_object=\"stick\"/>")));
    Script().Start();
    struct SCase
    {
        const char* item;
        bool taken;
        std::vector<std::string> calls;
    };
    const SCase cases[] = {
        {"coin", true, {"PlaySound first -2 -2 -2 -2"}},
        {"stick", true, {}},
        {"", false, {}},
        {"key", false, {}}, // the correct item, but no correct command
    };
    for (const SCase& c : cases)
    {
        m_Audio.ClearCalls();
        // The probe comes before the click and must not run the reaction: for "coin" a single
        // sound is expected from the two calls.
        EXPECT_EQ(Probe("door", c.item), c.taken) << c.item;
        EXPECT_EQ(Click("door", c.item), c.taken) << c.item;
        EXPECT_EQ(m_Audio.CallTexts(), c.calls) << c.item;
    }
}

TEST_F(BlockTest, AnEnvironmentBlockReactsRepeatedlyBetweenItsUnblockAndBlockInputs)
{
    // The door block U opens the field for clicks and the hen block B closes it again. Their
    // sleeps of 0.5 are short enough to end within one frame, so a click followed by Frame()
    // delivers the completion.
    ASSERT_TRUE(Build(BlockXml("environment_block", "guid=\"E\" id=\"e\" object=\"field\"",
                               Inputs("unblock_inputs", {"U"}) + Inputs("block_inputs", {"B"}) +
                                   Commands("commands", PlayHen)) +
                      BlockXml("action_block", "guid=\"U\" id=\"u\" object=\"door\"",
                               Commands("correct_commands", "<sleep time=\"0.5\"/>")) +
                      BlockXml("action_block", "guid=\"B\" id=\"b\" object=\"hen\"",
                               Commands("correct_commands", "<sleep time=\"0.5\"/>"))));
    Script().Start();
    EXPECT_FALSE(Click("field"));
    Click("door");
    Frame();
    EXPECT_TRUE(Click("field"));
    EXPECT_TRUE(Click("field"));
    // Unlike an action block, an environment block is not used up by its first run: two clicks
    // give two completions.
    EXPECT_EQ(Completions("e"), 2u);
    Click("hen");
    Frame();
    EXPECT_FALSE(Click("field"));
}

TEST_F(BlockTest, AutoActionBlocksRunAsSoonAsTheirInputsAreIn)
{
    // Four cases start together: a block with neither inputs nor commands, one that sleeps, one
    // that waits for the sleeper, and one whose command does not exist.
    ASSERT_TRUE(
        Build(BlockXml("auto_action_block", "guid=\"N\" id=\"none\"") +
              BlockXml("auto_action_block", "guid=\"C\" id=\"cmd\"", Commands("commands", Sleep100)) +
              BlockXml("auto_action_block", "guid=\"W\" id=\"waits\"",
                       Inputs("unblock_inputs", {"C"}) + Commands("commands", PlayHen)) +
              BlockXml("auto_action_block", "guid=\"X\" id=\"unknown\"", Commands("commands", "<fly/>"))));
    Frame(0); // the first update starts the script
    EXPECT_EQ(TakeCompletions(), (std::vector<std::string>{"none"}));
    // Just the sleep counts as running. The unknown command was never created, so it must not
    // raise the count.
    EXPECT_EQ(Script().GetRunningCommandCount(), 1);
    Frames(100);
    // The end of the sleep completes C, which releases W; its sound finishes at once, so "waits"
    // is recorded before "cmd".
    EXPECT_EQ(TakeCompletions(), (std::vector<std::string>{"waits", "cmd"}));
    // A block whose command can't be created stays unfinished instead of completing as if it had
    // no command, and the failure is logged once.
    EXPECT_FALSE(IsDone("unknown"));
    EXPECT_EQ(m_Log.CountContaining("Command is not registered: 'fly'"), 1u);
}

TEST_F(BlockTest, ASceneEventBlockFiresOnceOnItsOwnEvent)
{
    ASSERT_TRUE(Build(BlockXml("scene_event_block", "guid=\"O\" id=\"open\" event=\"open\"",
                               Commands("commands", PlayHen)) +
                      BlockXml("scene_event_block", "guid=\"C\" id=\"close\" event=\"close\"",
                               Commands("commands", PlayHen))));
    CScene& scene = *m_Level->GetScene(vx::IdString("S"));
    scene.Open();
    EXPECT_EQ(TakeCompletions(), (std::vector<std::string>{"open"}));
    scene.Close(true);
    scene.Open();
    // The scene was closed and opened again since the last look, yet the list holds "close" alone:
    // the block for the open event has fired already and does not fire twice.
    EXPECT_EQ(TakeCompletions(), (std::vector<std::string>{"close"}));
}

TEST_F(BlockTest, AnOrBlockThatReceivesAnInputWhileBlockedCompletesWhenUnblocked)
{
    // O gets its input from A at the start, while the group still blocks it. The input must be
    // remembered, because A completes just once and won't send it again after T has unblocked the
    // group.
    ASSERT_TRUE(Build(BlockXml("or_block", "guid=\"O\" id=\"o\"", Inputs("inputs", {"A"})) +
                      BlockXml("auto_action_block", "guid=\"A\" id=\"a\"") +
                      BlockXml("group", "guid=\"G\" id=\"g\"",
                               "<column><member guid=\"O\"/></column>" + Inputs("unblock_inputs", {"T"})) +
                      BlockXml("action_block", "guid=\"T\" id=\"t\" object=\"door\"",
                               Commands("correct_commands", "<sleep time=\"0.5\"/>"))));
    // The group's members are blocked as soon as the script is built.
    EXPECT_NE(Block("o").GetFlags() & CBlockBase::FlagBlocked, 0u);
    Script().Start();
    EXPECT_EQ(TakeCompletions(), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(Click("door"));
    Frame();
    // T's completion unblocks the group and with it O, which completes on the input it received
    // earlier. The group itself leaves no entry in the list.
    EXPECT_EQ(TakeCompletions(), (std::vector<std::string>{"o", "t"}));
}

TEST_F(BlockTest, AMinigameBlockCompletesAfterItsActivationWithoutLoweringTheCountBelowZero)
{
    // Writes its calls to the test's log, so that their order and number can be compared. It holds
    // a reference, so the log must exist whenever the script calls the minigame.
    class CFakeMinigame final : public IMinigame
    {
    public:
        explicit CFakeMinigame(std::vector<std::string>& log) : m_Log(log) {}
        void Start(CMinigameBlock& block) override { m_Log.push_back("start " + std::string(block.GetId())); }
        void OnBlockActivated() override { m_Log.push_back("activated"); }
        vx::IdString GetMarkedObjectId() const override { return vx::IdString("hen"); }

    private:
        std::vector<std::string>& m_Log;
    };
    // The registry is a singleton and the creator below captures a local variable by reference.
    // The destructor puts a null creator in its place when the test ends, also when a failed
    // ASSERT leaves the test early.
    struct SRegistration
    {
        ~SRegistration() { CMinigameRegistry::Instance().Register("tiles", nullptr); }
    } registration;
    std::vector<std::string> log;
    CMinigameRegistry::Instance().Register("tiles", [&log](std::string_view)
                                           { return std::make_unique<CFakeMinigame>(log); });
    ASSERT_TRUE(Build(BlockXml("minigame_block", "guid=\"M\" id=\"m\" minigame=\"tiles\"") +
                      BlockXml("minigame_block", "guid=\"N\" id=\"n\" minigame=\"cards\"")));
    Script().Start();
    EXPECT_EQ(log, (std::vector<std::string>{"start m"}));
    EXPECT_EQ(m_Log.CountContaining("Minigame is not registered: 'cards'"), 1u);
    // Both blocks are listed for hints, including the one whose minigame is not registered. After
    // "m" completes, one entry is left.
    EXPECT_EQ(SceneScript().GetHints().GetMinigames().size(), 2u);
    Frame();
    EXPECT_FALSE(IsDone("m"));
    Block("m").Activate();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"start m", "activated"}));
    EXPECT_TRUE(IsDone("m"));
    EXPECT_EQ(Completions("m"), 1u);
    // A minigame is not counted as a running command, so its completion must not take one off: the
    // count has to stay at 0 and not become -1.
    EXPECT_EQ(Script().GetRunningCommandCount(), 0);
    EXPECT_EQ(m_Owner.m_Updates, 0);
    EXPECT_EQ(SceneScript().GetHints().GetMinigames().size(), 1u);
}

// "open_scene" opening the level's scene of its one parameter; done at once.
class COpenSceneCommand final : public CCommandBase
{
public:
    static constexpr CCommandParameters Parameters{{ParameterKind::Scene}};

    COpenSceneCommand(const CCommandRecord& record, CScene& scene) : CCommandBase(scene)
    {
        // A scene name that the level does not know gives null; the command then opens nothing but
        // is still done.
        if (CScene* const target = scene.GetLevel()->GetScene(vx::IdString(record.GetParameterValue(0))))
            target->Open();
        // All the work happens in the constructor, so the command is finished before its first
        // Update(), which is therefore empty.
        m_Done = true;
    }
    void Update() override {}
};

// Has the plain function form that the command registration takes, so its address can be passed
// together with the parameter list.
std::unique_ptr<CCommandBase> CreateOpenScene(const CCommandRecord& record, CScene& scene)
{
    return std::make_unique<COpenSceneCommand>(record, scene);
}

TEST_F(BlockTest, ASceneBlockRunsPreOpenThenOpensItsSceneThenRunsPostOpenAndCompletes)
{
    // Keeps "open_scene" registered until the test ends. The scene block needs this command to get
    // from the preopen to the postopen stage; the next test shows what happens without it.
    const vx::test::CScopedCommandRegistration openScene("open_scene",
                                                         {&CreateOpenScene, COpenSceneCommand::Parameters});
    // Builds two scenes: S holds the door and its block, while Far has no objects or scripts and
    // serves as the target.
    ASSERT_TRUE(BuildLevel(
        {{"S", DefaultSceneAttributes, DefaultObjects,
          BlockXml("scene_block", "guid=\"D\" id=\"d\" object=\"door\" scene=\"Far\"",
                   Commands("preopen_commands", Sleep100) + Commands("postopen_commands", Sleep100))},
         {"Far", "guid=\"S2\"", "", ""}}));
    Script().Start();
    const CSceneBlock& door = BlockAs<CSceneBlock>("d");
    EXPECT_TRUE(Click("door", "anything"));
    // The stages are traced by flags: the click starts the first sleep (PreOpen), its end opens
    // Far at once and starts the second sleep (PostOpen), and the end of that one returns the
    // block to Idle and completes it.
    EXPECT_NE(door.GetFlags() & CSceneBlock::FlagPreOpen, 0u);
    Frames(100);
    EXPECT_TRUE(m_Level->GetScene(vx::IdString("Far"))->IsOpen());
    EXPECT_NE(door.GetFlags() & CSceneBlock::FlagPostOpen, 0u);
    // Opening the scene is not yet the completion; that comes after the postopen commands.
    EXPECT_EQ(Completions("d"), 0u);
    Frames(100);
    EXPECT_NE(door.GetFlags() & CSceneBlock::FlagIdle, 0u);
    EXPECT_EQ(Completions("d"), 1u);
    EXPECT_EQ(Script().GetRunningCommandCount(), 0);
    EXPECT_EQ(m_Owner.m_Updates, 2);
    EXPECT_TRUE(Click("door")); // repeatable
}

// With no "open_scene" command the block can't leave the Opening stage. That stage must not refuse
// clicks, so the second click tries again and logs the message a second time, which is why the
// expected count equals i.
TEST_F(BlockTest, WithoutOpenSceneASceneBlockStaysOpeningAndTheNextClickStartsAgain)
{
    ASSERT_TRUE(Build(BlockXml("scene_block", "guid=\"D\" id=\"d\" object=\"door\" scene=\"Far\"")));
    Script().Start();
    for (int i = 1; i <= 2; ++i)
    {
        EXPECT_TRUE(Click("door"));
        EXPECT_NE(BlockAs<CSceneBlock>("d").GetFlags() & CSceneBlock::FlagOpening, 0u);
        EXPECT_EQ(m_Log.CountContaining("Command is not registered: 'open_scene'"), size_t(i));
    }
    EXPECT_EQ(Script().GetRunningCommandCount(), 0);
}

// The member needs no input and completes at once, and its completion is what makes the cycle
// loop. Were the reset member run again inside the same completion, the frame would never end, so
// exactly one pair of completions per frame is expected.
TEST_F(BlockTest, ACycleWithAnInstantMemberLoopsOncePerFrame)
{
    ASSERT_TRUE(Build(BlockXml("cycle", "guid=\"C\" id=\"c\"",
                               Inputs("loop_blocks", {"A"}) +
                                   "<column><auto_action_block guid=\"A\" id=\"a\"/></column>")));
    // Starts the script; the completions of this first frame are dropped so that the loop below
    // sees regular rounds.
    Frame();
    TakeCompletions();
    for (int frame = 0; frame < 100; ++frame)
    {
        Frame();
        const std::vector<std::string> completions = TakeCompletions();
        EXPECT_EQ(completions, (std::vector<std::string>{"a", "c"})) << frame;
        // Stops at the first frame with a wrong number of completions, as the remaining frames
        // would repeat the same failure.
        if (completions.size() != 2)
            break;
    }
}

// C has D as a member and D has C, so a reset could be passed back and forth without end. T's
// completion sets off C, and each of the two cycles must appear once in the list.
TEST_F(BlockTest, TwoCyclesListingEachOtherResetEachOtherOnce)
{
    ASSERT_TRUE(Build(BlockXml("cycle", "guid=\"C\" id=\"c\"",
                               Inputs("loop_blocks", {"T"}) + "<column><member guid=\"D\"/></column>") +
                      BlockXml("cycle", "guid=\"D\" id=\"d\"", "<column><member guid=\"C\"/></column>") +
                      BlockXml("action_block", "guid=\"T\" id=\"t\" object=\"door\"",
                               Commands("correct_commands", "<sleep time=\"0.5\"/>"))));
    Script().Start();
    TakeCompletions();
    EXPECT_TRUE(Click("door"));
    Frame();
    EXPECT_EQ(TakeCompletions(), (std::vector<std::string>{"d", "c", "t"}));
}

TEST_F(BlockTest, ACycleResetsItsMembersEachTimeItsLoopCompletesAndTheyBecomeAvailableAgain)
{
    // T is a member of C, drives its loop and also has C as its condition. The first click already
    // succeeds, so that condition has been met by the end of Start().
    ASSERT_TRUE(Build(BlockXml("cycle", "guid=\"C\" id=\"c\"",
                               Inputs("loop_blocks", {"T"}) +
                                   "<column><action_block guid=\"T\" id=\"t\" object=\"hen\">" +
                                   Inputs("condition_inputs", {"C"}) +
                                   Commands("correct_commands", Sleep100) + "</action_block></column>")));
    Script().Start();
    for (int i = 0; i < 3; ++i)
    {
        TakeCompletions();
        // An action block normally runs once. Clicks in the second and third round succeed because
        // C's completion in the round before has reset T.
        EXPECT_TRUE(Click("hen")) << i;
        Frames(100);
        EXPECT_EQ(TakeCompletions(), (std::vector<std::string>{"c", "t"})) << i;
    }
}

TEST_F(BlockTest, AnExternalEventBlockNeverCompletes)
{
    ASSERT_TRUE(Build(BlockXml("external_event_block", "guid=\"X\" id=\"x\"",
                               "<arguments><argument key=\"k\" value=\"v\"/></arguments>")));
    Frames(100);
    // Neither time nor a direct activation may complete such a block.
    Block("x").Activate();
    Frames(100);
    EXPECT_EQ(Completions("x"), 0u);
}

TEST_F(BlockTest, ABlockListingItselfReceivesItsOwnCompletion)
{
    ASSERT_TRUE(Build(BlockXml("or_block", "guid=\"O\" id=\"o\"", Inputs("inputs", {"O", "A"})) +
                      BlockXml("auto_action_block", "guid=\"A\" id=\"a\"")));
    // O is its own listener. When A's completion lets O complete, O is told of that too and must
    // not complete a second time, so "o" stands once in the list.
    EXPECT_EQ(Block("o").GetListeners(), (std::vector<CBlockBase*>{&Block("o")}));
    Script().Start();
    EXPECT_EQ(TakeCompletions(), (std::vector<std::string>{"o", "a"}));
}

// Listener arrays as the pairwise pass makes them: every block asked about every block, in level order.
std::vector<std::vector<CBlockBase*>> PairwiseListeners(const CLevelScript& script)
{
    // Flattened by scene and then by block. The order matters, because the listener arrays are
    // compared element by element.
    std::vector<CBlockBase*> blocks;
    for (const std::unique_ptr<CSceneScript>& scene : script.GetSceneScripts())
        for (const std::unique_ptr<CBlockBase>& block : scene->GetBlocks())
            blocks.push_back(block.get());
    std::vector<std::vector<CBlockBase*>> listeners;
    for (const CBlockBase* block : blocks)
    {
        // Adds a row even for a block without listeners, so that row n belongs to the same block
        // here and in AssignedListeners.
        listeners.emplace_back();
        // The block itself is among the candidates, so one that lists itself is found as its own
        // listener.
        for (CBlockBase* listener : blocks)
            if (listener->HasInput(*block))
                listeners.back().push_back(listener);
    }
    return listeners;
}

// Collects the listeners the script has stored, walking scenes and blocks in the same order as
// PairwiseListeners so that the two results can be compared directly.
std::vector<std::vector<CBlockBase*>> AssignedListeners(const CLevelScript& script)
{
    std::vector<std::vector<CBlockBase*>> listeners;
    for (const std::unique_ptr<CSceneScript>& scene : script.GetSceneScripts())
        for (const std::unique_ptr<CBlockBase>& block : scene->GetBlocks())
            listeners.push_back(block->GetListeners());
    return listeners;
}

TEST_F(BlockTest, ListenerArraysEqualThePairwisePassOnRandomGraphs)
{
    // A fixed seed gives the same five graphs on each run, so a failure can be repeated.
    vx::misc::Srand(17);
    const char* const kinds[] = {"or_block", "group", "cycle", "external_event_block"};
    for (int graph = 0; graph < 5; ++graph)
    {
        std::string scripts;
        const int count = 30;
        for (int i = 0; i < count; ++i)
        {
            std::vector<std::string> inputs;
            // Draws up to three inputs from the 33 names B0 to B32, of which B30 to B32 belong to
            // no block. A block may draw its own name or the same name twice; the pairwise pass
            // still lists it once, since it asks HasInput once per pair.
            for (int n = vx::misc::Rand() % 4; n > 0; --n)
                inputs.push_back("B" + std::to_string(vx::misc::Rand() % (count + 3))); // some name no block
            const std::string kind = kinds[vx::misc::Rand() % 4];
            // An or_block takes its inputs under another element name than the three other kinds.
            const std::string list = kind == "or_block" ? "inputs" : "unblock_inputs";
            scripts += BlockXml(kind, "guid=\"B" + std::to_string(i) + "\" id=\"b" + std::to_string(i) + "\"",
                                Inputs(list, inputs));
        }
        ASSERT_TRUE(Build(scripts));
        EXPECT_EQ(AssignedListeners(Script()), PairwiseListeners(Script())) << graph;
    }
}

TEST_F(BlockTest, AClickOnAnActionObjectWithTheWrongItemFallsThroughToTheNextTests)
{
    // Three blocks share the door and differ in the item they accept: "key" for the action block,
    // "coin" for the environment block and anything for the scene block. A block that declines
    // must leave the click to the others.
    ASSERT_TRUE(Build(BlockXml("action_block", "guid=\"A\" id=\"a\" object=\"door\" active_object=\"key\"",
                               Commands("correct_commands", PlayHen)) +
                      BlockXml("environment_block", "guid=\"E\" id=\"e\" object=\"door\"",
                               "<commands active_object=\"coin\"><play_sound sound=\"env\"/></commands>") +
                      BlockXml("scene_block", "guid=\"D\" id=\"d\" object=\"door\" scene=\"S\"")));
    Script().Start();
    EXPECT_TRUE(Click("door", "coin"));
    EXPECT_EQ(m_Audio.CallTexts(), (std::vector<std::string>{"PlaySound env -2 -2 -2 -2"}));
    EXPECT_TRUE(Click("door", "stick")); // the scene block takes any item
    EXPECT_NE(Block("d").GetFlags() & CSceneBlock::FlagOpening, 0u);
}

} // namespace
