/*
 * Pins the byte arithmetic of compiled script records: where a block's lists begin, where a
 * scene's blocks of one kind lie, and how large headers and named commands are. The expected
 * offsets are literal numbers, so a change of layout cannot quietly move the tests along with it.
 * Records are zero-filled buffers in which just the words under test are set through chained
 * setters, and the layout functions read them back through a byte view. The buffers hold headers,
 * not whole scripts, so the functions are asked for positions that may lie beyond the buffer.
 */
#include "qe/dump/ScriptLayout.h"

#include "vx/misc/LittleEndian.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{

namespace S = qe::layout::script;
using vx::misc::CByteView;

// A record of zero bytes with a few words set, large enough for any header.
class CRecord
{
public:
    // Returns the record itself so that calls chain into one initializer. The offset is not
    // checked: offset + 4 must stay within the 1024 bytes.
    CRecord& U32(uint32_t offset, uint32_t value)
    {
        vx::misc::WriteLeU32(m_Bytes.data() + offset, value);
        return *this;
    }
    CRecord& U16(uint32_t offset, uint32_t value)
    {
        vx::misc::WriteLeU16(m_Bytes.data() + offset, value);
        return *this;
    }
    CByteView View() const { return CByteView(m_Bytes.data(), m_Bytes.size()); }

private:
    // The parenthesised form gives 1024 zero bytes; braces around the number would make a vector
    // of a single byte.
    std::vector<uint8_t> m_Bytes = std::vector<uint8_t>(1024);
};

// One row of the table: a record, the layout function to call on it, and the byte offset it must
// return, counted from the record's start.
struct ListCase
{
    const char* name;
    CRecord record;
    std::function<uint64_t(const CByteView&)> at;
    uint64_t expected;
};

// Counts of 2 conditions, 3 unblocks, 5 blocks, 7 loops and 1 argument make every list start distinct.
TEST(ScriptLayout, ListsStartAfterTheListsBeforeThem)
{
    // Guids take 8 bytes and arguments 192. Action commands thus start at 316 + (2 + 3) * 8 = 356,
    // and minigame unblocks at 224 + 192 + 2 * 8 = 432. An auto action with the HasCommand flag
    // has its command right behind the header, so the word written at offset HeaderSize is that
    // command's own size, 300, and the unblocks follow at 416. Post-open and the minigame command
    // come from a stored offset instead of a sum.
    const std::vector<ListCase> cases = {
        {"action conditions", CRecord().U32(S::action::ConditionCount, 2), S::action::ConditionsAt, 316},
        {"action unblocks", CRecord().U32(S::action::ConditionCount, 2), S::action::UnblocksAt, 316 + 16},
        {"action commands", CRecord().U32(S::action::ConditionCount, 2).U32(S::action::UnblockCount, 3),
         S::action::CommandsAt, 316 + 40},
        {"environment blocks", CRecord().U32(S::environment::UnblockCount, 3), S::environment::BlocksAt, 216 + 24},
        {"environment reactions",
         CRecord().U32(S::environment::UnblockCount, 3).U32(S::environment::BlockCount, 5),
         S::environment::ReactionsAt, 216 + 64},
        {"auto action without command", CRecord().U32(S::autoaction::UnblockCount, 3), S::autoaction::UnblocksAt,
         116},
        {"auto action after its command",
         CRecord().U32(S::autoaction::Flags, S::autoaction::HasCommand).U32(S::autoaction::HeaderSize, 300),
         S::autoaction::UnblocksAt, 116 + 300},
        {"scene block pre-open",
         CRecord().U32(S::sceneblock::UnblockCount, 3).U32(S::sceneblock::BlockCount, 5), S::sceneblock::PreOpenAt,
         316 + 64},
        {"scene block post-open", CRecord().U32(S::sceneblock::PostOpenOffset, 700), S::sceneblock::PostOpenAt, 700},
        {"minigame conditions", CRecord().U32(S::minigame::ArgumentCount, 1), S::minigame::ConditionsAt, 224 + 192},
        {"minigame unblocks", CRecord().U32(S::minigame::ArgumentCount, 1).U32(S::minigame::ConditionCount, 2),
         S::minigame::UnblocksAt, 224 + 192 + 16},
        {"minigame command", CRecord().U32(S::minigame::CommandOffset, 600), S::minigame::CommandAt, 600},
        {"scene event command", CRecord().U32(S::sceneevent::UnblockCount, 3), S::sceneevent::CommandAt, 212 + 24},
        {"group members", CRecord().U32(S::group::UnblockCount, 3).U32(S::group::BlockCount, 5),
         S::group::MembersAt, 120 + 64},
        {"cycle loops", CRecord().U32(S::cycle::UnblockCount, 3).U32(S::cycle::BlockCount, 5), S::cycle::LoopsAt,
         124 + 64},
        {"cycle members",
         CRecord().U32(S::cycle::UnblockCount, 3).U32(S::cycle::BlockCount, 5).U32(S::cycle::LoopCount, 7),
         S::cycle::MembersAt, 124 + 120},
        {"or inputs", CRecord().U32(S::orblock::InputCount, 3), S::orblock::InputsAt, 112},
        // The two counts are u16 side by side: the unblock count must not leak into the argument count.
        {"external event unblocks",
         CRecord().U16(S::externalevent::UnblockCount, 3).U16(S::externalevent::ArgumentCount, 1),
         S::externalevent::UnblocksAt, 112 + 192},
        {"container child", CRecord().U32(S::container::ChildCount, 3), S::container::FirstChildAt, 12},
        {"reaction command", CRecord(), S::reaction::CommandAt, 104},
    };
    for (const ListCase& c : cases)
        EXPECT_EQ(c.at(c.record.View()), c.expected) << c.name;
}

