#pragma once

#include "Game/pets/Pet.h"

namespace game
{

// An animal that makes products and counts for a level goal while it lives on the farm.
class CProductionPet : public CPet
{
public:
    explicit CProductionPet(qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    // Landed: the level counts it.
    void OnLanded() override;

    // It stops taking part in the level: no more products, no more hunger.
    virtual void Deactivate();
    // Not dying.
    virtual bool CanBeSold() const;
    // Makes its product at once.
    virtual void Produce();

    bool m_CountsForGoal = true; // until its first landing
    int m_GoalType = -1;         // the level goal it counts for; -1 none
    bool m_Active = true;
    bool m_Dying = false;
};

} // namespace game
