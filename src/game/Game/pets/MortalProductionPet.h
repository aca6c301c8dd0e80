#pragma once

#include "Game/pets/ProductionPet.h"

#include <cstdint>

namespace game
{

class CPetFood;

// The production animals of the farm ("production_pet"): chickens, pigs and the others, each kind a scene
// prototype named after it. Hunger falls while it wanders; hungry, it walks to the grass and eats it bite by
// bite; empty, it dies.
class CMortalProductionPet : public CProductionPet
{
public:
    static constexpr int StateIdle = 0;
    static constexpr int StateGoToFood = 1;
    static constexpr int StateEat = 2;
    static constexpr int StateDie = 3;

    explicit CMortalProductionPet(qe::CScene& scene);
    CMortalProductionPet(const CMortalProductionPet& other);

    // A clone of the prototype of the kind, configured from its "pets" element and queued for adding to the
    // scene; null when there is none.
    static CMortalProductionPet* Create(qe::CScene& scene, const vx::IdString& kind);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    // Products, hunger, the way to the grass and death, on the level clock.
    void Update() override;
    void OnMoveFinished() override;
    // A thrown animal stops biting first.
    void OnAttacked() override;
    bool CanBeSold() const override { return m_State != StateDie; }
    void Produce() override;

    // The kind's element of "pets", with the bite and the death sound.
    void LoadConfigByName(const vx::IdString& kind);
    // Where the animal stands to eat the tile, facing it with the picture.
    vx::core::CVector2 GetEatingPoint(const CPetFood& tile, const qe::CImageObject& picture) const;

    int m_BiteSize = 10;
    vx::IdString m_DieSound;
    int m_State = StateIdle;
    bool m_Hungry = false;

protected:
    virtual void OnDeathFinished();
    virtual void OnBiteFinished();

private:
    static void OnDeathDone(CActionClient* client);
    static void OnBiteDone(CActionClient* client);
    // The tile it goes to, while the meadow still holds it.
    CPetFood* Food() const;
    void ForgetFood();
    void Eat();
    void Die();
    void LookForFood();

    CPetFood* m_Food = nullptr;
    uint64_t m_FoodNumber = 0; // the tile's creation number: a freed address can come back
    qe::actions::ActionPtr m_Action;
};

} // namespace game
