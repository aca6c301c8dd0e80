#pragma once

#include "qe/scripts/BlockBase.h"
#include "qe/scripts/ReactionList.h"

#include <string_view>

namespace qe::scripts
{

// A click on its object with the right held item, once its condition and unblock inputs are in, runs its
// correct command; the block is done when that command ends. At the wrong moment it runs its incorrect
// command, and other held items may run a reaction.
class CActionBlock final : public CBlockBase
{
public:
    CActionBlock(CSceneScript& script, const vx::misc::CByteView& record);

    void Start() override;
    void Reset() override;
    void OnInput(const CBlockBase& block) override;
    void Block() override;
    void Unblock() override;
    void Activate() override;

    // The click tests in dispatch order; with act the block runs what the test stands for.
    bool OnCorrectClick(std::string_view objectId, std::string_view item, bool act);
    bool OnWrongMoment(std::string_view objectId, std::string_view item, bool act);
    bool OnReaction(std::string_view objectId, std::string_view item, bool act);

    // All inputs in, no command, not activated, neither done nor blocked.
    bool IsAvailable() const;
    std::string_view GetObjectId() const;
    // The held item the correct click needs; empty for nothing held.
    std::string_view GetActiveObject() const;

private:
    void CheckCommand() override;
    // Into the hint list and the available markers, or out of them.
    void ShowAvailability();
    void MarkAvailable();
    void MarkUnavailable();
    bool HasCorrect() const;
    bool HasIncorrect() const;

    CInputSet m_Condition;
    CInputSet m_Unblock;
    CReactionList m_Reactions;
    bool m_Activated = false;
};

} // namespace qe::scripts
