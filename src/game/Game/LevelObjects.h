#pragma once

#include "Game/ByCreation.h"
#include "Game/objects/SaleItem.h"

#include "vx/core/Vector2.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace game
{

class CCat;
class CDog;
class CEnemy;
class CEnemyState;
class CGameObject;
class CLevelSavableState;
class CLevelView;
class CPet;
class CProduct;
class CProductionPet;

// The running level's lists of animals, predators, products and food, and what the level does with them:
// creating and buying animals, their arrivals and departures, shipping, the bonuses, and the predator, dog
// and cat rules of each frame. The lists only refer to objects the scene owns; every object leaves them
// before it leaves the scene. Sets are ordered by creation, so a run repeats itself whatever the addresses.
class CLevelObjects
{
public:
    // The bonus types of the window's buttons and the shop's bonus items.
    enum EBonus : int
    {
        INSTANT_TRANSPORT = 0,
        INSTANT_GRASS = 1,
        INSTANT_CAGE = 2,
        INSTANT_PRODUCTS = 3,
        INSTANT_FACTORIES = 4,
        IMMORTAL_ANIMALS = 5,
    };
    // The pet type ids the level relies on.
    static constexpr int PetChicken = 0;
    static constexpr int PetPig = 1;
    static constexpr int PetParrot = 2;
    static constexpr int PetMonkey = 3;
    static constexpr int PetCat = 4;
    static constexpr int PetDog = 5;
    // Random points drawn before a drop point is taken as it is.
    static constexpr int MaxDropPointTries = 1000;

    using ProductionPetSet = std::set<CProductionPet*, ByCreation>;
    using ProductSet = std::set<CProduct*, ByCreation>;

    explicit CLevelObjects(CLevelView& view);
    CLevelObjects(const CLevelObjects&) = delete;
    CLevelObjects& operator=(const CLevelObjects&) = delete;
    ~CLevelObjects();

    // Creating. A new animal or enemy is in the scene but in no list yet.
    // Type 5 a dog, 4 a cat, any other the production animal the game types name; null for an unnamed id.
    CPet* CreatePet(int petType);
    // A "ferret" for a type other than 0, else a "bear".
    CEnemy* CreateEnemy(int task, int type);
    // A new enemy falls in 100 ms from now.
    void SpawnEnemy(int task, int type);
    // A saved enemy, with its victims and state, falls in again 100 ms after play resumes.
    void RestoreEnemy(const CEnemyState& record);

    // Buying with level money; one coin short buys nothing.
    void BuyProductionPet(int petType);
    void BuyCat();
    void BuyDog();
    // Free helpers of the developer: a cat of the collecting level; one dog at once and count more, 100 ms
    // apart.
    void AddCat(int level);
    void AddDogs(int count);

    // Arrivals and departures, reported by the objects.
    void AddProduct(CProduct* product);
    // The product leaves the ground and the falling products; a collecting cat forgets it.
    void RemoveProduct(CProduct* product);
    void RemoveFood(CProduct* product);
    // A product on its way down under a parachute.
    void AddFallingProduct(CProduct* product);
    void OnEnemyLanded(CEnemy* enemy);
    void RemoveEnemy(CEnemy* enemy);
    void OnProductionPetLanded(CProductionPet* pet);
    void OnCatLanded(CCat* cat);
    void OnDogLanded(CDog* dog);
    void OnPetArrived(CPet* pet);
    void RemovePet(CPet* pet);

    // Shipping: per pet type, the sale item counting the animals that can go now.
    std::map<int, CSaleItem> GetSellablePets() const;
    // The item's count of animals of its type leave with the truck; fewer when fewer can go.
    void ShipPets(const CSaleItem& item);

    // Bonuses.
    bool CanApplyBonus(int type) const;
    void ApplyBonus(int type);

    // A random point of the grass area more than 16 units across from the progress bar of at least one house;
    // the first point drawn without houses, or when 1000 draws found none (with a line).
    vx::core::CVector2 GetClearDropPoint();

    // The frame's rules of the predators (screams, attacks, wrecks, thefts), the dogs and the cats.
    void Update();
    // The arrived animals: production animals, cats and dogs.
    int GetArrivedCount() const { return static_cast<int>(m_Animals.size()); }
    // The move goes to every product on the ground, in the list's order.
    void OnMouseMove(const vx::core::CVector2& point);
    CEnemy* ChooseEnemyForDog(const CDog* dog) const;
    CProduct* FindFirstProductForCat() const;
    CProduct* FindNearestProductForCat(const CCat* cat) const;

    // The records of the animals ("level_pets", "level_start_pets", the flying ones), the predators on the
    // ground and falling, and the products on the ground and falling.
    void SaveLists(CLevelSavableState& state) const;
    // The animals (each joins the opening drop), the predators (queued to fall in again) and the falling
    // products of the records back into the level. The products on the ground come back through the view.
    void RestoreLists(const CLevelSavableState& state);

    // The lists.
    const std::vector<CPet*>& GetAnimals() const { return m_Animals; }
    const ProductionPetSet& GetProductionPets() const { return m_ProductionPets; }
    const std::vector<CDog*>& GetDogs() const { return m_Dogs; }
    const std::vector<CCat*>& GetCats() const { return m_Cats; }
    const std::vector<CPet*>& GetFallingPets() const { return m_FallingPets; }
    const std::vector<CDog*>& GetFallingDogs() const { return m_FallingDogs; }
    const std::vector<CCat*>& GetFallingCats() const { return m_FallingCats; }
    const std::vector<CEnemy*>& GetFallingEnemies() const { return m_FallingEnemies; }
    const std::vector<CEnemy*>& GetEnemies() const { return m_Enemies; }
    const ProductSet& GetGroundProducts() const { return m_GroundProducts; }
    const ProductSet& GetFallingProducts() const { return m_FallingProducts; }
    const std::vector<CProduct*>& GetFoodProducts() const { return m_FoodProducts; }

    // Some list, the view's opening drop or its drop schedule refers to the object.
    bool Holds(const CGameObject* object) const;
    // Every list forgets its objects (the level closes).
    void Clear();

private:
    // The scene's one object of the class (the truck, the airplane, the well, the grass area); null, after
    // the class's report, when the scene has none.
    template <typename T> T* Service() const;
    void BuyHelper(int petType, const char* buttonName);
    // The coins fly from the centre of the window's buy button of that name.
    void PayAtButton(int price, const char* buttonName);
    void Drop(CPet* pet);
    bool IsShippable(const CPet* pet) const;
    void UpdatePredator(CEnemy* enemy);
    void HitHouseUnder(CEnemy* bear);
    void StealProduct(CEnemy* ferret);
    void UpdateCats();

    CLevelView& m_View;
    ProductionPetSet m_ProductionPets;
    std::vector<CPet*> m_Animals;
    std::vector<CDog*> m_Dogs;
    std::vector<CCat*> m_Cats;
    std::vector<CPet*> m_FallingPets;
    std::vector<CDog*> m_FallingDogs;
    std::vector<CCat*> m_FallingCats;
    std::vector<CEnemy*> m_FallingEnemies;
    std::vector<CEnemy*> m_Enemies;
    ProductSet m_GroundProducts;
    ProductSet m_FallingProducts;
    std::vector<CProduct*> m_FoodProducts;
    int m_LastScream = 0;                 // level clock; shared by every enemy
    std::vector<CEnemy*> m_EnemiesWalked; // the step's copy of m_Enemies, kept for its capacity
};

} // namespace game
