/*
 * Checks the bytes the script compiler makes from XML script elements. A test loads the sample
 * level or a short piece of XML through the fixture, takes the script section from the result and
 * reads records out of it with the layout constants. Records are found by walking: a block by its
 * kind and index, a command inside it from the block's own lists, the next command by adding the
 * size of the one before. Input that does not fit the binary format must give a null level and
 * exact error lines in the captured log.
 */
#include "ScriptFixture.h"

#include "qe/GuidToId.h"
#include "qe/dump/IdImage.h"
#include "vx/misc/LittleEndian.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace qe;
namespace L = qe::layout;
namespace S = qe::layout::script;
using S::BlockKind;
using vx::misc::CByteView;

class ScriptCompiler : public qe::test::CScriptFixture
{
protected:
    // The parameters of a named command record as "key=value" texts in stored order.
    static std::vector<std::string> Parameters(const CByteView& command)
    {
        std::vector<std::string> parameters;
        for (uint32_t i = 0; i < command.U32(S::named::ParameterCount); ++i)
        {
            // Each parameter is a pair of text images, key then value, at its own slot. The view
            // passed in may run on past the end of the command, as the callers cut it with From
            // and give no length, so ParameterCount alone decides where reading stops.
            const uint64_t at = S::named::ParameterAt(i);
            parameters.push_back(std::string(ImageText(command, at + S::PairKey)) + '=' +
                                 std::string(ImageText(command, at + S::PairValue)));
        }
        return parameters;
    }
};

TEST_F(ScriptCompiler, AnEmptyScriptsElementGivesTheShortestLevel)
{
    const auto data = LoadScripts("");
    ASSERT_NE(data, nullptr);
    // The whole section is compared byte for byte, so a byte not written below is expected to be
    // zero. The literal sizes are 4 for the magic and 196 for the level, which is a level header
    // of 108 and one scene header of 88. A change of either header size fails here even if the
    // layout constants change with it.
    std::vector<uint8_t> expected(4 + 196, 0);
    uint8_t* const at = expected.data();
    vx::misc::WriteLeU32(at, 0x02435351);
    vx::IdString("L").WriteRecord(at + 4 + S::level::Id);
    vx::misc::WriteLeU32(at + 4 + S::level::SceneCount, 1);
    vx::misc::WriteLeU32(at + 4 + S::level::Size, 196);
    vx::misc::WriteLeU64(at + FirstScene + S::scene::Guid, GuidToId("S1"));
    // The loop starts at 1 because the first kind has no stored start: its blocks begin right
    // after the scene header. A kind without blocks still has a start offset, the place where its
    // blocks would be, which in a scene without blocks is 88 for them all, the same as the scene's
    // size.
    for (uint32_t k = 1; k < S::BlockKindCount; ++k)
        vx::misc::WriteLeU32(at + FirstScene + S::scene::StartOffset(BlockKind(k)), 88);
    vx::misc::WriteLeU32(at + FirstScene + S::scene::Size, 88);
    const CByteView section = data->GetScriptSection();
    EXPECT_EQ(std::vector<uint8_t>(section.Data(), section.Data() + section.Size()), expected);
}

