#pragma once

#include "qe/scripts/BlockBase.h"
#include "qe/scripts/Minigame.h"

#include <memory>
#include <string_view>

namespace qe::scripts
{

// Starts the minigame of its name once its unblock inputs are in, and completes after it has been activated.
class CMinigameBlock final : public CBlockBase
{
public:
    static constexpr uint32_t FlagFinished = 4;

    CMinigameBlock(CSceneScript& script, const vx::misc::CByteView& record);
    ~CMinigameBlock() override;

    void Start() override;
    void OnInput(const CBlockBase& block) override;
    void Block() override;
    void Unblock() override;
    // Tells the minigame and marks it finished; the block completes at its next Update.
    void Activate() override;
    void Update() override;

    std::string_view GetMinigameName() const;
    IMinigame* GetMinigame() const { return m_Minigame.get(); }

private:
    void StartMinigame();
    void Withdraw();

    CInputSet m_Condition;
    CInputSet m_Unblock;
    std::unique_ptr<IMinigame> m_Minigame;
};

} // namespace qe::scripts
