#include "Dialogues/DialoguesManager.h"

#include "Core/GameEvents.h"
#include "profiles/states/SavedProgress.h"
#include "profiles/states/SavesManager.h"

namespace game
{

CDialoguesManager::~CDialoguesManager()
{
    CGameEvents::Instance().UnsubscribeAll(this);
}

void CDialoguesManager::SaveState(CDialoguesManagerState& state) const
{
    state.m_Magic = CSavesManager::Dialogues;
    state.m_Complete = m_Complete;
    state.m_Dialogues.Clear();
}

bool CDialoguesManager::LoadState(const CDialoguesManagerState& state)
{
    const SSavedProgress saved{
        state.m_Magic.Get(),      CSavesManager::Dialogues, u"magic == CSavesManager::Magics::Dialogues",
        state.m_Dialogues.Size(), m_DialogueCount,          u"size == m_Dialogues.size()"};
    return CheckSavedProgress(saved, state.m_Complete.Get(), [this] { Complete(); });
}

void CDialoguesManager::Subscribe() {}

} // namespace game
