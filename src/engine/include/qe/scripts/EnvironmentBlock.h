#pragma once

#include "qe/scripts/BlockBase.h"
#include "qe/scripts/ReactionList.h"

#include <string_view>

namespace qe::scripts
{

// Repeatable held-item reactions on one object, inactive until its unblock inputs are in and again after its
// block inputs are; each set re-arms after it fires. Completes each time a reaction's command ends.
class CEnvironmentBlock final : public CBlockBase
{
public:
    CEnvironmentBlock(CSceneScript& script, const vx::misc::CByteView& record);

    void Reset() override;
    void OnInput(const CBlockBase& block) override;
    bool OnReaction(std::string_view objectId, std::string_view item, bool act);

private:
    void CheckCommand() override;

    CInputSet m_BlockSet;
    CInputSet m_Unblock;
    CReactionList m_Reactions;
};

} // namespace qe::scripts
