#pragma once

#include "Game/pets/Pet.h"

#include <array>
#include <cstdint>
#include <vector>

namespace game
{

class CCage;
class CEnemyState;
class CProduct;

// A predator ("bear", "ferret"): it lands in one of the level's land zones, screams, throws animals out,
// steals products or wrecks a house, until the player cages it. A caged predator clicked flies into the
// depot as a product; one left caged breaks free and runs off the scene.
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
    // A copy starts inactive with the defaults; only the pet's copy rules hold.
    CEnemy(const CEnemy& other);

    // A clone of the scene's prototype of the kind ("bear" or "ferret") configured with the task, queued
    // for adding to the scene; null when there is none. Every type but the bear's is a ferret.
    static CEnemy* Create(qe::CScene& scene, const vx::IdString& kind, int task, int type);
    // The predator type of a number: 0 the bear, anything else the ferret.
    static int TypeOf(int number) { return number == TypeBear ? TypeBear : TypeFerret; }

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    // The pet's step, then its cage follows it.
    void Update() override;
    // Free: a cage bar; caged: off to the depot. True when the click was taken.
    bool OnClick(const vx::core::CVector2& point) override;
    // Landed: free, or back in the state it was restored in, and on the level's list.
    void OnLanded() override;
    // Its move, its depot product and its cage go with it.
    void RemoveFromScene() override;
    // A walk ended: it walks on while free.
    void OnMoveFinished() override;
    // One of its land zones; a point of the meadow when it has none.
    std::array<int, 2> GetLandingPoint() override;
    void SetWalking(bool walking) override;
    bool IsActive() const override { return m_State != StateInactive; }

    // The element of the kind in "config": the pet's attributes and the predator's own, and its land zones.
    void LoadConfig(const vx::IdString& kind, int task);
    using CPet::LoadConfig;

    // Throws the animal out when it can be attacked, is strictly nearer than the safe radius and the
    // predator has a task; true when it did.
    bool AttackPet(CPet& pet);
    // The cage is complete: the predator stands in it, hidden behind the cage's picture.
    void BecomeCaged();
    // A dog won its fight: every bar at once.
    void CageFully();
    // The instant-cage bonus: caged at once, shown in a complete cage.
    void InstantCage();
    // The cage broke: it runs off the nearer side of the scene.
    void RunAway();
    // The dog holding it let go: it shows again and walks on at the speed its cage leaves it.
    void ResumeAfterFight();
    // Caged: flies into the depot as its product; false, still caged, when the depot has no room.
    bool SendToDepot();
    // Arrived in the depot: the goal counts it, the depot takes its product and it leaves.
    virtual void OnDelivered();
    // Off the scene: it leaves.
    virtual void OnRunAwayFinished();

    bool IsRunningAway() const { return m_State == StateRunningAway; }
    const vx::IdString& GetScreamSound() const { return m_ScreamSound; }

    // The record of "level_enemies"; a saved state out of range walks about again.
    void SaveState(CEnemyState& state) const;
    void RestoreState(const CEnemyState& state);
    using CPet::RestoreState;
    using CPet::SaveState;

    int m_State = StateInactive;
    float m_RunawaySpeed = 0.5f;
    int m_ScreamTime = 0; // ms between screams
    vx::IdString m_ScreamSound;
    vx::IdString m_FallSound;
    bool m_HeldByDog = false;
    int m_DepotTime = 0; // ms of the flight into the depot
    CCage* m_Cage = nullptr;
    std::vector<std::array<int, 2>> m_LandZones;
    CProduct* m_BearProduct = nullptr;
    uint32_t m_SafeRadius = 0;
    int m_VictimsCount = 0;
    int m_Task = 0;
    int m_EnemyType = TypeBear;
    bool m_HouseDamaged = false;
    float m_CageOffset = 0.0f;

private:
    static void OnRunAwayDone(CActionClient* client);
    static void OnDepotFlightDone(CActionClient* client);
    // The cage of the predator, made when it has none.
    CCage* EnsureCage();
    void ReadLandZones(const vx::IdString& groupId);
    void HideCurrentImage();
};

} // namespace game
