/*
 * Runs its command when the scene opens or closes, depending on a flag in its record. Inputs are
 * only collected: they allow the block to react to a later event but do not activate it.
 */
#include "qe/scripts/SceneEventBlock.h"

#include "qe/dump/ScriptLayout.h"

namespace qe::scripts
{

namespace sceneevent = layout::script::sceneevent;

CSceneEventBlock::CSceneEventBlock(CSceneScript& script, const vx::misc::CByteView& record)
    : CRunOnceBlock(script, record,
                    CommandIf(record, (record.U32(sceneevent::Flags) & sceneevent::HasCommand) != 0,
                              sceneevent::CommandAt(record)),
                    CInputSet(record, sceneevent::UnblocksAt(record), record.U32(sceneevent::UnblockCount)))
{
}

void CSceneEventBlock::OnInput(const CBlockBase& block)
{
    m_Unblock.Add(block.GetGuid());
}

void CSceneEventBlock::OnSceneEvent(bool open)
{
    // A set OnOpen flag selects the opening event, a clear one the closing event.
    const bool onOpen = (GetRecord().U32(sceneevent::Flags) & sceneevent::OnOpen) != 0;
    // HasCommand keeps a repeated event from starting the command again while it is still running.
    if (IsClear() && onOpen == open && m_Unblock.IsComplete() && !HasCommand())
        Activate();
}

} // namespace qe::scripts