// Follows one block of the sample, "open_door", from its fixed fields through its lists to its
// last command, then spot-checks the fields that set other kinds apart. The expected values mirror
// the sample level's XML, so an edit of the sample has to be carried over here.
TEST_F(ScriptCompiler, TheSampleHoldsEveryKindAndCountsItsBlocks)
{
    const auto data = LoadLevel(VX_SAMPLE_LEVEL);
    ASSERT_NE(data, nullptr);
    const CByteView section = data->GetScriptSection();
    EXPECT_EQ(ImageText(section, 4 + S::level::Id), "SampleLevel");
    EXPECT_EQ(section.U32(4 + S::level::SceneCount), 2u);
    EXPECT_EQ(section.U32(4 + S::level::BlockCount), 12u);
    const CByteView scene = FirstSceneOf(section);
    EXPECT_EQ(scene.U64(S::scene::Guid), GuidToId("Sc1"));
    // Indexed by the value of BlockKind, so the order of the numbers matters. They add up to
    // 2+1+2+1+1+1+1+1+1+1 = 12, the level's block count checked above; a block added to the sample
    // changes both places.
    const uint32_t counts[S::BlockKindCount] = {2, 1, 2, 1, 1, 1, 1, 1, 1, 1};
    for (uint32_t k = 0; k < S::BlockKindCount; ++k)
        EXPECT_EQ(S::scene::GetCount(scene, BlockKind(k)), counts[k]) << k;
    // The closeup has no scripts: a scene record without blocks, right after the first.
    const CByteView closeup = section.Part(FirstScene + scene.Size(), S::scene::HeaderSize);
    EXPECT_EQ(closeup.U32(S::scene::Size), 88u);

    // Without an index BlockOf gives the first block of the kind; the sample's second action,
    // "tap_hen", is read with index 1 in the next test.
    const CByteView door = BlockOf(section, BlockKind::Action);
    EXPECT_EQ(door.U64(S::block::Guid), GuidToId("OpenDoor1"));
    EXPECT_EQ(ImageText(door, S::block::Id), "open_door");
    EXPECT_EQ(ImageText(door, S::action::Object), "door");
    EXPECT_EQ(ImageText(door, S::action::ActiveObject), "key");
    EXPECT_EQ(door.U32(S::action::Flags), S::action::HasCorrect | S::action::HasIncorrect);
    EXPECT_EQ(S::GuidAt(door, S::action::ConditionsAt(door), 0), GuidToId("HenOrExt1"));
    EXPECT_EQ(S::GuidAt(door, S::action::UnblocksAt(door), 0), GuidToId("Intro1"));
    // The sequence of the correct command holds "hide" and "show"; then the incorrect one; then the reaction.
    const uint64_t correct = S::action::CommandsAt(door);
    EXPECT_EQ(door.U32(correct + S::command::Kind), uint32_t(S::CommandKind::Sequence));
    EXPECT_EQ(door.U32(correct + S::container::ChildCount), 2u);
    const CByteView hide = door.From(correct + S::container::HeaderSize);
    EXPECT_EQ(ImageText(hide, S::named::Name), "hide");
    EXPECT_EQ(Parameters(hide), (std::vector<std::string>{"path=door", "time=500"}));
    // A command's first word is its size, which includes its children, so adding it to the
    // command's start steps over the whole sequence to the next command. No offset to the
    // incorrect command or the reaction is read from the block; they are found only by this walk,
    // in this order.
    const uint64_t incorrect = correct + door.U32(correct);
    EXPECT_EQ(ImageText(door, incorrect + S::named::Name), "play_sound");
    const uint64_t reaction = incorrect + door.U32(incorrect);
    EXPECT_EQ(ImageText(door, reaction + S::reaction::ActiveObject), "coin");
    EXPECT_EQ(door.U32(reaction + S::reaction::HasCommand), 1u);
    // The reaction's size covers its header and its command. Ending exactly at the block's end
    // shows that nothing is left over after the last part.
    EXPECT_EQ(reaction + door.U32(reaction + S::reaction::Size), door.Size());

    const CByteView closeupBlock = BlockOf(section, BlockKind::Scene);
    EXPECT_EQ(ImageText(closeupBlock, S::sceneblock::Scene), "SampleCloseup");
    EXPECT_EQ(closeupBlock.U32(S::sceneblock::Flags), S::sceneblock::HasPreOpen);
    // Without a post-open command the offset points to the end of the block instead of being zero,
    // so the pre-open command takes all the space up to it.
    EXPECT_EQ(closeupBlock.U32(S::sceneblock::PostOpenOffset), closeupBlock.Size());

    const CByteView ext = BlockOf(section, BlockKind::ExternalEvent);
    EXPECT_EQ(ext.U16(S::externalevent::ArgumentCount), 1u);
    // The first argument pair begins directly after the header, and the unblock guids are found
    // through UnblocksAt.
    EXPECT_EQ(ImageText(ext, S::externalevent::HeaderSize + S::PairValue), "mail");
    EXPECT_EQ(S::GuidAt(ext, S::externalevent::UnblocksAt(ext), 0), GuidToId("Intro1"));

    const CByteView event = BlockOf(section, BlockKind::SceneEvent);
    EXPECT_EQ(event.U32(S::sceneevent::Flags), S::sceneevent::HasCommand | S::sceneevent::OnOpen);
}

// A block written inside a group or a cycle is stored among the blocks of its own kind, and its
// container refers to it by guid only. The indexes below therefore depend on the order of blocks
// in the sample.
TEST_F(ScriptCompiler, ABlockInAColumnIsItsKindsBlockAndAMemberOfItsGroup)
{
    const auto data = LoadLevel(VX_SAMPLE_LEVEL);
    ASSERT_NE(data, nullptr);
    const CByteView section = data->GetScriptSection();
    const CByteView reward = BlockOf(section, BlockKind::AutoAction, 1);
    EXPECT_EQ(ImageText(reward, S::block::Id), "reward");
    const CByteView late = BlockOf(section, BlockKind::Group);
    ASSERT_EQ(late.U32(S::group::MemberCount), 1u);
    EXPECT_EQ(S::GuidAt(late, S::group::MembersAt(late), 0), GuidToId("Reward1"));
    const CByteView tapHen = BlockOf(section, BlockKind::Action, 1);
    EXPECT_EQ(ImageText(tapHen, S::block::Id), "tap_hen");
    const CByteView blink = BlockOf(section, BlockKind::Cycle);
    // The loops and the members of a cycle are two separate lists; here the same guid heads both,
    // so each has to be read through its own offset.
    EXPECT_EQ(S::GuidAt(blink, S::cycle::LoopsAt(blink), 0), GuidToId("TapHen1"));
    EXPECT_EQ(S::GuidAt(blink, S::cycle::MembersAt(blink), 0), GuidToId("TapHen1"));
}

