/*
 * Runs a command without any click, as soon as the unblocking inputs are in. Starting, each new
 * input and unblocking all lead to the same readiness test, so whichever comes last sets the
 * command off.
 */
#include "qe/scripts/AutoActionBlock.h"

#include "qe/dump/ScriptLayout.h"

namespace qe::scripts
{

namespace autoaction = layout::script::autoaction;

CAutoActionBlock::CAutoActionBlock(CSceneScript& script, const vx::misc::CByteView& record)
    : CRunOnceBlock(script, record,
                    CommandIf(record, (record.U32(autoaction::Flags) & autoaction::HasCommand) != 0,
                              autoaction::CommandAt(record)),
                    CInputSet(record, autoaction::UnblocksAt(record), record.U32(autoaction::UnblockCount)))
{
}

bool CAutoActionBlock::IsReady() const
{
    return IsClear() && !HasCommand() && m_Unblock.IsComplete();
}

void CAutoActionBlock::Start()
{
    if (IsReady())
        Activate();
}

void CAutoActionBlock::Reset()
{
    CRunOnceBlock::Reset();
    // Only a block that expects no inputs runs again straight away; any other waits for OnInput.
    if (!HasFlag(FlagBlocked) && !HasCommand() && !m_Unblock.ExpectsAny())
        Activate();
}

void CAutoActionBlock::OnInput(const CBlockBase& block)
{
    m_Unblock.Add(block.GetGuid());
    if (IsReady())
        Activate();
}

void CAutoActionBlock::Unblock()
{
    // Cleared before the test, so that readiness is judged for the unblocked state.
    SetFlag(FlagBlocked, false);
    if (IsReady())
        Activate();
}

} // namespace qe::scripts
