#pragma once

#include "qe/scripts/CommandBase.h"
#include "qe/scripts/InputSet.h"
#include "vx/misc/ByteView.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace qe
{
class CScene;
class CSceneObject;
} // namespace qe

namespace qe::scripts
{

class CBlockLookup;
class CCommandRecord;
class CLevelScript;
class CReactionList;
class CSceneScript;

// One block of a scene's script: a small state machine that waits for other blocks to complete (its inputs),
// reacts to clicks, scene events or its inputs alone, runs at most one command at a time and completes, which
// hands it to every block that waits for it (its listeners). The record is read in place.
class CBlockBase
{
public:
    // Bit 0 is done for the kinds that finish and inactive for the gated ones; bit 1 is blocked. Bits 2 to 5
    // belong to the kinds.
    static constexpr uint32_t FlagDone = 1;
    static constexpr uint32_t FlagInactive = 1;
    static constexpr uint32_t FlagBlocked = 2;

    CBlockBase(CSceneScript& script, const vx::misc::CByteView& record);
    virtual ~CBlockBase();
    CBlockBase(const CBlockBase&) = delete;
    CBlockBase& operator=(const CBlockBase&) = delete;

    // Once per frame: advances the running command, then checks whether it has ended.
    virtual void Update();
    // Once, when the level script starts.
    virtual void Start() {}
    // Forgets the inputs received and returns to the start state (cycles reset their members).
    virtual void Reset() {}
    // The block's main work: from a click, its inputs, a scene event or a developer marker.
    virtual void Activate() {}
    // A block this one waits for has completed.
    virtual void OnInput(const CBlockBase& block) = 0;
    virtual void Block() { m_Flags |= FlagBlocked; }
    virtual void Unblock() { m_Flags &= ~FlagBlocked; }
    // Called once every block of the level exists.
    virtual void ResolveMembers(const CBlockLookup& /*lookup*/) {}

    // Whether the block's guid is among the guids this block waits for.
    bool HasInput(const CBlockBase& block) const;
    // Each listener's OnInput in order, then "block '%s' complete".
    void Complete();
    void SetListeners(std::vector<CBlockBase*> listeners) { m_Listeners = std::move(listeners); }
    const std::vector<CBlockBase*>& GetListeners() const { return m_Listeners; }
    // The lists of guids this block waits for.
    const std::vector<const CInputSet*>& GetInputSets() const { return m_InputSets; }

    uint64_t GetGuid() const;
    std::string_view GetId() const;
    uint32_t GetFlags() const { return m_Flags; }
    bool HasCommand() const { return m_Command != nullptr; }
    CSceneScript& GetSceneScript() const { return m_SceneScript; }
    const vx::misc::CByteView& GetRecord() const { return m_Record; }

protected:
    void SetInputSets(std::initializer_list<const CInputSet*> sets) { m_InputSets.assign(sets); }
    bool HasFlag(uint32_t flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(uint32_t flag, bool on) { m_Flags = on ? m_Flags | flag : m_Flags & ~flag; }
    // Neither done (or inactive) nor blocked.
    bool IsClear() const { return (m_Flags & (FlagDone | FlagBlocked)) == 0; }

    CLevelScript& GetLevelScript() const;
    CScene& GetScene() const;
    // The scene's top-level object named by the text image at offset of the record.
    CSceneObject* FindObjectAt(uint64_t offset) const;
    std::string_view TextAt(uint64_t offset) const;
    CInputSet InputSetAt(uint64_t offset, uint32_t count) const { return CInputSet(m_Record, offset, count); }
    // The command record at offset, to the end of the block's record.
    CCommandRecord CommandAt(uint64_t offset) const;

    // What the block does once a command may have ended: after building it and after each frame's step.
    virtual void CheckCommand() {}

    // Builds the command; when built it runs and, when counted, raises the level's running-command count
    // (the caller checks it next, as it may be done at once). A command still running is ended first. False
    // when the name is not registered.
    bool RunCommand(const CCommandRecord& record, bool counted = true);
    // RunCommand, then CheckCommand when it was built.
    bool StartCommand(const CCommandRecord& record);
    // Whether a reaction answers the item; with act its command (when it has one) starts.
    bool TakeReaction(const CReactionList& reactions, std::string_view item, bool act);
    bool IsCommandDone() const { return m_Command && m_Command->IsDone(); }
    // Destroys the command, does what the block does on its end, then lowers the running-command count when
    // the command raised it.
    template <typename Then> void EndCommand(Then then)
    {
        const bool counted = m_CommandCounted;
        m_Command.reset();
        m_CommandCounted = false;
        then();
        if (counted)
            LowerCommandCount();
    }
    void EndCommand()
    {
        EndCommand([] {});
    }

    uint32_t m_Flags = 0;

private:
    void LowerCommandCount();

    CSceneScript& m_SceneScript;
    vx::misc::CByteView m_Record;
    std::vector<CBlockBase*> m_Listeners;
    std::vector<const CInputSet*> m_InputSets;
    std::unique_ptr<CCommandBase> m_Command;
    bool m_CommandCounted = false;
};

} // namespace qe::scripts
