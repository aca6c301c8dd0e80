#pragma once

#include "Core/DelegateEvent.h"

namespace game
{

class CDialogue;
class CProfile;

// The game's event hub: the events through which its parts tell each other what happened. Created on first
// use, it lives until the process ends.
class CGameEvents
{
public:
    static CGameEvents& Instance();

    CGameEvents() = default;
    CGameEvents(const CGameEvents&) = delete;
    CGameEvents& operator=(const CGameEvents&) = delete;

    // Removes the key's subscriptions from every event.
    void UnsubscribeAll(const void* key);

    // After a profile was loaded successfully.
    CDelegateEvent<CProfile*> ProfileLoaded;
    // After every save of a profile.
    CDelegateEvent<CProfile*> ProfileSaved;
    // When a dialogue has been played to its end.
    CDelegateEvent<CDialogue*> DialogueFinished;
};

} // namespace game
