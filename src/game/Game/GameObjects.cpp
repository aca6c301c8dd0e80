/*
 * Ties each farm object name to a function that creates the matching class, so that the registry
 * can make scene objects from names alone.
 */
#include "Game/GameObjects.h"

#include "Game/AreaProduce.h"
#include "Game/houses/House.h"
#include "Game/objects/CoinObject.h"
#include "Game/objects/PetFood.h"
#include "Game/objects/Product.h"
#include "Game/pets/Cat.h"
#include "Game/pets/Dog.h"
#include "Game/pets/Enemy.h"
#include "Game/pets/MortalProductionPet.h"
#include "Game/service/Airplane.h"
#include "Game/service/Cage.h"
#include "Game/service/Car.h"
#include "Game/service/Depot.h"
#include "Game/service/Parachute.h"
#include "Game/service/Well.h"
#include "Misc/SceneObjectCreator.h"

#include "qe/ObjectRegistry.h"

namespace game
{

void RegisterGameObjects()
{
    // The registry is the shared instance, so the entries outlast this call. Each line
    // instantiates the creator template for one class, which is why that class's full header is
    // included above; a new farm object needs both its include and its line here.
    qe::CObjectRegistry& registry = qe::CObjectRegistry::Instance();
    registry["airplane"] = &CreateSceneObject<CAirplane>;
    registry["area_produce"] = &CreateSceneObject<CAreaProduce>;
    registry["cat"] = &CreateSceneObject<CCat>;
    registry["dog"] = &CreateSceneObject<CDog>;
    // Both predators are one class; the level tells each its kind when it makes one.
    registry["bear"] = &CreateSceneObject<CEnemy>;
    registry["ferret"] = &CreateSceneObject<CEnemy>;
    registry["cage"] = &CreateSceneObject<CCage>;
    registry["car"] = &CreateSceneObject<CCar>;
    registry["depot"] = &CreateSceneObject<CDepot>;
    registry["house"] = &CreateSceneObject<CHouse>;
    registry["pet_food"] = &CreateSceneObject<CPetFood>;
    registry["product"] = &CreateSceneObject<CProduct>;
    registry["parachute"] = &CreateSceneObject<CParachute>;
    // The key and the class name differ here; it is the key that a lookup has to use, so renaming
    // the class leaves the lookup unaffected.
    registry["production_pet"] = &CreateSceneObject<CMortalProductionPet>;
    registry["well"] = &CreateSceneObject<CWell>;
    registry["coin_object"] = &CreateSceneObject<CCoinObject>;
}

} // namespace game
