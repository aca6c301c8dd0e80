/*
 * Checks that the object registry turns class names into the right scene objects. The first test
 * asks the registry directly for each name in a table and looks at the made object and its clone;
 * the second goes the usual way, through a loaded scene whose elements name their class in
 * "ctype". A class added to the registry gets its check from a new row in the table.
 */
#include "GameObjectFixture.h"

#include "Common/UI/ProgressBar.h"
#include "Game/AreaProduce.h"
#include "Game/UI/ArrowPointer.h"
#include "Game/UI/Balance.h"
#include "Game/UI/TransportLabel.h"
#include "Game/UI/UpgradeButton.h"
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
#include "map/MapCloudObject.h"
#include "map/MapMissionObject.h"
#include "map/MapStoneObject.h"

#include "qe/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace game::test
{
namespace
{

using ObjectRegistry = CGameObjectFixture;

TEST_F(ObjectRegistry, EveryNameMakesItsClassForTheScene)
{
    qe::CScene& scene = Load("");
    const struct
    {
        const char* name;
        // The exact class is expected, so an object of a derived class would not do. Two names may
        // share a class, as "bear" and "ferret" do.
        std::type_index type;
        // Whether the class derives from CGameObject, checked both ways: a false here fails if the
        // object does turn out to be one.
        bool gameObject;
    } cases[] = {
        {"arrow_pointer", typeid(CArrowPointer), false},
        {"airplane", typeid(CAirplane), true},
        {"area_produce", typeid(CAreaProduce), false},
        {"balance", typeid(CBalance), false},
        {"cat", typeid(CCat), true},
        {"dog", typeid(CDog), true},
        {"bear", typeid(CEnemy), true},
        {"ferret", typeid(CEnemy), true},
        {"cage", typeid(CCage), false},
        {"car", typeid(CCar), true},
        {"transport_label", typeid(CTransportLabel), false},
        {"depot", typeid(CDepot), true},
        {"house", typeid(CHouse), true},
        {"pet_food", typeid(CPetFood), true},
        {"product", typeid(CProduct), true},
        {"parachute", typeid(CParachute), true},
        {"progress_bar", typeid(CProgressBar), false},
        {"production_pet", typeid(CMortalProductionPet), true},
        {"upgrade_button", typeid(CUpgradeButton), false},
        {"map_mission_class", typeid(CMapMissionObject), false},
        {"map_stone_class", typeid(CMapStoneObject), false},
        {"map_cloud_class", typeid(CMapCloudObject), false},
        {"well", typeid(CWell), true},
        {"coin_object", typeid(CCoinObject), true},
    };
    const qe::CObjectRegistry& registry = qe::CObjectRegistry::Instance();
    for (const auto& c : cases)
    {
        // A lower bound is the first entry not before the name, so for a missing name it is the
        // next one or the end. Hence the check for the end first and then for the very same key.
        const auto entry = registry.LowerBound(c.name);
        // The assertions stop the whole test, since the lines after them dereference the entry and
        // the object. The expectations let the remaining names run, with the name in the message.
        ASSERT_TRUE(entry != registry.End() && entry->first == c.name) << c.name;
        ASSERT_NE(entry->second, nullptr) << c.name;
        const std::unique_ptr<qe::CSceneObject> object = entry->second(scene);
        ASSERT_NE(object, nullptr) << c.name;
        // typeid on the dereferenced pointer gives the class of the object itself, not the
        // pointer's CSceneObject.
        EXPECT_EQ(std::type_index(typeid(*object)), c.type) << c.name;
        EXPECT_EQ(&object->GetScene(), &scene) << c.name;
        EXPECT_EQ(dynamic_cast<CGameObject*>(object.get()) != nullptr, c.gameObject) << c.name;
        // A clone keeps the class: the level clones its prototypes.
        const std::unique_ptr<qe::CSceneObject> clone = object->Clone();
        // A derived class that inherited its parent's Clone() would come out as the parent here.
        EXPECT_EQ(std::type_index(typeid(*clone)), c.type) << c.name;
    }
}

TEST_F(ObjectRegistry, ALoadedSceneBuildsItsObjectsByTheirClassNames)
{
    // "hen" differs from its class name, so it is "ctype" and not the id that picks the class.
    // Groups and plain images can both carry one.
    Load(R"(<group id="hen" ctype="production_pet"><image id="body"/></group>)"
         R"(<group id="bear" ctype="bear"><image id="body"/></group>)"
         R"(<image id="arrow" ctype="arrow_pointer"/>)");
    EXPECT_NE(dynamic_cast<CMortalProductionPet*>(&Object(*m_Scene, "hen")), nullptr);
    EXPECT_NE(dynamic_cast<CEnemy*>(&Object(*m_Scene, "bear")), nullptr);
    EXPECT_NE(dynamic_cast<IArrowPointer*>(&Object(*m_Scene, "arrow")), nullptr);
    // The casts cover three objects; the log also shows that no class name was reported as unknown
    // while loading.
    EXPECT_EQ(m_Log.CountContaining("is not registered"), 0u);
}

} // namespace
} // namespace game::test
