/*
 * Runs the dog's hunt. Attack binds a predator and starts the chase, Update re-aims until the
 * predator is in reach or no longer free, and Fight replaces both figures with a battle picture
 * until a delay ends. OnFightOver then cages the predator and GoIdle releases it. The pointer
 * m_Enemy and the predator's m_HeldByDog flag form one bond, so code that ends the hunt has to
 * deal with both.
 */
#include "Game/pets/Dog.h"

#include "Core/RunningLevel.h"
#include "Game/LevelView.h"
#include "Game/SceneLookup.h"
#include "Game/pets/Enemy.h"
#include "Game/service/Cage.h"
#include "Shop/Shop.h"
#include "profiles/ProfileManager.h"

#include "qe/actions/DelayAction.h"
#include "qe/objects/ImageObject.h"
#include "vx/core/SettingsGroup.h"
#include "vx/core/TimeGroup.h"
#include "vx/misc/Assert.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{

constexpr float FightZ = 10000.0f; // above everything on the farm
constexpr int FightBaseTime = 3000; // ms at level 0
constexpr int FightTimePerLevel = 500;

int LevelNow()
{
    const vx::core::CTimeGroup* const clock = IRunningLevel::RunningLevelClock();
    return clock ? clock->GetTotal() : 0;
}

int DogShopLevel()
{
    CProfile* const profile = CProfileManager::Instance().GetCurrentProfile();
    const CShopItem* const item = profile ? profile->GetShop().GetAnimalItem("dog") : nullptr;
    return item ? item->m_UpgradeLevel : 0;
}

void ReadId(const vx::core::CSettingsGroup& element, const char* key, vx::IdString& out)
{
    if (element.FindAttribute(vx::IdString(key)))
        out = element.GetAttributeId(vx::IdString(key));
}

} // namespace

CDog::CDog(qe::CScene& scene) : CPet(scene) {}

CDog::CDog(const CDog& other) : CPet(other) {}

CDog* CDog::Create(qe::CScene& scene)
{
    CDog* const dog = AddClone<CDog>(scene, vx::IdString("dog"));
    if (dog)
        dog->LoadConfigByName(vx::IdString("dog"));
    return dog;
}

uint32_t CDog::FightDuration(int level)
{
    // Unsigned delays: a level beyond 6 would otherwise wait for weeks.
    return static_cast<uint32_t>(std::max(FightBaseTime - FightTimePerLevel * std::max(level, 0), 0));
}

std::unique_ptr<qe::CSceneObject> CDog::Clone() const
{
    return std::make_unique<CDog>(*this);
}

void CDog::LoadConfigByName(const vx::IdString& kind)
{
    const vx::core::CSettingsGroup* const element = FindConfig(kind);
    VX_ASSERT_MSG(element, u"tag");
    if (element)
        LoadConfig(*element);
}

void CDog::LoadConfig(const vx::core::CSettingsGroup& element)
{
    CPet::LoadConfig(element);
    element.ReadInt(vx::IdString("retrack_time"), m_RetrackTime);
    element.ReadInt(vx::IdString("attack_radius"), m_AttackRadius);
    element.ReadFloat(vx::IdString("attack_speed"), m_AttackSpeed);
    ReadId(element, "fight_sound", m_FightSound);
    ReadId(element, "fall_sound", m_FallSound);
    ReadId(element, "bay_sound", m_BaySound);
    VX_ASSERT_MSG(element.FindChild(vx::IdString("sale_item"), false), u"sale_item");
}

void CDog::StartFall()
{
    m_State = StateDropping;
    CPet::StartFall();
}

void CDog::OnLanded()
{
    CPet::OnLanded();
    PlaySound(m_FallSound);
    GoIdle();
    if (CLevelView* const view = CLevelView::Instance())
        view->OnDogLanded(this);
}

void CDog::Update()
{
    CPet::Update();
    if (m_State != StateChasing)
        return;
    VX_ASSERT_MSG(m_Enemy, u"m_Enemy");
    if (!m_Enemy)
        return;
    // A cage object without bars does not count as caught; a single bar, for instance from a
    // click, already ends the chase.
    const bool free = m_Enemy->m_State == CEnemy::StateActive && (!m_Enemy->m_Cage || m_Enemy->m_Cage->m_Bars == 0);
    if (!free)
    {
        GoIdle();
        return;
    }
    const vx::core::CVector2 own = GetPosition();
    const vx::core::CVector2 target = m_Enemy->GetPosition();
    if (std::hypot(target.X - own.X, target.Y - own.Y) < static_cast<float>(m_AttackRadius))
    {
        Fight();
        return;
    }
    const int now = LevelNow();
    // The difference is taken in 64 bits so it cannot overflow. With a retrack time of 500 the dog
    // re-aims after 501 ms, not at exactly 500, and in between it heads for the predator's earlier
    // position.
    if (static_cast<int64_t>(now) - m_LastRetrackTime > m_RetrackTime)
    {
        m_LastRetrackTime = now;
        Retrack();
    }
}

