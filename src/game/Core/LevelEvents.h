#pragma once

#include "Core/DelegateEvent.h"
#include "Core/EventGroup.h"

namespace game
{

class CAwardWidget;
class CEnemy;
class CHouse;
class CLevelView;
class CPet;
class CProduct;
class CWell;

// The hub's level events (CGameEvents::GetLevelEvents), raised while a level runs.
class CLevelEvents final : public CEventGroup
{
public:
    CDelegateEvent<CLevelView*> LevelViewReported{*this};
    // The level's coins after the change.
    CDelegateEvent<int> BalanceChanged{*this};
    CDelegateEvent<CEnemy*> EnemyAppeared{*this};
    CDelegateEvent<CEnemy*> EnemyCaged{*this};
    CDelegateEvent<CEnemy*> EnemyRemoved{*this};
    // A cat or a dog was bought or added.
    CDelegateEvent<CLevelView*> HelperAdded{*this};
    CDelegateEvent<CHouse*> HouseUpgraded{*this};
    CDelegateEvent<CHouse*> HouseLanded{*this};
    CDelegateEvent<> Reserved8{*this};
    CDelegateEvent<CLevelView*> LevelStarted{*this};
    // Once per animal a truck shipment takes away.
    CDelegateEvent<CPet*> PetsShipped{*this};
    CDelegateEvent<CPet*> PetBought{*this};
    // A new animal joined the level; PetAppearedCommand follows for the same animal.
    CDelegateEvent<CPet*> PetAppeared{*this};
    CDelegateEvent<CPet*> PetAppearedCommand{*this};
    CDelegateEvent<CProduct*> ProductAppeared{*this};
    CDelegateEvent<CProduct*> ProductRemoved{*this};
    // The depot took the product in.
    CDelegateEvent<CProduct*> ProductTaken{*this};
    // The player used the well while it was empty.
    CDelegateEvent<CWell*> WellEmpty{*this};
    CDelegateEvent<CWell*> WellUpgraded{*this};
    CDelegateEvent<> GrassGrown{*this};
    // The grass area's last grass is gone.
    CDelegateEvent<> GrassEnded{*this};
    CDelegateEvent<> GrassEaten{*this};
    CDelegateEvent<> Reserved22{*this};
    CDelegateEvent<> Reserved23{*this};
    CDelegateEvent<> CarOverloaded{*this};
    // Units of any kind, cats and dogs too, filled a cargo box of the shipment: once per box filled.
    CDelegateEvent<> ProductShipped{*this};
    // A cat or a dog filled a cargo box of the shipment: once per box filled, just before ProductShipped.
    CDelegateEvent<> HelperShipped{*this};
    // A product did not fit into the depot.
    CDelegateEvent<> DepotOverloaded{*this};
    CDelegateEvent<> PlaneOverloaded{*this};
    // A waiting award was shown.
    CDelegateEvent<> AwardObtained{*this};
    // The awards window opened at an award: its item widget and slot on the page (0 to 2).
    CDelegateEvent<CAwardWidget*, int> AwardsWindowItem{*this};
};

} // namespace game
