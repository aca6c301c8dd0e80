/*
 * Tracks the animals, predators and products of a running level as they are created, fall in,
 * land, act and leave. A bought animal goes into a falling list, and its landing report moves it
 * to the lists the frame rules, shipping and bonuses work on; a predator is queued on the view's
 * drop schedule instead. Update runs the predators first, then the dogs, then the cats, so each
 * group sees what the earlier one changed. The lists hold plain pointers to objects of the scene,
 * so an object has to be taken out before it is deleted. Coins, goals, houses and the level clock
 * are reached through the view, and other parts of the game hear of changes through the level
 * events.
 */
#include "Game/LevelObjects.h"

#include "Common/UI/Window.h"
#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "Game/AreaProduce.h"
#include "Game/GameTypes.h"
#include "Game/LevelSavableState.h"
#include "Game/LevelView.h"
#include "Game/LevelWindow.h"
#include "Game/houses/House.h"
#include "Game/objects/Product.h"
#include "Game/pets/Cat.h"
#include "Game/pets/Dog.h"
#include "Game/pets/Enemy.h"
#include "Game/pets/MortalProductionPet.h"
#include "Game/service/Airplane.h"
#include "Game/service/Cage.h"
#include "Game/service/Car.h"
#include "Game/service/Depot.h"
#include "Game/service/Well.h"
#include "Game/states/EnemyState.h"
#include "profiles/ProfileManager.h"

