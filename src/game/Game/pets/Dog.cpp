#include "Game/pets/Dog.h"

#include "Game/SceneLookup.h"
#include "Game/pets/Enemy.h"

#include "vx/misc/Assert.h"

namespace game
{

CDog::CDog(qe::CScene& scene) : CPet(scene) {}

CDog* CDog::Create(qe::CScene& scene)
{
    return AddClone<CDog>(scene, vx::IdString("dog"));
}

std::unique_ptr<qe::CSceneObject> CDog::Clone() const
{
    return std::make_unique<CDog>(*this);
}

void CDog::StartFall()
{
    m_State = StateDropping;
    CPet::StartFall();
}

void CDog::Attack(CEnemy& enemy)
{
    VX_ASSERT(!m_Enemy);
    VX_ASSERT(m_State == StateIdle);
    if (m_Enemy || m_State != StateIdle)
        return;
    m_Enemy = &enemy;
    m_State = StateChasing;
    enemy.m_HeldByDog = true;
}

void CDog::GoIdle()
{
    m_State = StateIdle;
    if (!m_Enemy)
        return;
    m_Enemy->m_HeldByDog = false;
    m_Enemy = nullptr;
}

void CDog::OnEnemyGone(const CEnemy& enemy)
{
    if (m_Enemy != &enemy)
        return;
    m_Enemy = nullptr;
    GoIdle();
}

} // namespace game
