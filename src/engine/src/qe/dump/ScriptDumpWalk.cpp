/*
 * Walks a compiled script section from its magic down through levels, scenes, blocks, reactions
 * and nested commands, and refuses it at the first value that does not hold together. Control goes
 * top down: a record's reader checks its header and size first, then hands the bytes inside that
 * size to the readers of its parts. Readers of whole records give their length back through size,
 * while readers of parts move a shared cursor forward, so the next part starts where the last one
 * ended. A reader that returns false ends the whole walk, because its callers pass the false on.
 * With a visitor the fields are also shown along the way; without one the same size and count
 * checks still run.
 */
#include "qe/dump/ScriptDumpWalk.h"

#include "DumpWalker.h"

#include "qe/dump/LevelLayout.h"
#include "qe/dump/ScriptLayout.h"
#include "qe/dump/ScriptXmlNames.h"

#include <cinttypes>
#include <cstdio>
#include <string>

namespace qe
{

namespace
{

namespace L = layout;
namespace S = layout::script;
using S::BlockKind;

// One walk over a script section. A cursor is the offset where the next part of a record starts.
class CScriptWalker : private CDumpWalker
{
public:
    CScriptWalker(const vx::misc::CByteView& section, ILevelDumpVisitor* visitor)
        : CDumpWalker(section, visitor, "Script")
    {
    }

