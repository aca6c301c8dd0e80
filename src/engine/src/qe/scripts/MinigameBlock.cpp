/*
 * Runs a minigame as one block of a scene script. Start, OnInput and Unblock lead to StartMinigame
 * once the unblock inputs are in, which lists the block in the hints and creates the minigame
 * through the registry. Block takes the hint and marker away again. Activate only flags the end,
 * and a later Update completes the block and destroys the minigame.
 */
#include "qe/scripts/MinigameBlock.h"

#include "qe/Scene.h"
#include "qe/dump/ScriptLayout.h"
#include "qe/scripts/MinigameRegistry.h"
#include "qe/scripts/SceneScript.h"

namespace qe::scripts
{

namespace minigame = layout::script::minigame;

CMinigameBlock::CMinigameBlock(CSceneScript& script, const vx::misc::CByteView& record)
    : CBlockBase(script, record),
      m_Condition(InputSetAt(minigame::ConditionsAt(record), record.U32(minigame::ConditionCount))),
      m_Unblock(InputSetAt(minigame::UnblocksAt(record), record.U32(minigame::UnblockCount)))
{
    SetInputSets({&m_Unblock, &m_Condition});
}

CMinigameBlock::~CMinigameBlock() = default;

std::string_view CMinigameBlock::GetMinigameName() const
{
    return TextAt(minigame::Name);
}

void CMinigameBlock::StartMinigame()
{
    GetSceneScript().GetHints().AddMinigame(*this);
    CSceneObject* const marked =
        m_Minigame ? GetScene().FindObject(m_Minigame->GetMarkedObjectId()) : nullptr;
    if (marked)
        GetSceneScript().GetMarkers().SetUnavailable(*this, marked);
    else
        GetSceneScript().GetMarkers().DropUnavailable(*this);
    m_Minigame = CMinigameRegistry::Instance().Create(GetMinigameName(), *this);
}

void CMinigameBlock::Withdraw()
{
    GetSceneScript().GetHints().RemoveMinigame(*this);
    GetSceneScript().GetMarkers().DropUnavailable(*this);
}

void CMinigameBlock::Start()
{
    // A finished block stays finished: without this return, a restart would create its minigame
    // again.
    if (HasFlag(FlagDone))
        return;
    if (!HasFlag(FlagBlocked) && m_Unblock.IsComplete())
        StartMinigame();
    else
        Withdraw();
}

void CMinigameBlock::OnInput(const CBlockBase& block)
{
    const bool unblocked = m_Unblock.Add(block.GetGuid());
    m_Condition.Add(block.GetGuid());
    if (unblocked && IsClear())
        StartMinigame();
}

void CMinigameBlock::Block()
{
    // Tested before FlagBlocked is set, so the decision rests on the state in which the hint and
    // marker were shown.
    if (IsClear() && m_Unblock.IsComplete())
        Withdraw();
    SetFlag(FlagBlocked, true);
}

void CMinigameBlock::Unblock()
{
    SetFlag(FlagBlocked, false);
    if (!HasFlag(FlagDone) && m_Unblock.IsComplete())
        StartMinigame();
}

void CMinigameBlock::Activate()
{
    // The minigame is told but not destroyed here, so the object outlives this call.
    if (m_Minigame)
        m_Minigame->OnBlockActivated();
    SetFlag(FlagFinished, true);
}

void CMinigameBlock::Update()
{
    if (HasFlag(FlagDone) || !HasFlag(FlagFinished))
        return;
    // A minigame is no block command: its end leaves the running-command count alone.
    SetFlag(FlagDone, true);
    // FlagDone is already set, so an Update reached from within Complete would return at the guard
    // instead of completing twice.
    Complete();
    m_Minigame.reset();
    Withdraw();
}

} // namespace qe::scripts
