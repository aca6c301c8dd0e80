#pragma once

#include "qe/dump/LevelLayout.h"
#include "vx/misc/ByteView.h"

#include <algorithm>
#include <cstdint>

// The script section: the magic, then level records back to back to the section's end. Each level record holds
// scene records, each scene record the block records of the ten kinds in a fixed order. Nothing is aligned;
// records are found through their size words and counts alone. Offsets are bytes from the start of the record
// named. The accessors below read a record that the script walk accepted: they compute where its lists start
// from its own counts and size words, in 64-bit arithmetic.
namespace qe::layout::script
{

inline constexpr uint32_t GuidSize = 8;
// A key image followed by a value image: block arguments and command parameters.
inline constexpr uint32_t PairSize = 2 * IdImageSize;
inline constexpr uint32_t PairKey = 0;
inline constexpr uint32_t PairValue = IdImageSize;
// Command records inside command records, the outermost counted.
inline constexpr uint32_t MaxCommandDepth = 64;
static_assert(PairSize == 192);

// The guid at index of a list of guids starting at offset.
inline uint64_t GuidAt(const vx::misc::CByteView& record, uint64_t offset, uint64_t index)
{
    return record.U64(offset + index * GuidSize);
}
// The offset just past a list of count guids starting at offset.
inline uint64_t GuidsEnd(uint64_t offset, uint64_t count)
{
    return offset + count * GuidSize;
}

namespace level
{
inline constexpr uint32_t Id = 0;
inline constexpr uint32_t SceneCount = 96;
inline constexpr uint32_t BlockCount = 100; // the blocks of all its scene records
inline constexpr uint32_t Size = 104;       // this header included
inline constexpr uint32_t HeaderSize = 108;
static_assert(SceneCount == Id + IdImageSize && HeaderSize == Size + 4 && HeaderSize == 108);
} // namespace level

// The ten block kinds in the order of their lists in a scene record.
enum class BlockKind : uint32_t
{
    Action,
    Environment,
    AutoAction,
    Scene,
    Minigame,
    SceneEvent,
    Group,
    Cycle,
    Or,
    ExternalEvent,
};
inline constexpr uint32_t BlockKindCount = 10;

namespace scene
{
inline constexpr uint32_t Guid = 0;
inline constexpr uint32_t ActionCount = 8; // the action blocks always start at HeaderSize
inline constexpr uint32_t EnvironmentCount = 12;
inline constexpr uint32_t ExternalEventStart = 80;
inline constexpr uint32_t Size = 84; // this header included
inline constexpr uint32_t HeaderSize = 88;
static_assert(HeaderSize == Size + 4 && HeaderSize == 88);

// Every kind after the first has a count word followed by the offset of its first block.
constexpr uint32_t CountOffset(BlockKind kind)
{
    return kind == BlockKind::Action ? ActionCount : EnvironmentCount + 8 * (static_cast<uint32_t>(kind) - 1);
}
// The word holding where the kind's blocks start; none for the action blocks.
constexpr uint32_t StartOffset(BlockKind kind)
{
    return CountOffset(kind) + 4;
}
static_assert(StartOffset(BlockKind::ExternalEvent) == ExternalEventStart);

inline uint32_t GetCount(const vx::misc::CByteView& record, BlockKind kind)
{
    return record.U32(CountOffset(kind));
}
// Where the kind's blocks start, from the scene record's start.
inline uint32_t GetStart(const vx::misc::CByteView& record, BlockKind kind)
{
    return kind == BlockKind::Action ? HeaderSize : record.U32(StartOffset(kind));
}
// Where the kind's blocks end: the next kind's start, or the scene record's end for the last kind.
inline uint32_t GetEnd(const vx::misc::CByteView& record, BlockKind kind)
{
    return kind == BlockKind::ExternalEvent ? record.U32(Size)
                                            : GetStart(record, static_cast<BlockKind>(static_cast<uint32_t>(kind) + 1));
}
} // namespace scene

// The head every block record starts with.
namespace block
{
inline constexpr uint32_t Size = 0; // the whole record
inline constexpr uint32_t Guid = 4;
inline constexpr uint32_t Id = 12;
inline constexpr uint32_t HeadSize = 108;
static_assert(HeadSize == Id + IdImageSize && HeadSize == 108);
} // namespace block

// Then: condition inputs, unblock inputs, the correct command (flag), the incorrect command (flag), the reactions.
namespace action
{
inline constexpr uint32_t Object = 108;
inline constexpr uint32_t ActiveObject = 204; // the held item required; empty for none
inline constexpr uint32_t ConditionCount = 300;
inline constexpr uint32_t UnblockCount = 304;
inline constexpr uint32_t Flags = 308;
inline constexpr uint32_t ReactionCount = 312;
inline constexpr uint32_t HeaderSize = 316;
inline constexpr uint32_t HasCorrect = 1;
inline constexpr uint32_t HasIncorrect = 2;
inline constexpr uint32_t IgnoredByHint = 4;
static_assert(Object == block::HeadSize && ConditionCount == ActiveObject + IdImageSize && HeaderSize == 316);

inline uint64_t ConditionsAt(const vx::misc::CByteView&)
{
    return HeaderSize;
}
inline uint64_t UnblocksAt(const vx::misc::CByteView& record)
{
    return GuidsEnd(HeaderSize, record.U32(ConditionCount));
}
// The first command or reaction after the inputs.
inline uint64_t CommandsAt(const vx::misc::CByteView& record)
{
    return GuidsEnd(UnblocksAt(record), record.U32(UnblockCount));
}
} // namespace action

// Then: unblock inputs, block inputs, the reactions.
namespace environment
{
inline constexpr uint32_t Object = 108;
inline constexpr uint32_t UnblockCount = 204;
inline constexpr uint32_t BlockCount = 208;
inline constexpr uint32_t ReactionCount = 212;
inline constexpr uint32_t HeaderSize = 216;
static_assert(UnblockCount == Object + IdImageSize && HeaderSize == 216);

inline uint64_t UnblocksAt(const vx::misc::CByteView&)
{
    return HeaderSize;
}
inline uint64_t BlocksAt(const vx::misc::CByteView& record)
{
    return GuidsEnd(HeaderSize, record.U32(UnblockCount));
}
inline uint64_t ReactionsAt(const vx::misc::CByteView& record)
{
    return GuidsEnd(BlocksAt(record), record.U32(BlockCount));
}
} // namespace environment

// Then: the command (flag), the unblock inputs.
namespace autoaction
{
inline constexpr uint32_t UnblockCount = 108;
inline constexpr uint32_t Flags = 112;
inline constexpr uint32_t HeaderSize = 116;
inline constexpr uint32_t HasCommand = 1;
static_assert(UnblockCount == block::HeadSize && HeaderSize == 116);

inline uint64_t CommandAt(const vx::misc::CByteView&)
{
    return HeaderSize;
}
inline uint64_t UnblocksAt(const vx::misc::CByteView& record)
{
    return (record.U32(Flags) & HasCommand) != 0 ? HeaderSize + uint64_t{record.U32(HeaderSize)} : HeaderSize;
}
} // namespace autoaction

// Then: unblock inputs, block inputs, the pre-open command (flag), the post-open command (flag).
namespace sceneblock
{
inline constexpr uint32_t Object = 108;
inline constexpr uint32_t Scene = 204; // the scene to open
inline constexpr uint32_t UnblockCount = 300;
inline constexpr uint32_t Flags = 304;
inline constexpr uint32_t BlockCount = 308;
inline constexpr uint32_t PostOpenOffset = 312; // from the block's start, written also when there is none
inline constexpr uint32_t HeaderSize = 316;
inline constexpr uint32_t HasPreOpen = 1;
inline constexpr uint32_t HasPostOpen = 2;
static_assert(Scene == Object + IdImageSize && UnblockCount == Scene + IdImageSize && HeaderSize == 316);

inline uint64_t UnblocksAt(const vx::misc::CByteView&)
{
    return HeaderSize;
}
inline uint64_t BlocksAt(const vx::misc::CByteView& record)
{
    return GuidsEnd(HeaderSize, record.U32(UnblockCount));
}
inline uint64_t PreOpenAt(const vx::misc::CByteView& record)
{
    return GuidsEnd(BlocksAt(record), record.U32(BlockCount));
}
inline uint64_t PostOpenAt(const vx::misc::CByteView& record)
{
    return record.U32(PostOpenOffset);
}
} // namespace sceneblock

// Then: the arguments, condition inputs, unblock inputs, the command (flag).
namespace minigame
{
inline constexpr uint32_t Name = 108;
inline constexpr uint32_t ConditionCount = 204;
inline constexpr uint32_t UnblockCount = 208;
inline constexpr uint32_t CommandOffset = 212; // from the block's start
inline constexpr uint32_t ArgumentCount = 216;
inline constexpr uint32_t Flags = 220;
inline constexpr uint32_t HeaderSize = 224;
inline constexpr uint32_t HasCommand = 1;
inline constexpr uint32_t IgnoredByHint = 2;
static_assert(ConditionCount == Name + IdImageSize && HeaderSize == 224);

inline uint64_t ArgumentsAt(const vx::misc::CByteView&)
{
    return HeaderSize;
}
inline uint64_t ConditionsAt(const vx::misc::CByteView& record)
{
    return HeaderSize + uint64_t{record.U32(ArgumentCount)} * PairSize;
}
inline uint64_t UnblocksAt(const vx::misc::CByteView& record)
{
    return GuidsEnd(ConditionsAt(record), record.U32(ConditionCount));
}
inline uint64_t CommandAt(const vx::misc::CByteView& record)
{
    return record.U32(CommandOffset);
}
} // namespace minigame

// Then: unblock inputs, the command (flag).
namespace sceneevent
{
inline constexpr uint32_t Unused = 108; // an empty identifier image
inline constexpr uint32_t UnblockCount = 204;
inline constexpr uint32_t Flags = 208;
inline constexpr uint32_t HeaderSize = 212;
inline constexpr uint32_t HasCommand = 1;
inline constexpr uint32_t OnOpen = 2; // clear: on close
static_assert(UnblockCount == Unused + IdImageSize && HeaderSize == 212);

inline uint64_t UnblocksAt(const vx::misc::CByteView&)
{
    return HeaderSize;
}
inline uint64_t CommandAt(const vx::misc::CByteView& record)
{
    return GuidsEnd(HeaderSize, record.U32(UnblockCount));
}
} // namespace sceneevent

// Then: unblock inputs, block inputs, member guids.
namespace group
{
inline constexpr uint32_t UnblockCount = 108;
inline constexpr uint32_t BlockCount = 112;
inline constexpr uint32_t MemberCount = 116;
inline constexpr uint32_t HeaderSize = 120;
static_assert(UnblockCount == block::HeadSize && HeaderSize == 120);

inline uint64_t UnblocksAt(const vx::misc::CByteView&)
{
    return HeaderSize;
}
inline uint64_t BlocksAt(const vx::misc::CByteView& record)
{
    return GuidsEnd(HeaderSize, record.U32(UnblockCount));
}
inline uint64_t MembersAt(const vx::misc::CByteView& record)
{
    return GuidsEnd(BlocksAt(record), record.U32(BlockCount));
}
} // namespace group

// Then: unblock inputs, block inputs, loop inputs, member guids.
namespace cycle
{
inline constexpr uint32_t UnblockCount = 108;
inline constexpr uint32_t BlockCount = 112;
inline constexpr uint32_t LoopCount = 116;
inline constexpr uint32_t MemberCount = 120;
inline constexpr uint32_t HeaderSize = 124;
static_assert(UnblockCount == block::HeadSize && HeaderSize == 124);

inline uint64_t UnblocksAt(const vx::misc::CByteView&)
{
    return HeaderSize;
}
inline uint64_t BlocksAt(const vx::misc::CByteView& record)
{
    return GuidsEnd(HeaderSize, record.U32(UnblockCount));
}
inline uint64_t LoopsAt(const vx::misc::CByteView& record)
{
    return GuidsEnd(BlocksAt(record), record.U32(BlockCount));
}
inline uint64_t MembersAt(const vx::misc::CByteView& record)
{
    return GuidsEnd(LoopsAt(record), record.U32(LoopCount));
}
} // namespace cycle

// Then: the inputs.
namespace orblock
{
inline constexpr uint32_t InputCount = 108;
inline constexpr uint32_t HeaderSize = 112;
static_assert(InputCount == block::HeadSize && HeaderSize == 112);

inline uint64_t InputsAt(const vx::misc::CByteView&)
{
    return HeaderSize;
}
} // namespace orblock

// Then: the arguments, the unblock inputs. Both counts are u16.
namespace externalevent
{
inline constexpr uint32_t UnblockCount = 108;
inline constexpr uint32_t ArgumentCount = 110;
inline constexpr uint32_t HeaderSize = 112;
inline constexpr uint32_t MaxCount = 65535;
static_assert(UnblockCount == block::HeadSize && HeaderSize == 112);

inline uint64_t ArgumentsAt(const vx::misc::CByteView&)
{
    return HeaderSize;
}
inline uint64_t UnblocksAt(const vx::misc::CByteView& record)
{
    return HeaderSize + uint64_t{record.U16(ArgumentCount)} * PairSize;
}
} // namespace externalevent

// The header size of each kind, in scene-record order.
constexpr uint32_t HeaderSize(BlockKind kind)
{
    constexpr uint32_t sizes[BlockKindCount] = {action::HeaderSize,     environment::HeaderSize, autoaction::HeaderSize,
                                                sceneblock::HeaderSize, minigame::HeaderSize,    sceneevent::HeaderSize,
                                                group::HeaderSize,      cycle::HeaderSize,       orblock::HeaderSize,
                                                externalevent::HeaderSize};
    return sizes[static_cast<uint32_t>(kind)];
}

// A held-item reaction of an action or environment block; then its command (when it has one).
namespace reaction
{
inline constexpr uint32_t ActiveObject = 0; // empty: nothing held
inline constexpr uint32_t Size = 96;        // its command included
inline constexpr uint32_t HasCommand = 100; // 1 when a command follows
inline constexpr uint32_t HeaderSize = 104;
static_assert(Size == ActiveObject + IdImageSize && HeaderSize == 104);

inline uint64_t CommandAt(const vx::misc::CByteView&)
{
    return HeaderSize;
}
} // namespace reaction

enum class CommandKind : uint32_t
{
    Parallel = 0,
    Sequence = 1,
    Named = 2,
};

// Every command record starts with its size and kind.
namespace command
{
inline constexpr uint32_t Size = 0; // its children or parameters included
inline constexpr uint32_t Kind = 4;
} // namespace command

// A parallel or sequence: then its children, each a command record.
namespace container
{
inline constexpr uint32_t ChildCount = 8;
inline constexpr uint32_t HeaderSize = 12;
static_assert(HeaderSize == 12);

inline uint64_t FirstChildAt(const vx::misc::CByteView&)
{
    return HeaderSize;
}
} // namespace container

// A command by name: then its parameters, key and value images. A command without parameters still holds one
// slot of two empty images.
namespace named
{
inline constexpr uint32_t Name = 8;
inline constexpr uint32_t ParameterCount = 104;
inline constexpr uint32_t Parameters = 108;
inline constexpr uint32_t HeaderSize = 108;
static_assert(ParameterCount == Name + IdImageSize && HeaderSize == 108);

constexpr uint64_t RecordSize(uint64_t parameterCount)
{
    return HeaderSize + std::max<uint64_t>(1, parameterCount) * PairSize;
}
static_assert(RecordSize(0) == 300 && RecordSize(1) == 300 && RecordSize(3) == 684);

inline uint64_t ParameterAt(uint64_t index)
{
    return Parameters + index * PairSize;
}
} // namespace named

} // namespace qe::layout::script
