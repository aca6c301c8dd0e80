/*
 * Checks that the walk over a script section accepts what the compiler writes and refuses damaged
 * bytes. The tests take a section from a loaded level or build one by hand, damage a copy and pass
 * that to WalkScriptDump. A refusal must give false and, where the log is checked, a message with
 * the path and offset of the field at fault. The last test takes the same damage through the
 * loading of a prebuilt level, which must then fail as a whole.
 */
#include "ExactCopy.h"
#include "ScriptFixture.h"

#include "qe/dump/ScriptDumpWalk.h"
#include "vx/misc/LittleEndian.h"
#include "vx/misc/Random.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace qe;
namespace L = qe::layout;
namespace S = qe::layout::script;
using vx::misc::CByteView;

// Script sections copied into heap buffers of their exact size, so that a read past the end is an
// address-sanitizer fault.
class ScriptDump : public qe::test::CScriptFixture
{
protected:
    using SBuffer = qe::test::SExactCopy;
    // Takes the first size bytes, so a smaller size gives a prefix of the section in a buffer that
    // ends exactly there.
    static SBuffer Copy(const std::vector<uint8_t>& bytes, size_t size) { return qe::test::ExactCopy(bytes, size); }

    static std::vector<uint8_t> Bytes(const CByteView& view)
    {
        return std::vector<uint8_t>(view.Data(), view.Data() + view.Size());
    }

    // Gives the bytes as a vector of their own, usable after the level is gone. A failed load is
    // reported with EXPECT, since ASSERT returns without a value and does not compile in a
    // function that returns one; callers get an empty vector and must check for it.
    std::vector<uint8_t> SampleSection()
    {
        const auto data = LoadLevel(VX_SAMPLE_LEVEL);
        EXPECT_NE(data, nullptr);
        return data ? Bytes(data->GetScriptSection()) : std::vector<uint8_t>();
    }
};

// Every field the walk reads, as the dump prints them.
class CFieldCounter final : public ILevelDumpVisitor
{
public:
    void OnField(uint64_t, std::string_view, std::string_view) override { ++m_Fields; }
    size_t m_Fields = 0;
};

// The magic alone is a section without levels; any other prefix cuts a record.
TEST_F(ScriptDump, TheSampleSectionPassesAndEveryPrefixOfItIsRefused)
{
    const std::vector<uint8_t> sample = SampleSection();
    // The sample has to reach past the first scene header, or the prefixes below would never cut
    // into a block.
    ASSERT_GT(sample.size(), FirstBlock);
    EXPECT_TRUE(WalkScriptDump(Copy(sample, sample.size()).View()));
    EXPECT_TRUE(WalkScriptDump(Copy(sample, L::section::ScriptMagicSize).View()));
    for (size_t size = 0; size < sample.size(); ++size)
    {
        // A size of 4 is the one prefix that passes, and it is checked above. A size of 0 is tried
        // too and must be refused, as it lacks the magic.
        if (size != L::section::ScriptMagicSize)
        {
            EXPECT_FALSE(WalkScriptDump(Copy(sample, size).View())) << size;
        }
    }
}

TEST_F(ScriptDump, DamagedBytesAreRefusedOrWalkedButNeverReadPastTheEnd)
{
    const std::vector<uint8_t> sample = SampleSection();
    ASSERT_FALSE(sample.empty());
    // A fixed seed gives the same flips on each run, so a failure can be repeated.
    vx::misc::Srand(2031);
    int accepted = 0;
    for (int flip = 0; flip < 2000; ++flip)
    {
        SBuffer buffer = Copy(sample, sample.size());
        // Scales the random number to an index from 0 to size - 1. Dividing by RandMax + 1 rather
        // than RandMax keeps the largest random number from giving an index one past the end.
        const size_t at = static_cast<size_t>(vx::misc::Rand()) * sample.size() / (vx::misc::RandMax + 1);
        // The mask is between 1 and 255, never 0, so the byte always changes. The buffer is copied
        // anew for each flip, so exactly one byte differs from the sample.
        buffer.bytes[at] ^= static_cast<uint8_t>(1 + vx::misc::Rand() % 255);
        CFieldCounter fields;
        if (WalkScriptDump(buffer.View(), &fields))
        {
            ++accepted;
            EXPECT_GT(fields.m_Fields, 0u);
        }
    }
    // Guids, flags and the padding of texts take any byte; sizes, counts, offsets and capacities do not.
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, 2000);
}

