/*
 * Runs a group of members that can be started over. Completion of the unblock set completes the
 * cycle, while completion of the loop set resets the members and completes the cycle again unless
 * it is inactive. Resetting can send inputs back into this block, so m_Resetting stops nested
 * resets and m_LoopPending carries a loop request over to the next Update.
 */
#include "qe/scripts/CycleBlock.h"

#include "qe/dump/ScriptLayout.h"

#include <string>

namespace qe::scripts
{

namespace cycle = layout::script::cycle;

CCycleBlock::CCycleBlock(CSceneScript& script, const vx::misc::CByteView& record)
    : CMembersBlock(script, record,
                    CInputSet(record, cycle::UnblocksAt(record), record.U32(cycle::UnblockCount)),
                    CInputSet(record, cycle::BlocksAt(record), record.U32(cycle::BlockCount)),
                    CInputSet(record, cycle::MembersAt(record), record.U32(cycle::MemberCount))),
      m_Loop(InputSetAt(cycle::LoopsAt(record), record.U32(cycle::LoopCount)))
{
    SetInputSets({&m_BlockSet, &m_Unblock, &m_Loop});
}

void CCycleBlock::Start()
{
    if (!HasFlag(FlagInactive))
        Complete();
}

void CCycleBlock::Update()
{
    if (!m_LoopPending)
        return;
    // Cleared before Loop, so that a request made during this loop stays set for the next Update.
    m_LoopPending = false;
    Loop();
}

void CCycleBlock::Reset()
{
    if (m_Resetting)
        return;
    m_Resetting = true;
    for (CBlockBase* member : GetMembers())
        member->Reset();
    // Still inside the guarded part, so a loop input caused by this completion is deferred as
    // well.
    if (!HasFlag(FlagInactive))
        Complete();
    m_Resetting = false;
}

void CCycleBlock::Loop()
{
    Reset();
    // The received guids go only after the reset, so each new loop needs the whole set again.
    m_Loop.Clear();
}

void CCycleBlock::OnInput(const CBlockBase& block)
{
    if (TakeInput(block))
        Complete();
    if (!m_Loop.Add(block.GetGuid()))
        return;
    // A member that completes while the cycle resets it loops the cycle at the next frame, not inside it.
    if (m_Resetting)
        m_LoopPending = true;
    else
        Loop();
}

} // namespace qe::scripts
