#pragma once

#include "Core/DelegateEvent.h"
#include "Core/EventGroup.h"

#include <string>

namespace game
{

class CGameWindow;
class CRouletteWindow;
class CWindow;

// The hub's interface events (CGameEvents::GetUiEvents).
class CUiEvents final : public CEventGroup
{
public:
    CDelegateEvent<> Reserved0{*this};
    CDelegateEvent<> Reserved1{*this};
    // The shop widget's upgrade button was pressed: its category ("house", "animals" or "service").
    CDelegateEvent<const std::string&> ShopUpgradePressed{*this};
    // A bonus item of the level window's bonus panel was used.
    CDelegateEvent<CGameWindow*> LevelBonusApplied{*this};
    // The level window dismisses itself.
    CDelegateEvent<CGameWindow*> GameWindowClosing{*this};
    CDelegateEvent<CRouletteWindow*> RouletteRolled{*this};
    // A window opened, or became the top window again when its child closed.
    CDelegateEvent<CWindow*> WindowOpened{*this};
    // A window closed; raised before WindowOpened of its parent.
    CDelegateEvent<CWindow*> WindowClosed{*this};
    // The start-level window's house upgrade button was pressed.
    CDelegateEvent<> HouseUpgradePressed{*this};
};

} // namespace game