TEST_F(ScriptDump, EachDamagedFieldIsRefusedNamingItsPathAndOffset)
{
    const auto data = LoadScripts(
        "<action_block guid=\"A\" id=\"a\" object=\"o\"><condition_inputs><i guid=\"B\"/></condition_inputs>"
        "<correct_commands><sequence><hide path=\"o\"/></sequence></correct_commands>"
        "<commands active_object=\"k\"><show path=\"o\"/></commands></action_block>"
        "<scene_block id=\"s\" object=\"o\" scene=\"T\"><postopen_commands><sleep/></postopen_commands>"
        "</scene_block>");
    ASSERT_NE(data, nullptr);
    const std::vector<uint8_t> section = Bytes(data->GetScriptSection());

    // The level at 4, its scene at 112, the action block at 200: its condition at 516, its correct sequence at
    // 524 holding "hide" at 536, its reaction at 836; the scene block at 1240.
    constexpr uint64_t level = 4, scene = FirstScene, action = FirstBlock, sequence = action + 324,
                       hide = sequence + 12, reaction = hide + 300, sceneBlock = reaction + 404;
    // The offsets above are added up by hand: 324 is the action header of 316 and one guid of 8,
    // 12 a container header, 300 a command with one slot, 404 a reaction header of 104 and its
    // command. If the layout moves, this stops the test before the damage lands in the wrong
    // fields.
    ASSERT_EQ(section.size(), sceneBlock + S::sceneblock::HeaderSize + 300);
    // A case overwrites the four bytes at offset with value; refusal is the field's path and its
    // offset within the section.
    struct Case
    {
        const char* name;
        uint64_t offset;
        uint32_t value;
        std::string refusal;
    };
    const std::string at = "level[0].scene[0].";
    // The field named is where the walk notices the fault, not always the one overwritten. With a
    // block size of 1036 instead of 1040, the reaction, 836 + 404 = 1240, ends past the block's
    // end at 1236, so its size at 932 is reported. Two parameters need 108 + 2 * 192 = 492 bytes
    // but the command has 300, so its size at 536 is named and not its count.
    const Case cases[] = {
        {"a level size of 0", level + S::level::Size, 0, "level[0].bytes at offset 108"},
        {"a block count that is not the scenes' sum", level + S::level::BlockCount, 3,
         "level[0].block_count at offset 104"},
        {"more scenes than bytes", level + S::level::SceneCount, 0x10000000, "level[0].scene_count at offset 100"},
        {"a scene size of 0", scene + S::scene::Size, 0, at + "bytes at offset 196"},
        {"a kind offset inside the scene header", scene + S::scene::StartOffset(S::BlockKind::Environment), 80,
         at + "environment_block_offset at offset 128"},
        {"a kind offset before the previous one", scene + S::scene::StartOffset(S::BlockKind::AutoAction), 88,
         at + "auto_action_block_offset at offset 136"},
        {"a kind's blocks ending before the next kind", scene + S::scene::ActionCount, 0,
         at + "action_block at offset 200"},
        {"a block size of 0", action + S::block::Size, 0, at + "action_block[0].bytes at offset 200"},
        {"a block size short of its parts", action + S::block::Size, 1036,
         at + "action_block[0].reaction[0].bytes at offset 932"},
        {"more condition inputs than bytes", action + S::action::ConditionCount, 0xFFFFFFFF,
         at + "action_block[0].condition at offset 516"},
        {"a wrong image capacity", action + S::action::Object, 0x00590001, at + "action_block[0].object at offset 308"},
        {"a command kind of 7", sequence + S::command::Kind, 7, at + "action_block[0].correct.kind at offset 528"},
        {"a container without its child", sequence + S::container::ChildCount, 0,
         at + "action_block[0].correct.child at offset 536"},
        {"a parameter count its size does not hold", hide + S::named::ParameterCount, 2,
         at + "action_block[0].correct.child[0].bytes at offset 536"},
        {"a has-command word of 2", reaction + S::reaction::HasCommand, 2,
         at + "action_block[0].reaction[0].has_command at offset 936"},
        {"a post-open offset away from its command", sceneBlock + S::sceneblock::PostOpenOffset, 0,
         at + "scene_block[0].post_open_offset at offset 1552"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SBuffer buffer = Copy(section, section.size());
        vx::misc::WriteLeU32(&buffer.bytes[c.offset], c.value);
        m_Log.Clear();
        EXPECT_FALSE(WalkScriptDump(buffer.View()));
        // The colon after the refusal closes the offset, so that 108 does not also match a longer
        // number beginning with the same digits.
        EXPECT_EQ(m_Log.CountContaining("Script dump refused: " + c.refusal + ": "), 1u);
        // One error in all: the walk stops at the first fault and does not report others that
        // follow from it.
        EXPECT_EQ(m_Log.CountAtLeast(vx::misc::LogError), 1u);
    }
}

// A section of one auto action block whose command is depth sequences, each holding the next, the innermost
// empty (XML nests too little to write it).
std::vector<uint8_t> NestedCommands(uint32_t depth)
{
    // Sizes are worked out from the inside outwards, as each record's size includes everything
    // within it; the buffer is then filled from the front, with at moving from header to header.
    const uint32_t blockSize = S::autoaction::HeaderSize + depth * S::container::HeaderSize;
    const uint32_t sceneSize = S::scene::HeaderSize + blockSize;
    std::vector<uint8_t> bytes(L::section::ScriptMagicSize + S::level::HeaderSize + sceneSize, 0);
    uint8_t* at = bytes.data();
    vx::misc::WriteLeU32(at, L::ScriptMagic);
    at += L::section::ScriptMagicSize;
    vx::IdString("L").WriteRecord(at + S::level::Id);
    vx::misc::WriteLeU32(at + S::level::SceneCount, 1);
    vx::misc::WriteLeU32(at + S::level::BlockCount, 1);
    vx::misc::WriteLeU32(at + S::level::Size, S::level::HeaderSize + sceneSize);
    at += S::level::HeaderSize;
    // The only block is an auto action, so the kinds up to and including it start right after the
    // scene header, and the kinds after it start at the scene's end. Any other values would have
    // the section refused before its commands are reached.
    for (uint32_t k = 1; k < S::BlockKindCount; ++k)
        vx::misc::WriteLeU32(at + S::scene::StartOffset(S::BlockKind(k)),
                             k <= uint32_t(S::BlockKind::AutoAction) ? S::scene::HeaderSize : sceneSize);
    vx::misc::WriteLeU32(at + S::scene::CountOffset(S::BlockKind::AutoAction), 1);
    vx::misc::WriteLeU32(at + S::scene::Size, sceneSize);
    at += S::scene::HeaderSize;
    vx::misc::WriteLeU32(at + S::block::Size, blockSize);
    vx::IdString("n").WriteRecord(at + S::block::Id);
    vx::misc::WriteLeU32(at + S::autoaction::Flags, S::autoaction::HasCommand);
    at += S::autoaction::HeaderSize;
    for (uint32_t level = 0; level < depth; ++level, at += S::container::HeaderSize)
    {
        // Each sequence counts itself and all those inside it. With a depth of 64 the outermost
        // has 64 * 12 = 768 bytes and the innermost 12, its header alone, with a child count of 0.
        vx::misc::WriteLeU32(at + S::command::Size, (depth - level) * S::container::HeaderSize);
        vx::misc::WriteLeU32(at + S::command::Kind, uint32_t(S::CommandKind::Sequence));
        vx::misc::WriteLeU32(at + S::container::ChildCount, level + 1 < depth ? 1 : 0);
    }
    return bytes;
}

// Tries both sides of the limit. The two sections are built the same way, so depth is the only
// reason for the second to be refused, which the message confirms.
TEST_F(ScriptDump, CommandsNestAtMostSixtyFourDeep)
{
    const std::vector<uint8_t> deepest = NestedCommands(64);
    EXPECT_TRUE(WalkScriptDump(Copy(deepest, deepest.size()).View()));
    const std::vector<uint8_t> tooDeep = NestedCommands(65);
    EXPECT_FALSE(WalkScriptDump(Copy(tooDeep, tooDeep.size()).View()));
    EXPECT_EQ(m_Log.CountContaining("commands nest deeper than 64"), 1u);
}

TEST_F(ScriptDump, ADamagedPrebuiltSectionFailsTheLevel)
{
    const auto data = LoadLevel(VX_SAMPLE_LEVEL);
    ASSERT_NE(data, nullptr);
    std::vector<uint8_t> dump = data->GetPrebuiltDump();
    // The word read here is the length of what comes before the script section in the dump, so
    // dump[length] is the first byte of the script magic.
    const uint32_t length = CByteView(dump.data(), dump.size()).U32(L::section::Length);
    // The undamaged dump must load first; otherwise the failure below could have a cause other
    // than the changed size.
    ASSERT_NE(LoadPrebuilt(dump, "levels/_b_whole.xml"), nullptr);
    // The index skips the 4 bytes of magic to reach the level's size. The offset of 108 in the
    // message is 4 + 104, counted from the start of the script section and not of the dump.
    vx::misc::WriteLeU32(&dump[length + 4 + S::level::Size], 0);
    m_Log.Clear();
    EXPECT_EQ(LoadPrebuilt(dump, "levels/_b_damaged.xml"), nullptr);
    EXPECT_EQ(m_Log.CountContaining("Script dump refused: level[0].bytes at offset 108"), 1u);
    EXPECT_EQ(m_Log.Count("qe", vx::misc::LogError, "Can not load script for level"), 1u);
}

} // namespace
