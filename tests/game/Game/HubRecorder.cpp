/*
 * Turns events of the global hub into text lines and hands them to a sink given at construction.
 * The constructor subscribes to the level events, and with the wider scope RecordScreens adds
 * those of the windows, the map, the tutorial and the dialogues. The subscriptions carry the
 * recorder's own address as their key, which lets the destructor drop them in one call. The
 * handlers capture that address too, so the object has to stay where it was built while events can
 * be raised.
 */
#include "HubRecorder.h"

#include "Common/UI/Window.h"
#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "Core/MapEvents.h"
#include "Core/UiEvents.h"
#include "Dialogues/Dialogue.h"
#include "Game/houses/House.h"
#include "Game/objects/Product.h"
#include "Game/pets/Enemy.h"
#include "Game/pets/Pet.h"
#include "Game/service/Well.h"
#include "Tutorial/TutorialStep.h"

#include "qe/objects/SceneObject.h"

#include <utility>

namespace game::test
{
namespace
{

// A null object gives "-" in place of the id, so PetBought raised with null reads "PetBought -".
// The template calls GetId(), so the raised type must be complete here; a forward declaration is
// not enough.
template <typename T> std::string Named(const char* event, const T* object)
{
    return std::string(event) + " " + (object ? object->GetId().CStr() : "-");
}

} // namespace

CHubRecorder::CHubRecorder(Sink sink, EEvents scope) : m_Sink(std::move(sink))
{
    CLevelEvents& events = CGameEvents::Instance().GetLevelEvents();
    // The inner generic lambda accepts and drops whatever the event carries, so one factory fits
    // events of different signatures. The name is kept as a bare pointer, which holds because the
    // callers pass string literals.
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
    // The scope is tested once here and not stored, so a recorder cannot widen later.
    if (scope == EEvents::LevelAndScreens)
        RecordScreens();
}

void CHubRecorder::RecordScreens()
{
    const auto named = [this](const char* event)
    { return [this, event](const auto* raised) { m_Sink(Named(event, raised)); }; };
    const auto numbered = [this](const char* event)
    { return [this, event](int number) { m_Sink(std::string(event) + " " + std::to_string(number)); }; };
    CGameEvents& hub = CGameEvents::Instance();
    hub.GetUiEvents().WindowOpened.Subscribe(this, named("WindowOpened"));
    hub.GetUiEvents().WindowClosed.Subscribe(this, named("WindowClosed"));
    hub.GetUiEvents().ShopUpgradePressed.Subscribe(this, [this](const std::string& category)
                                                  { m_Sink("ShopUpgradePressed " + category); });
    hub.GetMapEvents().LevelChosen.Subscribe(this, numbered("LevelChosen"));
    hub.GetMapEvents().LevelFinished.Subscribe(this, numbered("LevelFinished"));
    hub.TutorialHintShown.Subscribe(this, [this] { m_Sink("TutorialHintShown"); });
    hub.TutorialHintHidden.Subscribe(this, [this] { m_Sink("TutorialHintHidden"); });
    // This event passes its step by reference, so the address is taken to reuse Named; "-" cannot
    // come up here.
    hub.TutorialStepCompleted.Subscribe(this, [this](const CTutorialStep& step)
                                        { m_Sink(Named("TutorialStepCompleted", &step)); });
    hub.DialogueStarted.Subscribe(this, named("DialogueStarted"));
    hub.DialogueFinished.Subscribe(this, named("DialogueFinished"));
}

CHubRecorder::~CHubRecorder()
{
    // The handlers hold this object's address, and an event raised after its end would call into
    // freed memory if they stayed subscribed.
    CGameEvents::Instance().UnsubscribeAll(this);
}

} // namespace game::test
