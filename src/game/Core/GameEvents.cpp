#include "Core/GameEvents.h"

namespace game
{

CGameEvents& CGameEvents::Instance()
{
    // Never destroyed: subscribers may leave during the exit.
    static CGameEvents* s_Events = new CGameEvents();
    return *s_Events;
}

void CGameEvents::UnsubscribeAll(const void* key)
{
    ProfileLoaded.Unsubscribe(key);
    ProfileSaved.Unsubscribe(key);
    DialogueFinished.Unsubscribe(key);
}

} // namespace game