void CDog::Attack(CEnemy& enemy)
{
    const int level = DogShopLevel();
    // The limit is one more than the level: at level 0 the first attack passes (0 < 0 is false)
    // and is refused after one catch; level 2 allows three catches.
    if (static_cast<size_t>(std::max(level, 0)) < m_CaughtEnemies.size())
        return;
    VX_ASSERT_MSG(!m_Enemy, u"!m_Enemy");
    VX_ASSERT_MSG(m_State == StateIdle, u"m_State == Idle");
    if (m_Enemy || m_State != StateIdle)
        return;
    m_Enemy = &enemy;
    m_State = StateChasing;
    // Marks the predator as taken, so each way out of the hunt has to clear this flag again.
    enemy.m_HeldByDog = true;
    m_LastRetrackTime = LevelNow();
    SetCurrentSpeed(m_AttackSpeed);
    PlaySound(m_BaySound);
    // Starts the first walk at once; Update would otherwise wait a full retrack time, because the
    // timer was just set.
    Retrack();
}

void CDog::Retrack()
{
    VX_ASSERT_MSG(m_Enemy, u"m_Enemy");
    StopMoving();
    if (m_Enemy)
        MoveTo(m_Enemy->GetPosition());
}

void CDog::GoIdle()
{
    m_State = StateIdle;
    StopMoving();
    m_CurrentSpeed = m_Speed;
    Walk();
    if (!m_Enemy)
        return;
    // Looked at before the pointer is dropped. A cage completed by clicks during the chase is also
    // counted as this dog's catch, which uses up part of its limit.
    if (m_Enemy->m_Cage && m_Enemy->m_Cage->IsComplete())
        m_CaughtEnemies.push_back(m_Enemy);
    m_Enemy->m_HeldByDog = false;
    m_Enemy = nullptr;
}

void CDog::Fight()
{
    VX_ASSERT_MSG(m_Enemy, u"m_Enemy");
    if (!m_Enemy)
        return;
    StopMoving();
    m_Z += FightZ;
    // Keeps the raised z from being replaced by one derived from the feet; OnFightOver and
    // EndFight turn that back on.
    m_ZFromFeet = false;
    m_State = StateFighting;
    const vx::core::CVector2 place = m_Enemy->GetPosition();
    // The dog jumps from up to m_AttackRadius away onto the predator's spot, so the battle picture
    // appears where the hidden predator stands.
    SetPositionDirect(place.X, place.Y);
    SetCurrentImageByName(vx::IdString("battle"));
    PlaySound(m_FightSound);
    m_FightDelay = RunAction(new qe::actions::CDelayAction(FightDuration(DogShopLevel()),
                                                           IRunningLevel::RunningLevelClock()),
                             &CDog::OnFightDelayOver);
    m_Enemy->StopMoving();
    if (qe::CImageObject* const picture = m_Enemy->GetCurrentImage())
        picture->m_Flags |= FlagHidden;
}

void CDog::OnFightDelayOver(CActionClient* client)
{
    CDog* const dog = static_cast<CDog*>(client);
    // The delay has ended, so its handle is dropped before the follow-up code runs and a later
    // EndFight has no finished action to cancel.
    dog->m_FightDelay = nullptr;
    dog->OnFightOver();
}

void CDog::OnFightOver()
{
    // The cage must be filled before GoIdle, which records a catch only when it finds a complete
    // cage and then forgets the predator.
    if (m_Enemy)
        m_Enemy->CageFully();
    GoIdle();
    m_ZFromFeet = true;
}

void CDog::EndFight()
{
    Cancel(m_FightDelay);
    m_FightDelay = nullptr;
    m_ZFromFeet = true;
}

void CDog::OnEnemyGone(const CEnemy& enemy)
{
    if (m_Enemy != &enemy)
        return;
    EndFight();
    // Gone, it is no catch of this dog's.
    m_Enemy = nullptr;
    // A stopped or falling dog keeps its state; only one that was busy with this predator goes
    // back to walking.
    if (m_State == StateChasing || m_State == StateFighting)
        GoIdle();
}

void CDog::ReleaseEnemy()
{
    // ResumeAfterFight also clears m_HeldByDog and shows the picture that Fight hid. The dog does
    // not go idle here, as it is leaving.
    if (m_Enemy)
        m_Enemy->ResumeAfterFight();
    m_Enemy = nullptr;
    EndFight();
}

void CDog::OnMoveFinished()
{
    CPet::OnMoveFinished();
    // A chasing dog that reaches its last aim without meeting the predator wanders on until the
    // next re-aim.
    if (m_State == StateIdle || m_State == StateChasing)
        Walk();
}

void CDog::SetWalking(bool walking)
{
    if (walking)
    {
        GoIdle();
        return;
    }
    m_State = StateStopped;
    StandStill();
}

void CDog::RemoveFromScene()
{
    if (m_Enemy)
        m_Enemy->m_HeldByDog = false;
    CPet::RemoveFromScene();
}

} // namespace game
