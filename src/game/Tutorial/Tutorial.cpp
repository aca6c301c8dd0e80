#include "Tutorial/Tutorial.h"

#include "Core/GameEvents.h"
#include "profiles/states/SavedProgress.h"
#include "profiles/states/SavesManager.h"

namespace game
{

CTutorial::~CTutorial()
{
    CGameEvents::Instance().UnsubscribeAll(this);
}

void CTutorial::SaveState(CTutorialState& state) const
{
    state.m_Magic = CSavesManager::Tutorial;
    state.m_Complete = m_Complete;
    state.m_Steps.Clear();
}

bool CTutorial::LoadState(const CTutorialState& state)
{
    const SSavedProgress saved{state.m_Magic.Get(),
                               CSavesManager::Tutorial,
                               u"magic == CSavesManager::Magics::Tutorial",
                               state.m_Steps.Size(),
                               m_StepCount,
                               u"size == m_Steps.size()"};
    return CheckSavedProgress(saved, state.m_Complete.Get(), [this] { Complete(); });
}

void CTutorial::Subscribe() {}

} // namespace game
