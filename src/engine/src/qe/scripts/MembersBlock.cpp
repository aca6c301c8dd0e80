/*
 * Holds the members that groups and cycles share and passes blocking on to them. Members arrive as
 * guids and become pointers in ResolveMembers, which must run before inputs can reach them.
 */
#include "qe/scripts/MembersBlock.h"

#include "qe/scripts/BlockLookup.h"

namespace qe::scripts
{

CMembersBlock::CMembersBlock(CSceneScript& script, const vx::misc::CByteView& record, CInputSet unblock,
                             CInputSet blockSet, CInputSet members)
    : CBlockBase(script, record), m_Unblock(std::move(unblock)), m_BlockSet(std::move(blockSet)),
      m_MemberGuids(std::move(members))
{
}

void CMembersBlock::ResolveMembers(const CBlockLookup& lookup)
{
    m_Members = lookup.FindAll(m_MemberGuids);
    // A block still waiting for unblock inputs starts inactive; the members must be resolved by
    // now, as Deactivate blocks each of them.
    if (!m_Unblock.IsComplete())
        Deactivate();
}

void CMembersBlock::Deactivate()
{
    SetFlag(FlagInactive, true);
    for (CBlockBase* member : m_Members)
        member->Block();
}

bool CMembersBlock::TakeInput(const CBlockBase& block)
{
    const uint64_t guid = block.GetGuid();
    if (m_BlockSet.Add(guid))
    {
        Deactivate();
        m_BlockSet.Clear();
    }
    // Handled after the block set, so an input that completes both leaves the members unblocked.
    // True tells the caller that this input unblocked them.
    if (!m_Unblock.Add(guid))
        return false;
    SetFlag(FlagInactive, false);
    for (CBlockBase* member : m_Members)
        member->Unblock();
    m_Unblock.Clear();
    return true;
}

} // namespace qe::scripts
