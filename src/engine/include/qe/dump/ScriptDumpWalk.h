#pragma once

#include "qe/dump/LevelDumpWalk.h"
#include "vx/misc/ByteView.h"

namespace qe
{

// The one check of a script section before anything reads it in place, compiled or prebuilt (the view then
// reaches to the end of the file): the magic; level records of at least their header, walked by their size
// words to the section's end; scene records inside their level; kind offsets that start after the scene
// header, never decrease and hold exactly their kind's blocks (the last kind ending at the scene's size);
// block sizes that cover their header, inputs and commands; reactions, commands and children that fill their
// parents exactly; a scene or minigame block's command offset at its command; commands at most 64 deep;
// well-formed identifier images; counts bounded by the bytes left; a level's block count that is the sum of
// its scenes'. A refusal logs one line naming the field and its offset (category "qe", level 3) and answers
// false. Reads only inside the view.
bool WalkScriptDump(const vx::misc::CByteView& section, ILevelDumpVisitor* visitor = nullptr);

} // namespace qe
