/*
 * Defines the element names as shared string constants and maps a block kind to its element name
 * by table lookup. The constants are inline, so every source file that includes them uses the same
 * objects, and the lookup hands out references to those objects, not copies.
 */
#pragma once

#include "qe/dump/ScriptLayout.h"
#include "vx/misc/String.h"

// The vocabulary of the scripts in a level's scene files: the "scripts" element of a scene and its blocks.
namespace qe::xml
{

inline const vx::IdString Scripts("scripts");
inline const vx::IdString Column("column");

inline const vx::IdString ActionBlock("action_block");
inline const vx::IdString EnvironmentBlock("environment_block");
inline const vx::IdString AutoActionBlock("auto_action_block");
inline const vx::IdString SceneBlock("scene_block");
inline const vx::IdString MinigameBlock("minigame_block");
inline const vx::IdString SceneEventBlock("scene_event_block");
// Unlike the other block names, this one and the cycle's have no "_block" suffix, so a name can't
// be built from a pattern.
inline const vx::IdString GroupBlock("group");
inline const vx::IdString CycleBlock("cycle");
inline const vx::IdString OrBlock("or_block");
inline const vx::IdString ExternalEventBlock("external_event_block");

// The element name of each block kind.
inline const vx::IdString& BlockElement(layout::script::BlockKind kind)
{
    // The position in the table is the numeric value of the kind, so the order must follow the
    // enum: value 6 gives GroupBlock, "group". If the count grows without a new entry here, the
    // last slots are null.
    static const vx::IdString* const s_Names[layout::script::BlockKindCount] = {
        &ActionBlock, &EnvironmentBlock, &AutoActionBlock, &SceneBlock, &MinigameBlock,
        &SceneEventBlock, &GroupBlock, &CycleBlock, &OrBlock, &ExternalEventBlock,
    };
    // No range check: the kind must be below BlockKindCount.
    return *s_Names[static_cast<uint32_t>(kind)];
}

inline const vx::IdString Object("object");
inline const vx::IdString ActiveObject("active_object");
inline const vx::IdString IgnoredByHint("ignored_by_hint");
inline const vx::IdString Minigame("minigame");
inline const vx::IdString Event("event");

inline const vx::IdString ConditionInputs("condition_inputs");
inline const vx::IdString UnblockInputs("unblock_inputs");
inline const vx::IdString BlockInputs("block_inputs");
inline const vx::IdString LoopBlocks("loop_blocks");
inline const vx::IdString Inputs("inputs");
inline const vx::IdString Arguments("arguments");

inline const vx::IdString CorrectCommands("correct_commands");
inline const vx::IdString IncorrectCommands("incorrect_commands");
inline const vx::IdString Commands("commands");
inline const vx::IdString PreOpenCommands("preopen_commands");
inline const vx::IdString PostOpenCommands("postopen_commands");
inline const vx::IdString Parallel("parallel");
inline const vx::IdString Sequence("sequence");

// A plain character array of 5, with the closing zero, usable in constant expressions.
inline constexpr char OpenEvent[] = "open";

} // namespace qe::xml
