/*
 * Base for blocks that run an optional command and then count as done until Reset. Activate starts
 * the command or, without one, finishes at once; CheckCommand finishes the block when the command
 * has ended.
 */
#include "qe/scripts/RunOnceBlock.h"

namespace qe::scripts
{

CRunOnceBlock::CRunOnceBlock(CSceneScript& script, const vx::misc::CByteView& record,
                             std::optional<CCommandRecord> command, CInputSet unblock)
    : CBlockBase(script, record), m_Unblock(std::move(unblock)), m_CommandRecord(std::move(command))
{
    SetInputSets({&m_Unblock});
}

// Works from its arguments alone, because derived constructors call it while the base is not yet
// constructed.
std::optional<CCommandRecord> CRunOnceBlock::CommandIf(const vx::misc::CByteView& record, bool present,
                                                       uint64_t offset)
{
    return present ? std::optional(CCommandRecord(record.From(offset))) : std::nullopt;
}

void CRunOnceBlock::Activate()
{
    if (m_CommandRecord)
        StartCommand(*m_CommandRecord);
    else
        Finish();
}

void CRunOnceBlock::Reset()
{
    m_Unblock.Clear();
    SetFlag(FlagDone, false);
}

void CRunOnceBlock::CheckCommand()
{
    // Finish is handed to EndCommand, so completion is tied to the ending of the command.
    if (IsCommandDone())
        EndCommand([this] { Finish(); });
}

void CRunOnceBlock::Finish()
{
    SetFlag(FlagDone, true);
    Complete();
}

} // namespace qe::scripts
