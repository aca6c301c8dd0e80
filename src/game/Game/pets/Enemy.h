#pragma once

#include "Game/pets/Pet.h"

#include <cstdint>

namespace game
{

class CCage;
class CEnemyState;

// A predator ("bear", "ferret"): it falls into the level, screams, throws animals out, steals products or
// wrecks a house, until the player cages it.
class CEnemy : public CPet
{
public:
    static constexpr int StateInactive = 0;
    static constexpr int StateActive = 1; // free, walking about
    static constexpr int StateCaged = 2;
    static constexpr int StateBreakingFree = 3;
    static constexpr int StateToDepot = 4;
    static constexpr int StateRunningAway = 5;

    static constexpr int TypeBear = 0;
    static constexpr int TypeFerret = 1;

    explicit CEnemy(qe::CScene& scene);

    // A clone of the scene's prototype of the kind ("bear" or "ferret") with its task and type, queued for
    // adding to the scene; null when there is none.
    static CEnemy* Create(qe::CScene& scene, const vx::IdString& kind, int task, int type);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    // Landed: free, unless it was restored in another state, and on the level's list.
    void OnLanded() override;

    // Throws the animal out when it can be attacked, is strictly nearer than the safe radius and the
    // predator has a task; true when it did.
    bool AttackPet(CPet& pet);
    // Caged at once, as if the player had clicked every bar.
    void InstantCage();
    // The dog holding it let go: it walks on.
    void ResumeAfterFight();

    bool IsRunningAway() const { return m_State == StateRunningAway; }
    const vx::IdString& GetScreamSound() const { return m_ScreamSound; }

    // The record of "level_enemies"; a saved state out of range walks about again.
    void SaveState(CEnemyState& state) const;
    void RestoreState(const CEnemyState& state);
    using CPet::RestoreState;
    using CPet::SaveState;

    int m_State = StateInactive;
    int m_Task = 0;
    int m_EnemyType = TypeBear;
    int m_VictimsCount = 0;
    uint32_t m_SafeRadius = 0;
    int m_ScreamTime = 0; // ms between screams
    vx::IdString m_ScreamSound;
    bool m_HouseDamaged = false;
    bool m_HeldByDog = false;
    CCage* m_Cage = nullptr;
};

} // namespace game