// Uses small hand-written blocks for the choices the sample does not settle: missing commands,
// empty containers, attribute order and commands with child elements.
TEST_F(ScriptCompiler, CommandsAndFlagsFollowTheirElements)
{
    const auto data = LoadScripts(
        "<action_block guid=\"A\" id=\"a\" ignored_by_hint=\"true\">"
        "<incorrect_commands><play_sound time=\"2000\" sound=\"x\"/></incorrect_commands></action_block>"
        "<auto_action_block guid=\"B\" id=\"b\"><commands><sleep/></commands>"
        "<unblock_inputs><input guid=\"A\"/></unblock_inputs></auto_action_block>"
        "<scene_event_block id=\"c\" event=\"close\"><commands/></scene_event_block>"
        "<minigame_block id=\"m\" minigame=\"tiles\" pos=\"1 2\"><arguments><a key=\"k\" value=\"v\"/></arguments>"
        "<commands><parallel><show path=\"p\"/><say><text value=\"hi\"/><mute/></say></parallel></commands>"
        "</minigame_block>");
    ASSERT_NE(data, nullptr);
    const CByteView section = data->GetScriptSection();

    // Without correct commands the incorrect one follows the inputs; attributes in sorted name order.
    const CByteView action = BlockOf(section, BlockKind::Action);
    EXPECT_EQ(action.U32(S::action::Flags), S::action::HasIncorrect | S::action::IgnoredByHint);
    EXPECT_EQ(Parameters(action.From(S::action::CommandsAt(action))),
              (std::vector<std::string>{"sound=x", "time=2000"}));

    // A command without parameters keeps one slot of never-filled images.
    const CByteView automatic = BlockOf(section, BlockKind::AutoAction);
    const CByteView sleep = automatic.From(S::autoaction::CommandAt(automatic));
    // The 300 bytes are 108 of command header and one slot of 192, a pair of two 96-byte images.
    // The size is thus the same for no parameter and for one, and only ParameterCount tells them
    // apart.
    EXPECT_EQ(sleep.U32(S::command::Size), 300u);
    EXPECT_EQ(sleep.U32(S::named::ParameterCount), 0u);
    for (const uint32_t image : {S::named::Parameters, S::named::Parameters + S::PairValue})
    {
        EXPECT_EQ(sleep.U16(image + L::ImageCapacityOffset), L::IdImageCapacity);
        EXPECT_EQ(sleep.U16(image + L::ImageHashOffset), 0u);
    }
    EXPECT_EQ(S::GuidAt(automatic, S::autoaction::UnblocksAt(automatic), 0), GuidToId("A"));

    // An empty commands container sets no flag; an event other than "open" is a close.
    const CByteView event = BlockOf(section, BlockKind::SceneEvent);
    EXPECT_EQ(event.U32(S::sceneevent::Flags), 0u);
    // The element has no guid attribute, and the block gets a guid of 0 instead of being refused.
    EXPECT_EQ(event.U64(S::block::Guid), 0u);
    EXPECT_EQ(event.U16(S::sceneevent::Unused + L::ImageCapacityOffset), L::IdImageCapacity);

    // Child elements give their first attribute, or two empty texts.
    const CByteView minigame = BlockOf(section, BlockKind::Minigame);
    EXPECT_EQ(minigame.U32(S::minigame::Flags), S::minigame::HasCommand);
    EXPECT_EQ(ImageText(minigame, S::minigame::HeaderSize + S::PairKey), "k");
    const uint64_t parallel = S::minigame::CommandAt(minigame);
    // There are no unblock inputs, so their list is empty and the command starts at the very
    // offset where the list would have started.
    EXPECT_EQ(parallel, S::minigame::UnblocksAt(minigame));
    EXPECT_EQ(minigame.U32(parallel + S::command::Kind), uint32_t(S::CommandKind::Parallel));
    const CByteView show = minigame.From(parallel + S::container::HeaderSize);
    // The parallel's children lie one after another, so the size of "show" leads to its sibling
    // "say".
    const CByteView say = show.From(show.U32(S::command::Size));
    // The child "mute" has no attributes but still takes a slot, which reads back as an empty key
    // and an empty value, hence "=".
    EXPECT_EQ(Parameters(say), (std::vector<std::string>{"value=hi", "="}));
    EXPECT_EQ(parallel + minigame.U32(parallel), minigame.Size());
}

