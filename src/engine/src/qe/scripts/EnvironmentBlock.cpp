/*
 * Lets the player act on one scene object through a list of reactions, as long as the block is
 * clear and runs no command. Inputs from other blocks switch FlagInactive through the block and
 * unblock sets. An accepted reaction is left to TakeReaction, and CheckCommand completes the block
 * once the command is done.
 */
#include "qe/scripts/EnvironmentBlock.h"

#include "qe/dump/ScriptLayout.h"

namespace qe::scripts
{

namespace environment = layout::script::environment;

CEnvironmentBlock::CEnvironmentBlock(CSceneScript& script, const vx::misc::CByteView& record)
    : CBlockBase(script, record),
      m_BlockSet(InputSetAt(environment::BlocksAt(record), record.U32(environment::BlockCount))),
      m_Unblock(InputSetAt(environment::UnblocksAt(record), record.U32(environment::UnblockCount))),
      m_Reactions(record, environment::ReactionsAt(record), record.U32(environment::ReactionCount))
{
    SetInputSets({&m_BlockSet, &m_Unblock});
    // A block that expects unblock inputs starts inactive; one that expects none is active from
    // the start. Reset restores the same state.
    SetFlag(FlagInactive, m_Unblock.ExpectsAny());
}

void CEnvironmentBlock::Reset()
{
    m_BlockSet.Clear();
    m_Unblock.Clear();
    SetFlag(FlagInactive, m_Unblock.ExpectsAny());
}

void CEnvironmentBlock::OnInput(const CBlockBase& block)
{
    const uint64_t guid = block.GetGuid();
    if (m_BlockSet.Add(guid))
    {
        SetFlag(FlagInactive, true);
        m_BlockSet.Clear();
    }
    // Tested after the block set, so an input that completes both sets leaves the block active.
    // Each set is cleared once complete and must be filled afresh to act again.
    if (m_Unblock.Add(guid))
    {
        SetFlag(FlagInactive, false);
        m_Unblock.Clear();
    }
}

bool CEnvironmentBlock::OnReaction(std::string_view objectId, std::string_view item, bool act)
{
    // Refused for another object, while a command is still running, and while the block is not
    // clear.
    if (objectId != TextAt(environment::Object) || HasCommand() || !IsClear())
        return false;
    return TakeReaction(m_Reactions, item, act);
}

void CEnvironmentBlock::CheckCommand()
{
    if (IsCommandDone())
        EndCommand([this] { Complete(); });
}

} // namespace qe::scripts
