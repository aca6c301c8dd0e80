/*
 * Opens another scene when the player clicks the block's object. A run goes through an optional
 * pre-open command, the opening itself and an optional post-open command, then returns to idle so
 * the object can be clicked again. The phase flag records the current step, and CheckCommand uses
 * it to choose the next. Two input sets switch the block off and on, and hints and markers follow
 * its availability.
 */
#include "qe/scripts/SceneBlock.h"

#include "qe/scripts/SceneScript.h"
#include "vx/misc/LittleEndian.h"
#include "vx/misc/String.h"

namespace qe::scripts
{

namespace sceneblock = layout::script::sceneblock;
namespace named = layout::script::named;

namespace
{

constexpr char OpenSceneCommand[] = "open_scene";
constexpr char OpenSceneParameter[] = "scene";

} // namespace

CSceneBlock::CSceneBlock(CSceneScript& script, const vx::misc::CByteView& record)
    : CBlockBase(script, record),
      m_BlockSet(InputSetAt(sceneblock::BlocksAt(record), record.U32(sceneblock::BlockCount))),
      m_Unblock(InputSetAt(sceneblock::UnblocksAt(record), record.U32(sceneblock::UnblockCount)))
{
    SetInputSets({&m_BlockSet, &m_Unblock});
    // Builds a command record in the block's own buffer, laid out like those in the script data:
    // size, kind, name, then one parameter pair. OpenScene can then run it like any other command.
    uint8_t* const out = m_OpenScene.data();
    vx::misc::WriteLeU32(out + layout::script::command::Size, uint32_t(m_OpenScene.size()));
    vx::misc::WriteLeU32(out + layout::script::command::Kind, uint32_t(layout::script::CommandKind::Named));
    vx::IdString(OpenSceneCommand).WriteRecord(out + named::Name);
    vx::misc::WriteLeU32(out + named::ParameterCount, 1);
    vx::IdString(OpenSceneParameter).WriteRecord(out + named::ParameterAt(0) + layout::script::PairKey);
    vx::IdString(GetTargetScene()).WriteRecord(out + named::ParameterAt(0) + layout::script::PairValue);
}

std::string_view CSceneBlock::GetObjectId() const
{
    return TextAt(sceneblock::Object);
}

std::string_view CSceneBlock::GetTargetScene() const
{
    return TextAt(sceneblock::Scene);
}

void CSceneBlock::MarkAvailable()
{
    GetSceneScript().GetHints().AddScene(*this);
    GetSceneScript().GetMarkers().SetAvailable(*this, FindObjectAt(sceneblock::Object));
}

void CSceneBlock::MarkUnavailable()
{
    GetSceneScript().GetHints().RemoveScene(*this);
    GetSceneScript().GetMarkers().SetUnavailable(*this, FindObjectAt(sceneblock::Object));
}

void CSceneBlock::ShowAvailability()
{
    if (IsClear())
        MarkAvailable();
    else
        MarkUnavailable();
}

void CSceneBlock::Start()
{
    if (!m_Unblock.IsComplete())
        SetFlag(FlagInactive, true);
    ShowAvailability();
}

void CSceneBlock::Reset()
{
    m_BlockSet.Clear();
    m_Unblock.Clear();
    // With both sets emptied, the block starts inactive only if there are unblock inputs to wait
    // for.
    SetFlag(FlagInactive, m_Unblock.ExpectsAny());
    ShowAvailability();
}

void CSceneBlock::OnInput(const CBlockBase& block)
{
    const uint64_t guid = block.GetGuid();
    // The blocking set is handled before the unblocking one, so an input that triggers both leaves
    // the block active. Each set is cleared after it triggers, so it can trigger again later.
    if (m_BlockSet.Add(guid))
    {
        // Asked before FlagInactive is set, because the answer should describe the state up to
        // now.
        if (IsClear())
            MarkUnavailable();
        SetFlag(FlagInactive, true);
        m_BlockSet.Clear();
    }
    if (m_Unblock.Add(guid))
    {
        SetFlag(FlagInactive, false);
        m_Unblock.Clear();
        if (!HasFlag(FlagBlocked))
            MarkAvailable();
    }
}

void CSceneBlock::Block()
{
    if (IsClear())
        MarkUnavailable();
    SetFlag(FlagBlocked, true);
}

void CSceneBlock::Unblock()
{
    SetFlag(FlagBlocked, false);
    if (!HasFlag(FlagInactive))
        MarkAvailable();
}

bool CSceneBlock::OnClick(std::string_view objectId, bool act)
{
    if (!IsClear() || HasCommand() || objectId != GetObjectId())
        return false;
    // With act false the call only answers whether a click would be taken, and changes nothing.
    if (act)
    {
        // Must come before Activate: if all phases end at once, the run marks the object available
        // again inside that call, and the reverse order would leave it unavailable.
        MarkUnavailable();
        Activate();
    }
    return true;
}

void CSceneBlock::Activate()
{
    // RunPhase returns false when the record has no pre-open command, and the run goes straight to
    // the opening.
    if (!RunPhase(FlagPreOpen, sceneblock::HasPreOpen, CommandAt(sceneblock::PreOpenAt(GetRecord()))))
        OpenScene();
}

void CSceneBlock::OpenScene()
{
    SetPhase(FlagOpening);
    // Opening a scene is no block command: it leaves the running-command count alone.
    RunCommand(CCommandRecord(vx::misc::CByteView(m_OpenScene.data(), m_OpenScene.size())), false);
    CheckCommand();
}

void CSceneBlock::RunPostOpen()
{
    if (!RunPhase(FlagPostOpen, sceneblock::HasPostOpen, CommandAt(sceneblock::PostOpenAt(GetRecord()))))
        FinishRun();
}

bool CSceneBlock::RunPhase(uint32_t phase, uint32_t present, const CCommandRecord& command)
{
    if ((GetRecord().U32(sceneblock::Flags) & present) == 0)
        return false;
    // The phase is set before the command runs, since CheckCommand reads it to decide what
    // follows.
    SetPhase(phase);
    RunCommand(command);
    // A command may be done as soon as it is started. Checking here moves on without waiting for
    // the next update, so a whole run can pass in one call.
    CheckCommand();
    return true;
}

// Ends a run that has no post-open command; with one, the last branch of CheckCommand does the
// same work.
void CSceneBlock::FinishRun()
{
    SetPhase(FlagIdle);
    Complete();
    MarkAvailable();
}

void CSceneBlock::CheckCommand()
{
    if (!IsCommandDone())
        return;
    if (HasFlag(FlagPreOpen))
    {
        // The finished command is ended before the next phase starts its own.
        EndCommand();
        OpenScene();
    }
    else if (HasFlag(FlagOpening))
    {
        EndCommand();
        RunPostOpen();
    }
    else
    {
        EndCommand(
            [this]
            {
                SetPhase(FlagIdle);
                Complete();
            });
        MarkAvailable();
    }
}

} // namespace qe::scripts
