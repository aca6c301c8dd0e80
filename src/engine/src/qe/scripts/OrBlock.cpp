/*
 * Completes as soon as a single input arrives, whichever block sent it. FlagInputArrived remembers
 * an input that came while the block could not finish, and Start or Unblock then finishes it.
 */
#include "qe/scripts/OrBlock.h"

#include "qe/dump/ScriptLayout.h"

namespace qe::scripts
{

namespace orblock = layout::script::orblock;

COrBlock::COrBlock(CSceneScript& script, const vx::misc::CByteView& record)
    : CBlockBase(script, record),
      m_Inputs(InputSetAt(orblock::InputsAt(record), record.U32(orblock::InputCount)))
{
    SetInputSets({&m_Inputs});
}

void COrBlock::Finish()
{
    SetFlag(FlagDone, true);
    Complete();
}

void COrBlock::Start()
{
    if (HasFlag(FlagInputArrived) && IsClear())
        Finish();
}

// FlagBlocked is left alone, so a blocked block is still blocked after a reset.
void COrBlock::Reset()
{
    SetFlag(FlagDone | FlagInputArrived, false);
}

void COrBlock::OnInput(const CBlockBase& /*block*/)
{
    SetFlag(FlagInputArrived, true);
    if (IsClear())
        Finish();
}

void COrBlock::Unblock()
{
    SetFlag(FlagBlocked, false);
    // FlagDone is checked so that lifting a block does not complete a finished block a second
    // time.
    if (HasFlag(FlagInputArrived) && !HasFlag(FlagDone))
        Finish();
}

} // namespace qe::scripts