#include "qe/Scene.h"
#include "qe/actions/DelayAction.h"
#include "vx/core/TimeGroup.h"
#include "vx/gui/Widget.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/sound/BaseAudioManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game
{

namespace
{

constexpr int EnemyDropDelay = 100;    // ms from spawning or restoring to the fall
constexpr int DogDropInterval = 100;   // ms between the dogs of AddDogs
constexpr float DropClearance = 16.0f; // scene units across from a house's progress bar
// The largest 32-bit value, used as the starting best distance so that the first real candidate is
// nearer.
constexpr uint32_t NoDistance = 4294967295u;

// Removes the first match only and does nothing when the object is absent, so callers may erase
// without checking. The order of the remaining elements is kept, which matters to the searches
// that settle ties by list order.
template <typename List, typename T> void EraseFrom(List& list, const T* object)
{
    const auto found = std::find(list.begin(), list.end(), object);
    if (found != list.end())
        list.erase(found);
}

// Each element is cast to CGameObject before the comparison, so pointers to different derived
// classes compare correctly even where the base part lies at another address.
template <typename List> bool ListHolds(const List& list, const CGameObject* object)
{
    return std::any_of(list.begin(), list.end(),
                       [object](const auto* held)
                       { return static_cast<const CGameObject*>(held) == object; });
}

float Distance(const vx::core::CVector2& a, const vx::core::CVector2& b)
{
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

CLevelEvents& LevelEvents()
{
    return CGameEvents::Instance().GetLevelEvents();
}

void SaveCurrentProfile()
{
    CProfileManager& profiles = CProfileManager::Instance();
    profiles.SaveProfile(profiles.GetCurrentProfile());
}

// Callback for the delay actions of AddDogs. The cast is unchecked, so it may be attached only to
// an action that runs on a CDog.
void DropNow(CActionClient* client)
{
    static_cast<CDog*>(client)->DropInstantly();
}

} // namespace

CLevelObjects::CLevelObjects(CLevelView& view) : m_View(view) {}

// The template is defined in this source file, so it can be used only here unless it is
// instantiated explicitly. Callers must check for null, which also covers a view without a scene.
template <typename T> T* CLevelObjects::Service() const
{
    const qe::CScene* const scene = m_View.GetScene();
    return scene ? T::Find(*scene) : nullptr;
}

CLevelObjects::~CLevelObjects() = default;

// Dogs and cats have classes of their own; any other id is looked up by name. The type id is
// stored on the pet here because shipping, saving and the sale items all read it later. The caller
// still has to drop the pet or hand it to the view.
CPet* CLevelObjects::CreatePet(int petType)
{
    qe::CScene* const scene = m_View.GetScene();
    VX_ASSERT_MSG(scene, u"scene");
    if (!scene)
        return nullptr;
    CPet* pet = nullptr;
    if (petType == PetDog)
        pet = CDog::Create(*scene);
    else if (petType == PetCat)
        pet = CCat::Create(*scene);
    else
    {
        const vx::IdString name = CGameTypes::Instance().GetPetName(petType);
        VX_ASSERT_MSG(!name.IsEmpty(), u"petId!=\"\" && \"Not implemented yet\"");
        // The check repeats the assertion so that an unnamed id yields null even where the
        // assertion lets the code go on.
        if (name.IsEmpty())
            return nullptr;
        pet = CMortalProductionPet::Create(*scene, name);
    }
    if (pet)
        pet->m_PetType = petType;
    return pet;
}

CEnemy* CLevelObjects::CreateEnemy(int task, int type)
{
    qe::CScene* const scene = m_View.GetScene();
    VX_ASSERT_MSG(scene, u"scene");
    if (!scene)
        return nullptr;
    return CEnemy::Create(*scene, vx::IdString(type != 0 ? "ferret" : "bear"), task, type);
}

// The enemy is only put on the view's drop schedule here; it joins m_Enemies when OnEnemyLanded is
// called.
void CLevelObjects::SpawnEnemy(int task, int type)
{
    if (CEnemy* const enemy = CreateEnemy(task, type))
        m_View.ScheduleDrop(enemy, EnemyDropDelay);
}

void CLevelObjects::RestoreEnemy(const CEnemyState& record)
{
    CEnemy* const enemy = CreateEnemy(record.m_EnemyTask.Get(), record.m_EnemyType.Get());
    if (!enemy)
        return;
    // The saved state is applied before the drop is scheduled, so the enemy waits and falls with
    // its restored values.
    enemy->RestoreState(record);
    m_View.ScheduleDrop(enemy, EnemyDropDelay);
}

// Production animals raise PetBought with the pet itself, while cats and dogs go through BuyHelper
// and raise HelperAdded with the view.
void CLevelObjects::BuyProductionPet(int petType)
{
    const CGameTypes& types = CGameTypes::Instance();
    const vx::IdString name = types.GetPetName(petType);
    const int price = types.GetPetItem(petType).m_BuyCost;
    if (m_View.GetCoinsCount() < price)
        return;
    // The button name is built from the pet's name: a pet named "abc" pays at "buy_abc_button".
    // The temporary string lives until the call returns, so the pointer must not be kept beyond
    // it.
    PayAtButton(price, ("buy_" + std::string(name.CStr()) + "_button").c_str());
    qe::CScene* const scene = m_View.GetScene();
    CPet* const pet = scene ? CMortalProductionPet::Create(*scene, name) : nullptr;
    VX_ASSERT_MSG(pet, u"pet");
    if (pet)
        pet->m_PetType = petType;
    if (!pet)
        return;
    Drop(pet);
    LevelEvents().PetBought.Raise(pet);
}

void CLevelObjects::BuyCat()
{
    BuyHelper(PetCat, "buy_cat_button");
}

void CLevelObjects::BuyDog()
{
    BuyHelper(PetDog, "buy_dog_button");
}

// Shared by cats and dogs. The balance is tested before anything else: with a price of 100, 99
// coins return here and exactly 100 go on.
void CLevelObjects::BuyHelper(int petType, const char* buttonName)
{
    const int price = CGameTypes::Instance().GetPetItem(petType).m_BuyCost;
    if (m_View.GetCoinsCount() < price)
        return;
    PayAtButton(price, buttonName);
    CPet* const pet = CreatePet(petType);
    if (petType == PetCat)
        VX_ASSERT_MSG(pet, u"cat");
    else
        VX_ASSERT_MSG(pet, u"dog");
    if (!pet)
        return;
    Drop(pet);
    LevelEvents().HelperAdded.Raise(&m_View);
}

void CLevelObjects::AddCat(int level)
{
    // The cast relies on CreatePet making a CCat for PetCat; the two must be changed together.
    CCat* const cat = static_cast<CCat*>(CreatePet(PetCat));
    VX_ASSERT_MSG(cat, u"cat");
    if (!cat)
        return;
    // The level is set before the drop, so the cat already has it when it lands.
    cat->m_CollectLevel = level;
    Drop(cat);
    LevelEvents().HelperAdded.Raise(&m_View);
}

void CLevelObjects::AddDogs(int count)
{
    // The loop includes count itself: a count of 2 makes three dogs, with delays of 0, 100 and 200
    // ms. All of them are created now; only their falls are spread out.
    for (int k = 0; k <= count; ++k)
    {
        CDog* const dog = static_cast<CDog*>(CreatePet(PetDog));
        VX_ASSERT_MSG(dog, u"dog");
        if (!dog)
            return;
        if (k == 0)
            Drop(dog);
        else
            dog->RunAction(new qe::actions::CDelayAction(static_cast<uint32_t>(DogDropInterval * k),
                                                         m_View.GetLevelClock()),
                           &DropNow);
        LevelEvents().HelperAdded.Raise(&m_View);
    }
}

// The price is passed as a positive number and negated here. The balance is not checked, so
// callers have to do that first.
void CLevelObjects::PayAtButton(int price, const char* buttonName)
{
    m_View.FlyCoins(-price, m_View.WidgetCentreInScene(vx::IdString(buttonName), {}));
}

// The falling list is chosen by the object's class, not by m_PetType, and has to match the list
// that the landing report of that class erases from.
void CLevelObjects::Drop(CPet* pet)
{
    if (auto* const dog = dynamic_cast<CDog*>(pet))
        m_FallingDogs.push_back(dog);
    else if (auto* const cat = dynamic_cast<CCat*>(pet))
        m_FallingCats.push_back(cat);
    else
        m_FallingPets.push_back(pet);
    // The pet is listed before it starts to fall, so a landing reported from within this call
    // would still find it in its list.
    pet->DropInstantly();
}

void CLevelObjects::AddProduct(CProduct* product)
{
    VX_ASSERT_MSG(product, u"_product");
    if (!product)
        return;
    product->m_ZFromFeet = true;
    m_GroundProducts.insert(product);
    // The food list is a vector and needs this search to stay free of duplicates, while the ground
    // set refuses them by itself. Food is therefore in both lists.
    if (product->m_IsFood &&
        std::find(m_FoodProducts.begin(), m_FoodProducts.end(), product) == m_FoodProducts.end())
        m_FoodProducts.push_back(product);
}

// The food list is not touched here; an eaten or removed food product also needs RemoveFood.
void CLevelObjects::RemoveProduct(CProduct* product)
{
    for (CCat* const cat : m_Cats)
    {
        if (!cat->IsCollecting())
            continue;
        EraseFrom(cat->m_ClaimedProducts, product);
        // A cat that has just lost its last claimed product has nothing left to fetch and goes
        // idle; one with other claims carries on.
        if (cat->m_ClaimedProducts.empty())
            cat->GoIdle();
    }
    m_GroundProducts.erase(product);
    m_FallingProducts.erase(product);
}

void CLevelObjects::RemoveFood(CProduct* product)
{
    EraseFrom(m_FoodProducts, product);
}

void CLevelObjects::AddFallingProduct(CProduct* product)
{
    if (product)
        m_FallingProducts.insert(product);
}

void CLevelObjects::OnEnemyLanded(CEnemy* enemy)
{
    m_Enemies.push_back(enemy);
    EraseFrom(m_FallingEnemies, enemy);
}

void CLevelObjects::RemoveEnemy(CEnemy* enemy)
{
    VX_ASSERT_MSG(enemy, u"_enemy");
    if (!enemy)
        return;
    // The enemy leaves the list before the dogs are told, so a dog looking for its next target can
    // no longer be given this one.
    EraseFrom(m_Enemies, enemy);
    for (CDog* const dog : m_Dogs)
    {
        EraseFrom(dog->m_CaughtEnemies, enemy);
        // A dog must not fight on with a predator that is gone.
        if (dog->m_Enemy == enemy)
            dog->OnEnemyGone(*enemy);
    }
}

void CLevelObjects::OnProductionPetLanded(CProductionPet* pet)
{
    // The flag is cleared as the animal is counted, so another landing of the same object does not
    // add to the goal again.
    if (pet->m_CountsForGoal)
    {
        pet->m_CountsForGoal = false;
        m_View.AddGoalProgress(pet->m_GoalType, 1);
    }
    m_ProductionPets.insert(pet);
    EraseFrom(m_FallingPets, pet);
    OnPetArrived(pet);
}

void CLevelObjects::OnCatLanded(CCat* cat)
{
    m_Cats.push_back(cat);
    EraseFrom(m_FallingCats, cat);
    OnPetArrived(cat);
}

void CLevelObjects::OnDogLanded(CDog* dog)
{
    m_Dogs.push_back(dog);
    EraseFrom(m_FallingDogs, dog);
    OnPetArrived(dog);
}

// Common end of the three landing reports, which have already filled the list of their own kind.
// Erasing from m_FallingPets is a harmless no-op for cats, dogs and production animals already
// taken out.
void CLevelObjects::OnPetArrived(CPet* pet)
{
    m_View.ForgetIntroObject(pet);
    EraseFrom(m_FallingPets, pet);
    m_Animals.push_back(pet);
    // The profile is saved once the animal is in its lists and before the listeners of the two
    // events run.
    SaveCurrentProfile();
    LevelEvents().PetAppeared.Raise(pet);
    LevelEvents().PetAppearedCommand.Raise(pet);
}

// Takes the pet out of the level's lists and undoes its ties to other objects, but does not delete
// it; ShipPets, for example, removes it from the scene afterwards.
void CLevelObjects::RemovePet(CPet* pet)
{
    EraseFrom(m_Animals, pet);
    if (auto* const production = dynamic_cast<CProductionPet*>(pet))
    {
        m_View.AddGoalProgress(28, 1);
        production->Deactivate();
        m_View.RemoveGoalProgress(production->m_GoalType);
        m_ProductionPets.erase(production);
    }
    else if (auto* const cat = dynamic_cast<CCat*>(pet))
    {
        EraseFrom(m_Cats, cat);
        // Its products are free again for the other cats.
        for (CProduct* const product : cat->m_ClaimedProducts)
        {
            product->m_Claimed = false;
            // The ground list is a set, so a product that never left it is not entered twice.
            m_GroundProducts.insert(product);
        }
        cat->m_ClaimedProducts.clear();
    }
    else if (auto* const dog = dynamic_cast<CDog*>(pet))
    {
        // Even a fighting dog leaves the list: the scene deletes it next.
        dog->ReleaseEnemy();
        EraseFrom(m_Dogs, dog);
    }
}

// Decides for both GetSellablePets and ShipPets, so the offer and the shipment follow the same
// rule. Cats and monkeys can go at any time, a dog only when it is not fighting, and the other
// three types when CanBeSold agrees. An id outside these six is never shipped.
bool CLevelObjects::IsShippable(const CPet* pet) const
{
    switch (pet->m_PetType)
    {
    case PetChicken:
    case PetPig:
    case PetParrot:
    {
        const auto* const production = dynamic_cast<const CProductionPet*>(pet);
        return production && production->CanBeSold();
    }
    case PetMonkey:
    case PetCat:
        return true;
    case PetDog:
    {
        const auto* const dog = dynamic_cast<const CDog*>(pet);
        return dog && !dog->IsFighting();
    }
    default:
        return false;
    }
}

std::map<int, CSaleItem> CLevelObjects::GetSellablePets() const
{
    std::map<int, CSaleItem> sellable;
    for (const CPet* const pet : m_Animals)
    {
        if (!IsShippable(pet))
            continue;
        // The first shippable animal of a type brings in the sale item from the game types, and
        // each animal, that first one included, adds one to its count.
        auto found = sellable.find(pet->m_PetType);
        if (found == sellable.end())
            found = sellable.emplace(pet->m_PetType, CGameTypes::Instance().GetPetItem(pet->m_PetType)).first;
        found->second.AddCount(1);
    }
    return sellable;
}

void CLevelObjects::ShipPets(const CSaleItem& item)
{
    const CGameTypes& types = CGameTypes::Instance();
    for (int unit = 0; unit < item.GetCount(); ++unit)
    {
        // Each unit searches the list again: the last one shipped has left it.
        const auto found = std::find_if(m_Animals.begin(), m_Animals.end(),
                                        [&](const CPet* pet) {
                                            // The match is made on the sale item's type, not on
                                            // the pet type id, because the caller passes only a
                                            // sale item. For a count of 3 with two animals able to
                                            // go, two leave and the third search ends the method.
                                            return IsShippable(pet) &&
                                                   types.GetPetItem(pet->m_PetType).m_Type == item.m_Type;
                                        });
        VX_ASSERT_MSG(found != m_Animals.end(), u"pet");
        if (found == m_Animals.end())
            return;
        CPet* const pet = *found;
        // The order matters: the pet leaves the lists first, the listeners then receive a pet that
        // still exists, and only after that is it removed from the scene.
        RemovePet(pet);
        LevelEvents().PetsShipped.Raise(pet);
        pet->RemoveFromScene();
    }
}

// Tells whether a bonus would find something to work on now. Transport needs only one of the two
// vehicles under way, and grass and immortality are allowed at any time.
bool CLevelObjects::CanApplyBonus(int type) const
{
    switch (type)
    {
    case INSTANT_TRANSPORT:
    {
        const CCar* const car = Service<CCar>();
        const CAirplane* const airplane = Service<CAirplane>();
        return (car && car->m_State == CCar::StateRacing) ||
               (airplane && airplane->m_State == CAirplane::StateFlying);
    }
    case INSTANT_GRASS:
    case IMMORTAL_ANIMALS:
        return true;
    case INSTANT_CAGE:
        return std::any_of(m_Enemies.begin(), m_Enemies.end(),
                           [](const CEnemy* enemy) { return enemy->m_State == CEnemy::StateActive; });
    case INSTANT_PRODUCTS:
        return !m_ProductionPets.empty();
    case INSTANT_FACTORIES:
    {
        const std::vector<CHouse*>& houses = m_View.GetHouses();
        return std::any_of(houses.begin(), houses.end(),
                           [](const CHouse* house) { return house->m_State == CHouse::StateProducing; });
    }
    default:
        return false;
    }
}

void CLevelObjects::ApplyBonus(int type)
{
    switch (type)
    {
    case INSTANT_TRANSPORT:
        // Each vehicle is tested again, because the bonus is also allowed when just one of them is
        // under way.
        if (CCar* const car = Service<CCar>(); car && car->m_State == CCar::StateRacing)
            car->OnArrived();
        if (CAirplane* const airplane = Service<CAirplane>();
            airplane && airplane->m_State == CAirplane::StateFlying)
            airplane->OnArrived();
        break;
    case INSTANT_GRASS:
        if (CWell* const well = Service<CWell>())
            well->GrowInstantGrass();
        break;
    case INSTANT_CAGE:
        // Caging may change m_Enemies, so a copy is walked. Update uses the same buffer, so this
        // bonus must not be applied from inside Update's enemy loop: refilling the vector would
        // invalidate that loop's iterators.
        m_EnemiesWalked.assign(m_Enemies.begin(), m_Enemies.end());
        for (CEnemy* const enemy : m_EnemiesWalked)
            if (enemy->m_State == CEnemy::StateActive)
                enemy->InstantCage();
        break;
    case INSTANT_PRODUCTS:
        for (CProductionPet* const pet : m_ProductionPets)
            pet->Produce();
        break;
    case INSTANT_FACTORIES:
        // Only a house that is producing and has a positive last order releases anything, and it
        // releases that whole order at once.
        for (CHouse* const house : m_View.GetHouses())
            if (house->m_State == CHouse::StateProducing && house->m_LastOrder > 0)
                house->Release(house->m_LastOrder);
        break;
    case IMMORTAL_ANIMALS:
        m_View.SetImmortal(true);
        break;
    default:
        break;
    }
}

vx::core::CVector2 CLevelObjects::GetClearDropPoint()
{
    CAreaProduce* const area = Service<CAreaProduce>();
    if (!area)
        return {};
    const std::vector<CHouse*>& houses = m_View.GetHouses();
    const vx::core::CVector2 first = area->GetRandomPoint();
    if (houses.empty())
        return first;
    vx::core::CVector2 point = first;
    // The first point counts as try 1, so at most 1000 points are tested and 999 of them are
    // redrawn. The limit keeps the loop finite when the grass area offers no fitting point.
    for (int tries = 1;; ++tries)
    {
        const bool clear = std::any_of(houses.begin(), houses.end(),
                                       [&point](const CHouse* house)
                                       {
                                           const float b = house->GetProgressBarPoint().X;
                                           // Only the horizontal distance counts, and it must
                                           // exceed 16. With a single house whose bar is at X 100,
                                           // a point at X 116 is refused and one at 117 is
                                           // accepted.
                                           return point.X - DropClearance > b || b > point.X + DropClearance;
                                       });
        if (clear)
            return point;
        if (tries == MaxDropPointTries)
        {
            VX_LOG("game", vx::misc::LogWarning,
                   "No point of the grass area is clear of the houses after %d tries; the first one is taken",
                   MaxDropPointTries);
            // After the last try the very first point is returned, not the latest one.
            return first;
        }
        point = area->GetRandomPoint();
    }
}

void CLevelObjects::Update()
{
    // Attacks, thefts and wrecks may change the list; the enemies walked are those of the frame's start.
    m_EnemiesWalked.assign(m_Enemies.begin(), m_Enemies.end());
    // The second look into m_Enemies skips an enemy that an earlier one's turn has removed, whose
    // pointer may no longer be valid.
    for (CEnemy* const enemy : m_EnemiesWalked)
        if (std::find(m_Enemies.begin(), m_Enemies.end(), enemy) != m_Enemies.end())
            UpdatePredator(enemy);

    // The dogs are walked by index because an attack may change the list; the size is read again
    // on each pass.
    for (size_t i = 0; i < m_Dogs.size(); ++i)
        if (CEnemy* const enemy = ChooseEnemyForDog(m_Dogs[i]))
            m_Dogs[i]->Attack(*enemy);

    UpdateCats();
}

// The type and task decide the behaviour. A ferret with a nonzero task only steals; a ferret with
// task 0 and every bear scream and attack animals; a bear with task 1 or 2 also hits a house as it
// runs away. The state is read anew for each part, since an attack may have changed it.
void CLevelObjects::UpdatePredator(CEnemy* enemy)
{
    const bool ferret = enemy->m_EnemyType == CEnemy::TypeFerret;
    // Immortality silences the screams as well as stopping the attacks, but wrecks and thefts go
    // on.
    if (enemy->m_State == CEnemy::StateActive && !m_View.IsImmortal() && !(ferret && enemy->m_Task != 0))
    {
        const vx::core::CTimeGroup* const clock = m_View.GetLevelClock();
        const int total = clock ? clock->GetTotal() : 0;
        // The sum is taken in 64 bits so that it cannot overflow. As m_LastScream is shared, one
        // enemy's scream delays the others: after a scream at 5000, an enemy with a scream time of
        // 3000 waits until 8000.
        if (static_cast<int64_t>(total) >= static_cast<int64_t>(m_LastScream) + enemy->m_ScreamTime)
        {
            if (g_AudioManager)
                g_AudioManager->PlaySound(enemy->GetScreamSound(), -2.0f, -2.0f, -2, -2, -2.0f);
            m_LastScream = total;
        }
        // An enemy that has reached the level's number of victims still screams but attacks no
        // more.
        if (enemy->m_VictimsCount < m_View.GetLevelInfo().GetEnemyKillingNum())
        {
            // The attack stops at its first victim, which has left the list by then.
            for (size_t i = 0; i < m_Animals.size(); ++i)
            {
                if (enemy->AttackPet(*m_Animals[i]))
                {
                    m_View.AddGoalProgress(28, 1);
                    break;
                }
            }
        }
    }
    if (!ferret && (enemy->m_Task == 1 || enemy->m_Task == 2) && !enemy->m_HouseDamaged &&
        enemy->m_State == CEnemy::StateRunningAway)
        HitHouseUnder(enemy);
    if (ferret && enemy->m_Task != 0 && enemy->m_State == CEnemy::StateActive)
        StealProduct(enemy);
}

void CLevelObjects::HitHouseUnder(CEnemy* bear)
{
    const vx::core::CVector2 position = bear->GetPosition();
    // Positions are centres, so half the height is added to reach the feet.
    const float feetY = position.Y + bear->GetSize().Y / 2;
    for (CHouse* const house : m_View.GetHouses())
    {
        const vx::core::CVector2 place = house->GetPosition();
        const vx::core::CVector2 size = house->GetSize();
        // The bear's centre must be within the house's width and its feet in the house's lower
        // half. For a house at (100, 100) of size 80 by 60, that is X from 60 up to but not
        // including 140, and feet from 100 up to but not including 130.
        if (place.X - size.X / 2 <= position.X && position.X < place.X + size.X / 2 && place.Y <= feetY &&
            feetY < place.Y + size.Y / 2)
        {
            VX_ASSERT_MSG(bear->IsRunningAway(), u"IsRunningAway()");
            const bool affected = bear->m_Task == 1 ? house->Downgrade() : house->Destroy();
            // The mark is set only when the house was really affected; otherwise the bear may try
            // again on a later frame while it is still running away.
            if (affected)
                bear->m_HouseDamaged = true;
            // The first house that matches ends the search, whether or not it was affected.
            return;
        }
    }
}

void CLevelObjects::StealProduct(CEnemy* ferret)
{
    const vx::core::CVector2 position = ferret->GetPosition();
    // Takes the first product within the radius in creation order, not the nearest, and at most
    // one per call. Returning at once also avoids stepping an iterator whose element has gone.
    for (CProduct* const product : m_GroundProducts)
    {
        if (Distance(product->GetPosition(), position) < static_cast<float>(ferret->m_SafeRadius))
        {
            // The product leaves the set here: nothing of it is read afterwards.
            ++ferret->m_VictimsCount;
            product->ThrowAway();
            m_View.AddGoalProgress(27, 1);
            return;
        }
    }
}

void CLevelObjects::UpdateCats()
{
    for (size_t i = 0; i < m_Cats.size(); ++i)
    {
        CCat* const cat = m_Cats[i];
        if (!cat->CanCollectProducts())
            continue;
        CProduct* const product =
            cat->RollCollectChance() ? FindNearestProductForCat(cat) : FindFirstProductForCat();
        if (product)
            cat->StartCollecting(*product);
    }
}

CEnemy* CLevelObjects::ChooseEnemyForDog(const CDog* dog) const
{
    // Only an idle dog is given a target, so a fighting dog keeps its enemy.
    if (!dog || dog->m_State != CDog::StateIdle)
        return nullptr;
    uint32_t bestDistance = NoDistance;
    CEnemy* best = nullptr;
    const vx::core::CVector2 position = dog->GetPosition();
    for (CEnemy* const enemy : m_Enemies)
    {
        const float d = Distance(enemy->GetPosition(), position);
        // Both sides are compared as double, which holds every 32-bit integer exactly; a float
        // would round the starting value. An enemy held by another dog or behind at least one cage
        // bar is passed over.
        if (static_cast<double>(d) < static_cast<double>(bestDistance) && !enemy->m_HeldByDog &&
            enemy->m_State == CEnemy::StateActive && (!enemy->m_Cage || enemy->m_Cage->m_Bars == 0))
        {
            // Stored whole: a later enemy must be nearer by the fraction as well, so ties keep the earlier.
            bestDistance = static_cast<uint32_t>(d);
            best = enemy;
        }
    }
    return best;
}

CProduct* CLevelObjects::FindFirstProductForCat() const
{
    // The depot is looked up once, not for every product on the ground.
    const CDepot* const depot = Service<CDepot>();
    if (!depot)
        return nullptr;
    // The set is ordered by creation, so the first match is the oldest product that is neither
    // taken nor claimed and fits the depot.
    for (CProduct* const product : m_GroundProducts)
        if (!product->m_Taken && !product->m_Claimed && product->FitsDepot(*depot))
            return product;
    return nullptr;
}

CProduct* CLevelObjects::FindNearestProductForCat(const CCat* cat) const
{
    VX_ASSERT_MSG(cat, u"_cat");
    if (!cat)
        return nullptr;
    const CDepot* const depot = Service<CDepot>();
    if (!depot)
        return nullptr;
    uint32_t bestDistance = NoDistance;
    CProduct* best = nullptr;
    const vx::core::CVector2 position = cat->GetPosition();
    for (CProduct* const product : m_GroundProducts)
    {
        if (product->m_Taken || product->m_Claimed)
            continue;
        // Here both distances are whole numbers: products at 50.9 and 50.2 both count as 50, and
        // the older one wins. The cheap distance test comes first, so the depot is asked only
        // about products that would improve the result.
        const auto d = static_cast<uint32_t>(Distance(product->GetPosition(), position));
        if (d < bestDistance && product->FitsDepot(*depot))
        {
            bestDistance = d;
            best = product;
        }
    }
    return best;
}

void CLevelObjects::OnMouseMove(const vx::core::CVector2& point)
{
    // The set itself is walked, so a product's handler must not take that product off the ground
    // during the call.
    for (CProduct* const product : m_GroundProducts)
        product->OnMouseMove(point);
}

void CLevelObjects::SaveLists(CLevelSavableState& state) const
{
    const auto savePets = [](const auto& pets, gamestate::CSavableContainer<CPetsLevelState>& records)
    {
        for (const auto* const object : pets)
        {
            // The view's opening objects may include other things than pets; the cast leaves those
            // out of the records.
            if (const auto* const pet = dynamic_cast<const CPet*>(object))
            {
                CPetsLevelState& record = records.Add();
                record.m_PetType = pet->m_PetType;
                pet->SaveState(record);
            }
        }
    };
    savePets(m_Animals, state.m_LevelPets);
    // Animals still in the opening drop are in the view's list and not in this class's, so they
    // are saved from there.
    savePets(m_View.GetIntroObjects(), state.m_LevelStartPets);
    savePets(m_FallingCats, state.m_LevelFlyingCats);
    savePets(m_FallingDogs, state.m_LevelFlyingDogs);
    savePets(m_FallingPets, state.m_LevelFlyingPets);
    for (const CEnemy* const enemy : m_Enemies)
        enemy->SaveState(state.m_LevelEnemies.Add());
    for (const CEnemy* const enemy : m_FallingEnemies)
        enemy->SaveState(state.m_LevelFlyingEnemies.Add());
    for (const CProduct* const product : m_GroundProducts)
        product->SaveState(state.m_LevelProducts.Add());
    for (const CProduct* const product : m_FallingProducts)
        product->SaveState(state.m_LevelFlyingProducts.Add());
}

void CLevelObjects::RestoreLists(const CLevelSavableState& state)
{
    // Landed, waiting and falling animals are all treated alike: each is created by its saved
    // type, given its state and sent through the opening drop. The arrival lists fill again only
    // as the animals land.
    for (const auto* records : {&state.m_LevelPets, &state.m_LevelStartPets, &state.m_LevelFlyingCats,
                                &state.m_LevelFlyingDogs, &state.m_LevelFlyingPets})
    {
        for (const auto& record : records->GetElements())
        {
            CPet* const pet = CreatePet(record->m_PetType.Get());
            VX_ASSERT_MSG(pet, u"pet");
            // A record whose type yields no pet is skipped, and the rest of the save is still
            // restored.
            if (!pet)
                continue;
            pet->RestoreState(*record);
            m_View.AddIntroObject(pet);
        }
    }
    // Enemies that stood on the ground and those that were falling both come back through the drop
    // schedule.
    for (const auto* records : {&state.m_LevelEnemies, &state.m_LevelFlyingEnemies})
        for (const auto& record : records->GetElements())
            RestoreEnemy(*record);
    if (qe::CScene* const scene = m_View.GetScene())
        for (const auto& record : state.m_LevelFlyingProducts.GetElements())
            AddFallingProduct(CProduct::RestoreState(*scene, *record));
}

// Covers every list that may still point at an object, including the two kept by the view. A new
// list of this class has to be added here and in Clear.
bool CLevelObjects::Holds(const CGameObject* object) const
{
    return ListHolds(m_ProductionPets, object) || ListHolds(m_Animals, object) || ListHolds(m_Dogs, object) ||
           ListHolds(m_Cats, object) || ListHolds(m_FallingPets, object) ||
           ListHolds(m_FallingDogs, object) || ListHolds(m_FallingCats, object) ||
           ListHolds(m_View.GetIntroObjects(), object) ||
           std::any_of(m_View.GetDropSchedule().begin(), m_View.GetDropSchedule().end(),
                       [object](const auto& drop)
                       { return static_cast<const CGameObject*>(drop.first) == object; }) ||
           ListHolds(m_FallingEnemies, object) || ListHolds(m_Enemies, object) ||
           ListHolds(m_GroundProducts, object) || ListHolds(m_FallingProducts, object) ||
           ListHolds(m_FoodProducts, object);
}

// Only the pointers are dropped; the objects stay with the scene, and no landing, removal or goal
// rule runs for them.
void CLevelObjects::Clear()
{
    m_ProductionPets.clear();
    m_Animals.clear();
    m_Dogs.clear();
    m_Cats.clear();
    m_FallingPets.clear();
    m_FallingDogs.clear();
    m_FallingCats.clear();
    m_FallingEnemies.clear();
    m_Enemies.clear();
    m_GroundProducts.clear();
    m_FallingProducts.clear();
    m_FoodProducts.clear();
    m_EnemiesWalked.clear();
}

} // namespace game
