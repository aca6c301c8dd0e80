#include "Game/pets/Enemy.h"

#include "Game/LevelView.h"
#include "Game/SceneLookup.h"
#include "Game/states/EnemyState.h"

#include "vx/misc/Log.h"

#include <algorithm>
#include <cmath>

namespace game
{

CEnemy::CEnemy(qe::CScene& scene) : CPet(scene) {}

CEnemy* CEnemy::Create(qe::CScene& scene, const vx::IdString& kind, int task, int type)
{
    CEnemy* const enemy = AddClone<CEnemy>(scene, kind);
    if (!enemy)
        return nullptr;
    enemy->m_Task = task;
    enemy->m_EnemyType = type;
    return enemy;
}

std::unique_ptr<qe::CSceneObject> CEnemy::Clone() const
{
    return std::make_unique<CEnemy>(*this);
}

void CEnemy::OnLanded()
{
    CPet::OnLanded();
    if (m_State == StateInactive)
        m_State = StateActive;
    if (CLevelView* const view = CLevelView::Instance())
        view->OnEnemyLanded(this);
}

bool CEnemy::AttackPet(CPet& pet)
{
    if (m_Task == 0 || !pet.CanBeAttacked())
        return false;
    const vx::core::CVector2 from = GetPosition();
    const vx::core::CVector2 to = pet.GetPosition();
    if (!(std::hypot(to.X - from.X, to.Y - from.Y) < static_cast<float>(m_SafeRadius)))
        return false;
    pet.OnAttacked();
    ++m_VictimsCount;
    return true;
}

void CEnemy::InstantCage()
{
    m_State = StateCaged;
}

void CEnemy::ResumeAfterFight()
{
    m_HeldByDog = false;
}

void CEnemy::SaveState(CEnemyState& state) const
{
    state.m_EnemyType = m_EnemyType;
    state.m_EnemyTask = m_Task;
    state.m_EnemyVictimsCount = m_VictimsCount;
    state.m_EnemyState = m_State;
}

void CEnemy::RestoreState(const CEnemyState& state)
{
    m_EnemyType = state.m_EnemyType.Get() == TypeBear ? TypeBear : TypeFerret;
    m_Task = state.m_EnemyTask.Get();
    m_VictimsCount = std::max(state.m_EnemyVictimsCount.Get(), 0);
    const int saved = state.m_EnemyState.Get();
    if (saved < StateInactive || saved > StateRunningAway)
    {
        VX_LOG("game", vx::misc::LogWarning, "Saved predator state %d is unknown; it walks about again",
               saved);
        m_State = StateActive;
        return;
    }
    m_State = saved;
}

} // namespace game
