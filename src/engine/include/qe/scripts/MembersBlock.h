#pragma once

#include "qe/scripts/BlockBase.h"

#include <vector>

namespace qe::scripts
{

// The common part of group and cycle blocks: the blocks laid out in their columns (their members), blocked
// while the block's unblock inputs are missing or after its block inputs have come, unblocked again when the
// unblock inputs are all in.
class CMembersBlock : public CBlockBase
{
public:
    // The members are every block of the level with one of the member guids, in level order; while the
    // unblock inputs are missing the block is inactive and its members blocked.
    void ResolveMembers(const CBlockLookup& lookup) override;

    const std::vector<CBlockBase*>& GetMembers() const { return m_Members; }

protected:
    CMembersBlock(CSceneScript& script, const vx::misc::CByteView& record, CInputSet unblock,
                  CInputSet blockSet, CInputSet members);

    // Adds the input to both sets: a complete block set makes the block inactive and blocks the members, a
    // complete unblock set makes it active and unblocks them; each set re-arms after it fires. True when the
    // members were unblocked.
    bool TakeInput(const CBlockBase& block);

    CInputSet m_Unblock;
    CInputSet m_BlockSet;

private:
    // Inactive, with every member blocked.
    void Deactivate();

    CInputSet m_MemberGuids;
    std::vector<CBlockBase*> m_Members;
};

} // namespace qe::scripts