TEST(ScriptLayout, CountsReachFarPastThirtyTwoBits)
{
    // The counts must be widened before they are added or multiplied. Two lists of 0xFFFFFFFF
    // guids end at 68,719,476,844, while the sum of the counts alone would already wrap in 32
    // bits. The record is far shorter, so LoopsAt must compute the position without reading there.
    const CRecord record = CRecord().U32(S::cycle::UnblockCount, 0xFFFFFFFF).U32(S::cycle::BlockCount, 0xFFFFFFFF);
    EXPECT_EQ(S::cycle::LoopsAt(record.View()), 124 + 16 * uint64_t{0xFFFFFFFF});
}

// Each kind's count and start words, and where its blocks end: at the next kind's start, the last kind's at the
// scene record's size.
TEST(ScriptLayout, SceneRecordLocatesEachKind)
{
    CRecord record;
    record.U32(S::scene::ActionCount, 1).U32(S::scene::Size, 900);
    // Starts at 1 because actions have no start word to set: they begin right after the scene
    // header, at 88. Kind k gets count k + 1 and start 100 * k, so a neighbour's word read by
    // mistake gives a different number.
    for (uint32_t k = 1; k < S::BlockKindCount; ++k)
        record.U32(S::scene::CountOffset(S::BlockKind(k)), k + 1).U32(S::scene::StartOffset(S::BlockKind(k)),
                                                                       100 * k);
    const CByteView view = record.View();

    EXPECT_EQ(S::scene::GetStart(view, S::BlockKind::Action), 88u);
    EXPECT_EQ(S::scene::GetEnd(view, S::BlockKind::Action), 100u);
    EXPECT_EQ(S::scene::GetCount(view, S::BlockKind::Action), 1u);
    EXPECT_EQ(S::scene::CountOffset(S::BlockKind::Environment), 12u);
    EXPECT_EQ(S::scene::StartOffset(S::BlockKind::Cycle), 64u);
    EXPECT_EQ(S::scene::GetStart(view, S::BlockKind::Or), 800u);
    EXPECT_EQ(S::scene::GetEnd(view, S::BlockKind::Or), 900u);
    EXPECT_EQ(S::scene::GetCount(view, S::BlockKind::Or), 9u);
    // The last kind has no next start, so its end is the scene's Size word. That is 900 here, as
    // is its start, which leaves an empty range.
    EXPECT_EQ(S::scene::GetEnd(view, S::BlockKind::ExternalEvent), 900u);
}

TEST(ScriptLayout, HeaderSizesFollowTheKindOrder)
{
    // Indexed by the numeric value of BlockKind, so reordering the kinds breaks this table. A kind
    // added at the end without a number here would be compared with 0.
    const uint32_t expected[S::BlockKindCount] = {316, 216, 116, 316, 224, 212, 120, 124, 112, 112};
    for (uint32_t k = 0; k < S::BlockKindCount; ++k)
        EXPECT_EQ(S::HeaderSize(S::BlockKind(k)), expected[k]) << k;
}

TEST(ScriptLayout, NamedCommandHoldsOneSlotAtLeast)
{
    // A parameter slot is 192 bytes and the first starts at 108. No parameters and one parameter
    // therefore both need 108 + 192 = 300 bytes, and two need 492.
    EXPECT_EQ(S::named::RecordSize(0), 300u);
    EXPECT_EQ(S::named::RecordSize(2), 492u);
    EXPECT_EQ(S::named::ParameterAt(1), 300u);
}

TEST(ScriptLayout, GuidsAreReadFromTheirList)
{
    // Guid 1 lies 8 bytes into the list, at 112 + 8 = 120, low word first: the word at 120 gives
    // the lower half and the word at 124 the upper. Two guids end at 112 + 16 = 128.
    const CRecord record = CRecord().U32(S::orblock::HeaderSize + 8, 0x11223344).U32(S::orblock::HeaderSize + 12,
                                                                                        0x55667788);
    EXPECT_EQ(S::GuidAt(record.View(), S::orblock::InputsAt(record.View()), 1), 0x5566778811223344u);
    EXPECT_EQ(S::GuidsEnd(S::orblock::HeaderSize, 2), 128u);
}

} // namespace
