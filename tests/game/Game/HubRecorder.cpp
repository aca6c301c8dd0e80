#include "HubRecorder.h"

#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "Game/houses/House.h"
#include "Game/objects/Product.h"
#include "Game/pets/Enemy.h"
#include "Game/pets/Pet.h"
#include "Game/service/Well.h"

#include "qe/objects/SceneObject.h"

#include <utility>

namespace game::test
{
namespace
{

std::string Named(const char* event, const qe::CSceneObject* object)
{
    return std::string(event) + " " + (object ? object->GetId().CStr() : "-");
}

} // namespace

CHubRecorder::CHubRecorder(Sink sink) : m_Sink(std::move(sink))
{
    CLevelEvents& events = CGameEvents::Instance().GetLevelEvents();
    const auto plain = [this](const char* event) { return [this, event](auto&&...) { m_Sink(event); }; };
    const auto object = [this](const char* event) {
        return [this, event](const auto* raised) { m_Sink(Named(event, raised)); };
    };
    events.LevelStarted.Subscribe(this, plain("LevelStarted"));
    events.BalanceChanged.Subscribe(this, [this](int coins) { m_Sink("BalanceChanged " + std::to_string(coins)); });
    events.HelperAdded.Subscribe(this, plain("HelperAdded"));
    events.PetsShipped.Subscribe(this, object("PetsShipped"));
    events.PetBought.Subscribe(this, object("PetBought"));
    events.PetAppeared.Subscribe(this, object("PetAppeared"));
    events.PetAppearedCommand.Subscribe(this, object("PetAppearedCommand"));
    events.EnemyAppeared.Subscribe(this, object("EnemyAppeared"));
    events.EnemyCaged.Subscribe(this, object("EnemyCaged"));
    events.EnemyRemoved.Subscribe(this, object("EnemyRemoved"));
    events.HouseLanded.Subscribe(this, object("HouseLanded"));
    events.ProductAppeared.Subscribe(this, object("ProductAppeared"));
    events.ProductRemoved.Subscribe(this, object("ProductRemoved"));
    events.ProductTaken.Subscribe(this, object("ProductTaken"));
    events.ProductShipped.Subscribe(this, plain("ProductShipped"));
    events.HelperShipped.Subscribe(this, plain("HelperShipped"));
    events.DepotOverloaded.Subscribe(this, plain("DepotOverloaded"));
    // The meadow and the well.
    events.GrassGrown.Subscribe(this, plain("GrassGrown"));
    events.GrassEnded.Subscribe(this, plain("GrassEnded"));
    events.WellEmpty.Subscribe(this, object("WellEmpty"));
    events.WellUpgraded.Subscribe(this, object("WellUpgraded"));
}

CHubRecorder::~CHubRecorder()
{
    CGameEvents::Instance().UnsubscribeAll(this);
}

} // namespace game::test
