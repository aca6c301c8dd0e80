/*
 * Blocks and unblocks its members as a unit through the shared TakeInput. Its result is dropped,
 * so unblocking does not complete the group, whereas a cycle completes at that point.
 */
#include "qe/scripts/GroupBlock.h"

#include "qe/dump/ScriptLayout.h"

namespace qe::scripts
{

namespace group = layout::script::group;

CGroupBlock::CGroupBlock(CSceneScript& script, const vx::misc::CByteView& record)
    : CMembersBlock(script, record,
                    CInputSet(record, group::UnblocksAt(record), record.U32(group::UnblockCount)),
                    CInputSet(record, group::BlocksAt(record), record.U32(group::BlockCount)),
                    CInputSet(record, group::MembersAt(record), record.U32(group::MemberCount)))
{
    SetInputSets({&m_BlockSet, &m_Unblock});
}

void CGroupBlock::OnInput(const CBlockBase& block)
{
    TakeInput(block);
}

} // namespace qe::scripts
