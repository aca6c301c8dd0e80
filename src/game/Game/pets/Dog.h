#pragma once

#include "Game/pets/Pet.h"

#include <cstdint>
#include <vector>

namespace game
{

class CEnemy;

// The farm's dog ("dog"): it chases predators and holds them until they are caged.
class CDog : public CPet
{
public:
    static constexpr int StateStopped = 0;
    static constexpr int StateIdle = 1;
    static constexpr int StateDropping = 2;
    static constexpr int StateChasing = 3;
    static constexpr int StateFighting = 4;

    explicit CDog(qe::CScene& scene);

    // A clone of the scene's "dog", queued for adding to the scene; null when there is none.
    static CDog* Create(qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    void StartFall() override;
    // Landed: it walks about and the level counts it.
    void OnLanded() override;

    bool IsFighting() const { return m_State == StateFighting; }
    // The dog goes for the predator, which no other dog then chooses.
    void Attack(CEnemy& enemy);
    // Lets go of its predator, if any, and walks about.
    void GoIdle();
    // The predator leaves the level: a dog after it forgets it at once, ends a fight and walks about.
    void OnEnemyGone(const CEnemy& enemy);
    // The fight with its predator: when the fight's delay is over the predator is caged.
    void Fight();

    int m_State = StateStopped;
    CEnemy* m_Enemy = nullptr;
    std::vector<CEnemy*> m_CaughtEnemies;
    static constexpr uint32_t FightDelay = 3000; // ms

private:
    static void OnFightOver(CActionClient* client);

    qe::actions::ActionPtr m_FightDelay;
};

} // namespace game