    bool Walk();

private:
    // In the record readers, start and end bound the bytes the record may use, and size is meant
    // for the caller only after a true result.
    bool Level(uint64_t start, uint64_t end, uint64_t& size);
    // Unlike size, blocks is a running total: the scene adds its own blocks to what the earlier
    // scenes of the level left there.
    bool Scene(uint64_t start, uint64_t end, uint64_t& size, uint64_t& blocks);
    bool Block(uint64_t start, uint64_t end, BlockKind kind, uint64_t& size);
    // The kind's own header fields and the parts after the header, in record order.
    bool BlockParts(uint64_t start, uint64_t end, BlockKind kind, uint64_t& cursor);
    bool Id(uint64_t offset, std::string_view field) { return Image(offset, field, L::IdImageCapacity); }
    bool Guids(uint64_t& cursor, uint64_t end, uint64_t count, std::string_view name);
    bool Pairs(uint64_t& cursor, uint64_t end, uint64_t count, std::string_view name);
    bool Reactions(uint64_t& cursor, uint64_t end, uint64_t count);
    // A command where present says.
    bool OptionalCommand(uint64_t& cursor, uint64_t end, bool present, std::string_view name);
    // The block's word at field points at the command starting at cursor.
    bool CommandOffset(uint64_t block, uint32_t field, uint64_t cursor, std::string_view name);
    bool Command(uint64_t start, uint64_t end, uint32_t depth, uint64_t& size);
};

bool CScriptWalker::Walk()
{
    // Has to come before the read of the magic, which would otherwise reach past the end of a
    // section shorter than that.
    if (!m_File.Contains(0, L::section::ScriptMagicSize))
        return Fail(0, "section", "%" PRIu64 " bytes hold no magic", m_File.Size());
    const uint32_t magic = m_File.U32(0);
    // The magic is shown before it is compared, so a visitor also sees the value of a section that
    // is then refused.
    if (m_Visitor)
    {
        // The text takes "0x", eight digits and the terminator, 11 of the 16 characters.
        char text[16];
        std::snprintf(text, sizeof(text), "0x%08X", magic);
        Show(0, "magic", text);
    }
    if (magic != L::ScriptMagic)
        return Fail(0, "magic", "0x%08X is not a script section of version %u", magic, L::FormatVersion);
    // No count of levels is stored: they follow one another until the section's bytes are used up.
    // A section that holds just the magic therefore passes with no levels.
    uint64_t cursor = L::section::ScriptMagicSize;
    for (int64_t i = 0; cursor < m_File.Size(); ++i)
    {
        const CPart part(m_Path, "level", i);
        uint64_t size = 0;
        if (!Level(cursor, m_File.Size(), size))
            return false;
        // The next level starts right behind this one, so the loop ends normally when the sizes
        // add up to the end of the section.
        cursor += size;
    }
    return true;
}

bool CScriptWalker::Level(uint64_t start, uint64_t end, uint64_t& size)
{
    if (!Fits(start, S::level::HeaderSize, end))
        return Fail(start, "bytes", "a level header does not fit into the %" PRIu64 " bytes left", end - start);
    if (!Id(start + S::level::Id, "id"))
        return false;
    const uint32_t sceneCount = U32(start + S::level::SceneCount, "scene_count");
    const uint32_t blockCount = U32(start + S::level::BlockCount, "block_count");
    const uint32_t bytes = U32(start + S::level::Size, "bytes");
    // Must pass before the header size is taken from bytes below: both are unsigned, and a smaller
    // bytes would wrap to a huge room.
    if (!CheckSize(start + S::level::Size, bytes, S::level::HeaderSize, start, end))
        return false;
    // A scene takes at least its header, so a count too large for the level is refused at the
    // count itself, before any scene is read. The product is made in 64 bits, since a large 32 bit
    // count could wrap and look small.
    if (uint64_t{sceneCount} * S::scene::HeaderSize > bytes - S::level::HeaderSize)
        return Fail(start + S::level::SceneCount, "scene_count", "%u scenes do not fit into %u bytes", sceneCount,
                    bytes - S::level::HeaderSize);
    // Collected over all scenes through the lambda's reference and then compared with the header:
    // scenes of 3 and 4 blocks need a block_count of 7.
    uint64_t blocks = 0;
    if (!Records(start + S::level::HeaderSize, start + bytes, sceneCount, "scene",
                 [&](uint64_t at, uint64_t limit, uint64_t& sceneSize) { return Scene(at, limit, sceneSize, blocks); }))
        return false;
    if (blocks != blockCount)
        return Fail(start + S::level::BlockCount, "block_count", "%u, not the %" PRIu64 " blocks of its scenes",
                    blockCount, blocks);
    size = bytes;
    return true;
}

// Works in two passes over the block kinds. The first shows the counts and offsets and proves the
// offsets are in order; the second walks the blocks between them. The second pass depends on the
// first, since it takes differences of those offsets.
bool CScriptWalker::Scene(uint64_t start, uint64_t end, uint64_t& size, uint64_t& blocks)
{
    if (!Fits(start, S::scene::HeaderSize, end))
        return Fail(start, "bytes", "a scene header does not fit into the %" PRIu64 " bytes left", end - start);
    ShowGuid(start + S::scene::Guid, "guid");
    // Read without showing it, because the offset checks need the size early; it is shown after
    // the counts and offsets.
    const uint32_t bytes = m_File.U32(start + S::scene::Size);
    if (!CheckSize(start + S::scene::Size, bytes, S::scene::HeaderSize, start, end))
        return false;
    const vx::misc::CByteView record = m_File.Part(start, bytes);
    // Starting at the header size keeps the first stored offset from pointing into the header.
    // From then on each offset may equal the one before, which leaves no bytes between them, but
    // may not go back. With previous at 200 and a scene of 500 bytes, 200 and 500 pass while 199
    // and 501 fail.
    uint32_t previous = S::scene::HeaderSize;
    for (uint32_t k = 0; k < S::BlockKindCount; ++k)
    {
        const BlockKind kind = BlockKind(k);
        const std::string name(xml::BlockElement(kind).Text());
        U32(start + S::scene::CountOffset(kind), name + "_count");
        // An action has a count but no offset read here; its start comes from GetStart in the
        // second pass.
        if (kind == BlockKind::Action)
            continue;
        const uint32_t first = U32(start + S::scene::StartOffset(kind), name + "_offset");
        if (first < previous || first > bytes)
            return Fail(start + S::scene::StartOffset(kind), name + "_offset",
                        "%u does not lie between %u and the scene's %u bytes", first, previous, bytes);
        previous = first;
    }
    U32(start + S::scene::Size, "bytes");
    for (uint32_t k = 0; k < S::BlockKindCount; ++k)
    {
        const BlockKind kind = BlockKind(k);
        const std::string name(xml::BlockElement(kind).Text());
        const uint32_t count = S::scene::GetCount(record, kind);
        const uint32_t first = S::scene::GetStart(record, kind);
        const uint32_t last = S::scene::GetEnd(record, kind);
        // Bounds the count by the bytes of this kind alone, not of the whole scene, again with a
        // 64 bit product. The unsigned last - first relies on the order checked in the first pass.
        if (uint64_t{count} * S::HeaderSize(kind) > last - first)
            return Fail(start + S::scene::CountOffset(kind), name + "_count", "%u blocks do not fit into %u bytes",
                        count, last - first);
        if (!Records(start + first, start + last, count, name,
                     [&](uint64_t at, uint64_t limit, uint64_t& blockSize) {
                         return Block(at, limit, kind, blockSize);
                     }))
            return false;
        // Counted after the blocks of this kind have been walked, so the total holds just blocks
        // that passed.
        blocks += count;
    }
    size = bytes;
    return true;
}

// The header length depends on the kind, and the parts behind it have no sizes of their own in the
// block. BlockParts moves cursor over them, and it has to land exactly on the block's end.
bool CScriptWalker::Block(uint64_t start, uint64_t end, BlockKind kind, uint64_t& size)
{
    const uint32_t header = S::HeaderSize(kind);
    if (!Fits(start, header, end))
        return Fail(start, "bytes", "a header of %u bytes does not fit into the %" PRIu64 " bytes left", header,
                    end - start);
    const uint32_t bytes = U32(start + S::block::Size, "bytes");
    if (!CheckSize(start + S::block::Size, bytes, header, start, end))
        return false;
    ShowGuid(start + S::block::Guid, "guid");
    uint64_t cursor = start + header;
    if (!Id(start + S::block::Id, "id") || !BlockParts(start, start + bytes, kind, cursor))
        return false;
    // The parts are kept within the block's end, so the cursor can only stop short. A block at
    // 1000 with 80 bytes whose parts end at 1072 is refused with 8 bytes left over.
    if (cursor != start + bytes)
        return Fail(cursor, "bytes", "the block's parts end %" PRIu64 " bytes before it", start + bytes - cursor);
    size = bytes;
    return true;
}

// Each case reads the fixed fields first and then walks the variable parts. The order in the &&
// chains is the order of the record: each call starts at the cursor the call before it left, so
// swapping two would read one part as another. The chain stops at the first part that fails.
bool CScriptWalker::BlockParts(uint64_t start, uint64_t end, BlockKind kind, uint64_t& cursor)
{
    switch (kind)
    {
    case BlockKind::Action:
    {
        namespace A = S::action;
        if (!Id(start + A::Object, "object") || !Id(start + A::ActiveObject, "active_object"))
            return false;
        const uint32_t conditions = U32(start + A::ConditionCount, "condition_count");
        const uint32_t unblocks = U32(start + A::UnblockCount, "unblock_count");
        const uint32_t flags = U32(start + A::Flags, "flags");
        const uint32_t reactions = U32(start + A::ReactionCount, "reaction_count");
        // Two guid lists, then up to two commands chosen by the flags, then the reactions. A
        // command whose flag is clear takes no bytes, so the next part starts at the same cursor.
        return Guids(cursor, end, conditions, "condition") && Guids(cursor, end, unblocks, "unblock") &&
               OptionalCommand(cursor, end, flags & A::HasCorrect, "correct") &&
               OptionalCommand(cursor, end, flags & A::HasIncorrect, "incorrect") &&
               Reactions(cursor, end, reactions);
    }
    case BlockKind::Environment:
    {
        namespace E = S::environment;
        if (!Id(start + E::Object, "object"))
            return false;
        const uint32_t unblocks = U32(start + E::UnblockCount, "unblock_count");
        const uint32_t blocks = U32(start + E::BlockCount, "block_count");
        const uint32_t reactions = U32(start + E::ReactionCount, "reaction_count");
        return Guids(cursor, end, unblocks, "unblock") && Guids(cursor, end, blocks, "block") &&
               Reactions(cursor, end, reactions);
    }
    case BlockKind::AutoAction:
    {
        const uint32_t unblocks = U32(start + S::autoaction::UnblockCount, "unblock_count");
        const uint32_t flags = U32(start + S::autoaction::Flags, "flags");
        // Here the command stands before the guid list; the other kinds with an optional command
        // have their guids first.
        return OptionalCommand(cursor, end, flags & S::autoaction::HasCommand, "command") &&
               Guids(cursor, end, unblocks, "unblock");
    }
    case BlockKind::Scene:
    {
        namespace B = S::sceneblock;
        if (!Id(start + B::Object, "object") || !Id(start + B::Scene, "scene"))
            return false;
        const uint32_t unblocks = U32(start + B::UnblockCount, "unblock_count");
        const uint32_t flags = U32(start + B::Flags, "flags");
        const uint32_t blocks = U32(start + B::BlockCount, "block_count");
        U32(start + B::PostOpenOffset, "post_open_offset");
        // The offset of the post_open command can be checked only once pre_open has been walked,
        // as that command's length varies. If pre_open ends 140 bytes into the block, the field
        // must be 140. With the flag clear the field is shown but its value is not checked.
        return Guids(cursor, end, unblocks, "unblock") && Guids(cursor, end, blocks, "block") &&
               OptionalCommand(cursor, end, flags & B::HasPreOpen, "pre_open") &&
               (!(flags & B::HasPostOpen) || CommandOffset(start, B::PostOpenOffset, cursor, "post_open_offset")) &&
               OptionalCommand(cursor, end, flags & B::HasPostOpen, "post_open");
    }
    case BlockKind::Minigame:
    {
        namespace M = S::minigame;
        if (!Id(start + M::Name, "minigame"))
            return false;
        const uint32_t conditions = U32(start + M::ConditionCount, "condition_count");
        const uint32_t unblocks = U32(start + M::UnblockCount, "unblock_count");
        U32(start + M::CommandOffset, "command_offset");
        const uint32_t arguments = U32(start + M::ArgumentCount, "argument_count");
        const uint32_t flags = U32(start + M::Flags, "flags");
        // The command comes last, behind pairs and guids of varying number, so its stored offset
        // is compared with the cursor just before it is walked, and only if the flag says there is
        // one.
        return Pairs(cursor, end, arguments, "argument") && Guids(cursor, end, conditions, "condition") &&
               Guids(cursor, end, unblocks, "unblock") &&
               (!(flags & M::HasCommand) || CommandOffset(start, M::CommandOffset, cursor, "command_offset")) &&
               OptionalCommand(cursor, end, flags & M::HasCommand, "command");
    }
    case BlockKind::SceneEvent:
    {
        namespace V = S::sceneevent;
        // The field is still read as an id, and one that can not be read refuses the block.
        if (!Id(start + V::Unused, "unused"))
            return false;
        const uint32_t unblocks = U32(start + V::UnblockCount, "unblock_count");
        const uint32_t flags = U32(start + V::Flags, "flags");
        return Guids(cursor, end, unblocks, "unblock") &&
               OptionalCommand(cursor, end, flags & V::HasCommand, "command");
    }
    case BlockKind::Group:
    {
        const uint32_t unblocks = U32(start + S::group::UnblockCount, "unblock_count");
        const uint32_t blocks = U32(start + S::group::BlockCount, "block_count");
        const uint32_t members = U32(start + S::group::MemberCount, "member_count");
        return Guids(cursor, end, unblocks, "unblock") && Guids(cursor, end, blocks, "block") &&
               Guids(cursor, end, members, "member");
    }
    case BlockKind::Cycle:
    {
        const uint32_t unblocks = U32(start + S::cycle::UnblockCount, "unblock_count");
        const uint32_t blocks = U32(start + S::cycle::BlockCount, "block_count");
        const uint32_t loops = U32(start + S::cycle::LoopCount, "loop_count");
        const uint32_t members = U32(start + S::cycle::MemberCount, "member_count");
        return Guids(cursor, end, unblocks, "unblock") && Guids(cursor, end, blocks, "block") &&
               Guids(cursor, end, loops, "loop") && Guids(cursor, end, members, "member");
    }
    case BlockKind::Or:
        return Guids(cursor, end, U32(start + S::orblock::InputCount, "input_count"), "input");
    case BlockKind::ExternalEvent:
    {
        // Both counts are 16 bit words here, where the other kinds use 32 bits.
        const uint16_t unblocks = U16(start + S::externalevent::UnblockCount, "unblock_count");
        const uint16_t arguments = U16(start + S::externalevent::ArgumentCount, "argument_count");
        return Pairs(cursor, end, arguments, "argument") && Guids(cursor, end, unblocks, "unblock");
    }
    }
    // Each case returns, so this is reached just for a value that no case names.
    return false;
}

// Checks the whole list against the room left at once, then moves the cursor behind it; on failure
// the cursor stays. The counts come from fields of at most 32 bits, so the 64 bit product does not
// wrap. The cursor must not be past end, or the unsigned room would be huge.
bool CScriptWalker::Guids(uint64_t& cursor, uint64_t end, uint64_t count, std::string_view name)
{
    if (count * S::GuidSize > end - cursor)
        return Fail(cursor, name, "%" PRIu64 " guids do not fit into the %" PRIu64 " bytes left", count,
                    end - cursor);
    // The loop does nothing but show the guids, so it is skipped without a visitor; the length
    // check has already settled the result.
    for (uint64_t i = 0; m_Visitor && i < count; ++i)
    {
        const CPart part(m_Path, name, static_cast<int64_t>(i));
        ShowGuid(cursor + i * S::GuidSize, "guid");
    }
    cursor += count * S::GuidSize;
    return true;
}

// Unlike the guids, the pairs are visited even without a visitor, because reading a key or a value
// can fail and must then refuse the record.
bool CScriptWalker::Pairs(uint64_t& cursor, uint64_t end, uint64_t count, std::string_view name)
{
    if (count * S::PairSize > end - cursor)
        return Fail(cursor, name, "%" PRIu64 " pairs do not fit into the %" PRIu64 " bytes left", count,
                    end - cursor);
    for (uint64_t i = 0; i < count; ++i, cursor += S::PairSize)
    {
        const CPart part(m_Path, name, static_cast<int64_t>(i));
        if (!Id(cursor + S::PairKey, "key") || !Id(cursor + S::PairValue, "value"))
            return false;
    }
    return true;
}

bool CScriptWalker::Reactions(uint64_t& cursor, uint64_t end, uint64_t count)
{
    namespace R = S::reaction;
    // A first bound, counting headers alone. It does not replace the check inside the loop: a long
    // command in the first of two reactions can leave less than a header for the second.
    if (count * R::HeaderSize > end - cursor)
        return Fail(cursor, "reaction", "%" PRIu64 " reactions do not fit into the %" PRIu64 " bytes left", count,
                    end - cursor);
    for (uint64_t i = 0; i < count; ++i)
    {
        const CPart part(m_Path, "reaction", static_cast<int64_t>(i));
        if (!Fits(cursor, R::HeaderSize, end))
            return Fail(cursor, "bytes", "a reaction header does not fit into the %" PRIu64 " bytes left",
                        end - cursor);
        if (!Id(cursor + R::ActiveObject, "active_object"))
            return false;
        const uint32_t bytes = U32(cursor + R::Size, "bytes");
        const uint32_t hasCommand = U32(cursor + R::HasCommand, "has_command");
        if (!CheckSize(cursor + R::Size, bytes, R::HeaderSize, cursor, end))
            return false;
        // The field takes a whole word, and a value such as 2 is refused rather than read as true.
        if (hasCommand > 1)
            return Fail(cursor + R::HasCommand, "has_command", "%u is neither 0 nor 1", hasCommand);
        // The command is limited by the end of its own reaction, not by that of the block, so it
        // can not run into the next reaction.
        uint64_t commandEnd = cursor + R::HeaderSize;
        if (!OptionalCommand(commandEnd, cursor + bytes, hasCommand == 1, "command"))
            return false;
        // The command has to fill the reaction exactly. Without one, commandEnd is still right
        // behind the header, so bytes must equal the header size.
        if (commandEnd != cursor + bytes)
            return Fail(commandEnd, "bytes", "the reaction's command ends %" PRIu64 " bytes before it",
                        cursor + bytes - commandEnd);
        cursor += bytes;
    }
    return true;
}

// Stored offsets count from the start of the block, hence cursor - block. The word is read
// directly here because BlockParts has already shown it.
bool CScriptWalker::CommandOffset(uint64_t block, uint32_t field, uint64_t cursor, std::string_view name)
{
    const uint32_t offset = m_File.U32(block + field);
    if (offset != cursor - block)
        return Fail(block + field, name, "%u, not the %" PRIu64 " where the command starts", offset, cursor - block);
    return true;
}

bool CScriptWalker::OptionalCommand(uint64_t& cursor, uint64_t end, bool present, std::string_view name)
{
    // An absent command is a success that leaves the cursor where it is.
    if (!present)
        return true;
    const CPart part(m_Path, name);
    uint64_t size = 0;
    // A command that hangs directly on a block or reaction has depth 1; its children count up from
    // there.
    if (!Command(cursor, end, 1, size))
        return false;
    cursor += size;
    return true;
}

// Reads one command and, for a parallel or sequence, all commands below it by calling itself
// through Records. A named command ends the recursion: it holds parameters and no children.
bool CScriptWalker::Command(uint64_t start, uint64_t end, uint32_t depth, uint64_t& size)
{
    // Limits the recursion, so that deeply nested data can not use up the stack. A command at
    // exactly MaxCommandDepth is still accepted.
    if (depth > S::MaxCommandDepth)
        return Fail(start, "kind", "commands nest deeper than %u", S::MaxCommandDepth);
    // The kind is not known yet, so the container header is checked first, which covers the size
    // and kind words read next. A named command then has its own header checked as well.
    if (!Fits(start, S::container::HeaderSize, end))
        return Fail(start, "bytes", "a command header does not fit into the %" PRIu64 " bytes left", end - start);
    const uint32_t bytes = U32(start + S::command::Size, "bytes");
    const uint32_t kind = U32(start + S::command::Kind, "kind");
    if (kind > uint32_t(S::CommandKind::Named))
        return Fail(start + S::command::Kind, "kind", "%u is not 0 (parallel), 1 (sequence) or 2 (named)", kind);
    if (kind == uint32_t(S::CommandKind::Named))
    {
        if (!Fits(start, S::named::HeaderSize, end))
            return Fail(start, "bytes", "a named command header does not fit into the %" PRIu64 " bytes left",
                        end - start);
        if (!Id(start + S::named::Name, "name"))
            return false;
        const uint32_t count = U32(start + S::named::ParameterCount, "parameter_count");
        const uint64_t expected = S::named::RecordSize(count);
        // A named command's size follows from its parameter count, so it must match exactly, not
        // merely be large enough. RecordSize gives a 64 bit value, and bytes is compared with
        // that.
        if (bytes != expected || !Fits(start, bytes, end))
            return Fail(start + S::command::Size, "bytes", "%u, not the %" PRIu64 " of %u parameters inside the %" PRIu64
                        " bytes left", bytes, expected, count, end - start);
        uint64_t cursor = start + S::named::Parameters;
        if (!Pairs(cursor, start + bytes, count, "parameter"))
            return false;
        size = bytes;
        return true;
    }
    const uint32_t count = U32(start + S::container::ChildCount, "child_count");
    if (!CheckSize(start + S::command::Size, bytes, S::container::HeaderSize, start, end))
        return false;
    // A child takes at least a container header, which bounds the count before the children are
    // walked.
    if (uint64_t{count} * S::container::HeaderSize > bytes - S::container::HeaderSize)
        return Fail(start + S::container::ChildCount, "child_count", "%u children do not fit into %u bytes", count,
                    bytes - S::container::HeaderSize);
    size = bytes;
    return Records(start + S::container::HeaderSize, start + bytes, count, "child",
                   [&](uint64_t at, uint64_t limit, uint64_t& childSize) {
                       // Siblings get the same depth; only a step down adds one.
                       return Command(at, limit, depth + 1, childSize);
                   });
}

} // namespace

// The visitor may be null: the section is then checked without being shown. The result is true
// only if the walk reached the end of the section.
bool WalkScriptDump(const vx::misc::CByteView& section, ILevelDumpVisitor* visitor)
{
    return CScriptWalker(section, visitor).Walk();
}

} // namespace qe
