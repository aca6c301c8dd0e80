/*
 * Collects the unblock inputs of a block and forgets them, along with its done flag, on Reset.
 * OnInput drops the result of Add, so the last expected input completes nothing here.
 */
#include "qe/scripts/ExternalEventBlock.h"

#include "qe/dump/ScriptLayout.h"

namespace qe::scripts
{

namespace externalevent = layout::script::externalevent;

CExternalEventBlock::CExternalEventBlock(CSceneScript& script, const vx::misc::CByteView& record)
    : CBlockBase(script, record),
      m_Unblock(InputSetAt(externalevent::UnblocksAt(record), record.U16(externalevent::UnblockCount)))
{
    SetInputSets({&m_Unblock});
}

void CExternalEventBlock::Reset()
{
    m_Unblock.Clear();
    SetFlag(FlagDone, false);
}

void CExternalEventBlock::OnInput(const CBlockBase& block)
{
    m_Unblock.Add(block.GetGuid());
}

} // namespace qe::scripts
