#include "Game/pets/Dog.h"

#include "Game/LevelView.h"
#include "Game/SceneLookup.h"
#include "Game/pets/Enemy.h"

#include "qe/actions/DelayAction.h"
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

void CDog::OnLanded()
{
    CPet::OnLanded();
    GoIdle();
    if (CLevelView* const view = CLevelView::Instance())
        view->OnDogLanded(this);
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
    if (m_FightDelay)
        m_FightDelay->MarkCancelled();
    m_FightDelay = nullptr;
    m_Enemy = nullptr;
    GoIdle();
}

void CDog::Fight()
{
    VX_ASSERT(m_Enemy);
    if (!m_Enemy)
        return;
    m_State = StateFighting;
    m_FightDelay = RunAction(new qe::actions::CDelayAction(FightDelay, IRunningLevel::RunningLevelClock()),
                             &CDog::OnFightOver);
}

void CDog::OnFightOver(CActionClient* client)
{
    CDog* const dog = static_cast<CDog*>(client);
    dog->m_FightDelay = nullptr;
    if (dog->m_Enemy)
        dog->m_Enemy->InstantCage();
    dog->GoIdle();
}

} // namespace game
