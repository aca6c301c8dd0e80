#pragma once

#include "qe/dump/ScriptLayout.h"
#include "qe/scripts/BlockBase.h"
#include "qe/scripts/CommandRecord.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace qe::scripts
{

// A door: a click on its object runs the pre-open command, opens the target scene through the command
// "open_scene" and runs the post-open command, then completes; repeatable. Inactive until its unblock inputs
// are in and again after its block inputs are.
class CSceneBlock final : public CBlockBase
{
public:
    static constexpr uint32_t FlagIdle = 4;
    static constexpr uint32_t FlagPreOpen = 8;
    static constexpr uint32_t FlagOpening = 16;
    static constexpr uint32_t FlagPostOpen = 32;

    CSceneBlock(CSceneScript& script, const vx::misc::CByteView& record);

    void Start() override;
    void Reset() override;
    void OnInput(const CBlockBase& block) override;
    void Block() override;
    void Unblock() override;
    void Activate() override;

    // A click on the object while the block is neither inactive nor blocked and runs nothing.
    bool OnClick(std::string_view objectId, bool act);

    std::string_view GetObjectId() const;
    // The id of the scene it opens.
    std::string_view GetTargetScene() const;

private:
    void CheckCommand() override;
    void SetPhase(uint32_t phase)
    {
        m_Flags = (m_Flags & ~(FlagIdle | FlagPreOpen | FlagOpening | FlagPostOpen)) | phase;
    }
    void OpenScene();
    void RunPostOpen();
    // Enters the phase and runs its command when the record has it (flag present); false when it has not.
    bool RunPhase(uint32_t phase, uint32_t present, const CCommandRecord& command);
    void FinishRun();
    void MarkAvailable();
    void MarkUnavailable();
    // Into the hint list and the available markers when neither inactive nor blocked, else out of them.
    void ShowAvailability();

    CInputSet m_BlockSet;
    CInputSet m_Unblock;
    // The record of "open_scene" with the parameter "scene".
    std::array<uint8_t, layout::script::named::RecordSize(1)> m_OpenScene{};
};

} // namespace qe::scripts