TEST_F(ScriptCompiler, EachRefusalNamesFileBlockAndAttributeAndGivesNoLevel)
{
    // A case is the XML to load and the full error line expected for it, including the path of
    // elements down to the one at fault.
    struct Case
    {
        const char* name;
        std::string blocks;
        std::string line;
    };
    // An image holds 87 characters, so these two texts lie on either side of the limit: 88 must be
    // refused, and 87 must compile at the end of the test.
    const std::string text88(88, 'x');
    const std::string text87(87, 'x');
    // Every item carries key, value and guid together, so the same helper fills argument lists,
    // which need the pair, and unblock lists, which need the guid.
    const auto inputs = [](const char* list, size_t count, const char* item) {
        std::string text = std::string("<") + list + ">";
        for (size_t i = 0; i < count; ++i)
            text += std::string("<") + item + " key=\"k\" value=\"v\" guid=\"g\"/>";
        return text + "</" + list + ">";
    };
    std::string manyParameters = "<auto_action_block id=\"p\"><commands><say>";
    // This is the smallest count that goes over the stage of 131072 bytes: 108 + 683 * 192 =
    // 131244, while 682 parameters would take 131052 and fit.
    for (int i = 0; i < 683; ++i)
        manyParameters += "<line value=\"v\"/>";
    manyParameters += "</say></commands></auto_action_block>";
    const std::string file = "levels/l/S.xml: scene 'S'/scripts/";
    // The counts sit just past their limits. An external event's argument count is a 16-bit word,
    // so 65536 is the first value it can not hold. A minigame with 682 arguments takes 224 + 682 *
    // 192 = 131168 bytes, 96 over the stage, while 681 would take 130976 and fit.
    const Case cases[] = {
        {"a block id of 88 characters", "<or_block id=\"" + text88 + "\"/>",
         file + "or_block '" + text88 + "': attribute 'id': 88 characters, more than the 87 its image holds"},
        {"an object of 88 characters", "<action_block id=\"a\" object=\"" + text88 + "\"/>",
         file + "action_block 'a': attribute 'object': 88 characters, more than the 87 its image holds"},
        {"a parameter value of 88 characters",
         "<auto_action_block id=\"b\"><commands><hide path=\"" + text88 + "\"/></commands></auto_action_block>",
         file + "auto_action_block 'b'/commands/hide: parameter 'path' value: 88 characters, more than the 87 its "
                "image holds"},
        {"an argument key of 88 characters",
         "<external_event_block id=\"e\"><arguments><a key=\"" + text88 + "\"/></arguments></external_event_block>",
         file + "external_event_block 'e'/arguments/a: attribute 'key': 88 characters, more than the 87 its image "
                "holds"},
        {"65,536 unblock inputs of an external event",
         "<external_event_block id=\"e\">" + inputs("unblock_inputs", 65536, "i") + "</external_event_block>",
         file + "external_event_block 'e': 65536 unblock inputs and 0 arguments: an external event block holds at "
                "most 65535 of each"},
        {"65,536 arguments of an external event",
         "<external_event_block id=\"e\">" + inputs("arguments", 65536, "a") + "</external_event_block>",
         file + "external_event_block 'e': 0 unblock inputs and 65536 arguments: an external event block holds at "
                "most 65535 of each"},
        {"a minigame whose arguments do not fit the stage",
         "<minigame_block id=\"m\">" + inputs("arguments", 682, "a") + "</minigame_block>",
         file + "minigame_block 'm': the block header with its arguments takes 131168 bytes, more than the 131072 of "
                "the writer's stage"},
        {"a command whose parameters do not fit the stage", manyParameters,
         file + "auto_action_block 'p'/commands/say: the command with its parameters takes 131244 bytes, more than "
                "the 131072 of the writer's stage"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The log is emptied for each case; otherwise the summary line, which is the same for
        // every case, would be counted again from the cases before.
        m_Log.Clear();
        EXPECT_EQ(LoadScripts(c.blocks), nullptr);
        EXPECT_EQ(m_Log.Count("qe", vx::misc::LogError, c.line), 1u);
        EXPECT_EQ(m_Log.Count("qe", vx::misc::LogError, "Can not load script for level 'L'"), 1u);
    }
    // The longest texts and counts still compile.
    EXPECT_NE(LoadScripts("<or_block id=\"" + text87 + "\"/><external_event_block id=\"e\">" +
                          inputs("unblock_inputs", 65535, "i") + inputs("arguments", 600, "a") +
                          "</external_event_block>"),
              nullptr);
}

} // namespace
