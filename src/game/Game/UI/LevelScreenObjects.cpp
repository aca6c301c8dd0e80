/*
 * Ties four scene-object names to the functions that create their classes and installs the makers
 * behind ISceneFit and IUpgradeButton. It stores function addresses and builds nothing itself;
 * objects come from later calls through the registry and the two interfaces.
 */
#include "Game/UI/LevelScreenObjects.h"

#include "Game/UI/ArrowPointer.h"
#include "Game/UI/Balance.h"
#include "Game/UI/SceneFit.h"
#include "Game/UI/TransportLabel.h"
#include "Game/UI/UpgradeButton.h"
#include "Misc/SceneObjectCreator.h"

#include "qe/ObjectRegistry.h"

namespace game
{

void RegisterLevelScreenObjects()
{
    qe::CObjectRegistry& registry = qe::CObjectRegistry::Instance();
    registry["arrow_pointer"] = &CreateSceneObject<CArrowPointer>;
    registry["balance"] = &CreateSceneObject<CBalance>;
    registry["transport_label"] = &CreateSceneObject<CTransportLabel>;
    registry["upgrade_button"] = &CreateSceneObject<CUpgradeButton>;
    ISceneFit::Install(&CSceneFit::Make);
    IUpgradeButton::Install(&CUpgradeButton::Make);
}

} // namespace game
