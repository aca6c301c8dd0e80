#pragma once

#include "Game/pets/Pet.h"

#include <cstdint>
#include <vector>

namespace game
{

class CEnemy;

// The farm's dog ("dog"): it walks about until the level gives it a free predator, chases it, re-aiming now
// and then, and once close enough fights it in a cloud ("battle"); the fight ends with the predator in a
// complete cage. Its "dog" shop level shortens the fight and lets it catch more predators.
class CDog : public CPet
{
public:
    static constexpr int StateStopped = 0;
    static constexpr int StateIdle = 1;
    static constexpr int StateDropping = 2;
    static constexpr int StateChasing = 3;
    static constexpr int StateFighting = 4;

    explicit CDog(qe::CScene& scene);
    // A copy keeps only the pet's copy rules; the rest comes from LoadConfig.
    CDog(const CDog& other);

    // A clone of the scene's "dog" configured from its "pets" element, queued for adding to the scene;
    // null when there is none.
    static CDog* Create(qe::CScene& scene);
    // The fight's length at a shop level: 3000 ms, 500 less per level, never below 0.
    static uint32_t FightDuration(int level);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    // The pet's step, then the chase: a fight within reach, a re-aim now and then, or idle again once
    // the predator is no longer free.
    void Update() override;
    void StartFall() override;
    // Landed: it walks about and the level counts it.
    void OnLanded() override;
    // It lets go of a predator it held.
    void RemoveFromScene() override;
    // The pet's attributes, then the dog's; the element must hold a "sale_item".
    void LoadConfig(const vx::core::CSettingsGroup& element) override;
    // A walk ended: it walks on unless stopped or fighting.
    void OnMoveFinished() override;
    void SetWalking(bool walking) override;

    // The element of the kind in "pets", handed to LoadConfig.
    virtual void LoadConfigByName(const vx::IdString& kind);
    // The fight is over: the predator is caged and the dog walks about again.
    virtual void OnFightOver();

    bool IsFighting() const { return m_State == StateFighting; }
    // The dog goes for the predator, which no other dog then chooses; nothing once it has caught as many
    // predators as its shop level allows.
    void Attack(CEnemy& enemy);
    // Lets go of its predator, if any (kept as caught when its cage is complete), and walks about.
    void GoIdle();
    // Walks towards where the predator stands now.
    void Retrack();
    // The fight: drawn above everything as the battle cloud over the hidden, still predator.
    void Fight();
    // The predator leaves the level: a dog after it forgets it at once, ends a fight and walks about.
    void OnEnemyGone(const CEnemy& enemy);
    // The dog leaves the level: the predator it chased or fought walks on, and no fight end comes.
    void ReleaseEnemy();

    int m_State = StateStopped;
    CEnemy* m_Enemy = nullptr;
    std::vector<CEnemy*> m_CaughtEnemies;
    int m_LastRetrackTime = 0;
    int m_RetrackTime = 500; // ms
    int m_AttackRadius = 20;
    float m_AttackSpeed = 0.1f;
    vx::IdString m_FightSound;
    vx::IdString m_FallSound;
    vx::IdString m_BaySound;

private:
    static void OnFightDelayOver(CActionClient* client);
    // The fight delay stops and z follows the feet again.
    void EndFight();

    qe::actions::ActionPtr m_FightDelay;
};

} // namespace game
