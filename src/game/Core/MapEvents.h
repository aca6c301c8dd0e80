#pragma once

#include "Core/DelegateEvent.h"
#include "Core/EventGroup.h"

namespace game
{

// The hub's map events (CGameEvents::GetMapEvents), each with a level number from 1 to 90.
class CMapEvents final : public CEventGroup
{
public:
    CDelegateEvent<> Reserved0{*this};
    // A level was completed, or marked finished by a cheat.
    CDelegateEvent<int> LevelFinished{*this};
    // A level was chosen to be played.
    CDelegateEvent<int> LevelChosen{*this};
};

} // namespace game
