/*
 * Takes a predator from landing to leaving the level. It roams and attacks pets while active,
 * gains cage bars by clicks or a dog's fight, and once caged is sent by a click on a flight to the
 * depot; a predator that runs away leaves at the side of the scene instead. The state decides what
 * landing, clicks and finished moves do. The predator holds its cage and, for the flight, a hidden
 * product whose depot item represents it, and RemoveFromScene takes both along. Level events and
 * the level view are told of the main steps.
 */
#include "Game/pets/Enemy.h"

#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "Game/LevelView.h"
#include "Game/SceneLookup.h"
#include "Game/objects/Product.h"
#include "Game/service/Cage.h"
#include "Game/service/Depot.h"
#include "Game/states/EnemyState.h"
#include "Misc/GameConstants.h"
#include "Misc/GameMath.h"

#include "qe/Scene.h"
#include "qe/actions/MoveAction.h"
#include "qe/actions/ParallelAction.h"
#include "qe/actions/RotateAction.h"
#include "qe/actions/ScaleAction.h"
#include "qe/objects/ImageObject.h"
#include "vx/core/SettingsGroup.h"
#include "vx/fs/ApplicationInfo.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{

constexpr float DepotScale = 0.4f;
constexpr int32_t DepotTurn = 60; // degrees
constexpr float RunOffDistance = 100.0f;

CLevelEvents& LevelEvents()
{
    return CGameEvents::Instance().GetLevelEvents();
}

const vx::core::CSettingsGroup* FindPredatorConfig(const vx::IdString& kind)
{
    // Predators are described under "config", unlike the cat and dog, which use FindConfig. The
    // result is null when the group or the kind is missing.
    const vx::core::CSettingsGroup* const config =
        vx::fs::CApplicationInfo::Instance().GetSettings().FindChild(vx::IdString("config"), false);
    return config ? config->FindChild(kind, false) : nullptr;
}

void ReadId(const vx::core::CSettingsGroup& element, const char* key, vx::IdString& out)
{
    if (element.FindAttribute(vx::IdString(key)))
        out = element.GetAttributeId(vx::IdString(key));
}

} // namespace

CEnemy::CEnemy(qe::CScene& scene) : CPet(scene) {}

CEnemy::CEnemy(const CEnemy& other) : CPet(other) {}

CEnemy* CEnemy::Create(qe::CScene& scene, const vx::IdString& kind, int task, int type)
{
    CEnemy* const enemy = AddClone<CEnemy>(scene, kind);
    if (!enemy)
        return nullptr;
    enemy->m_EnemyType = TypeOf(type);
    enemy->LoadConfig(kind, task);
    return enemy;
}

std::unique_ptr<qe::CSceneObject> CEnemy::Clone() const
{
    return std::make_unique<CEnemy>(*this);
}

void CEnemy::LoadConfig(const vx::IdString& kind, int task)
{
    const vx::core::CSettingsGroup* const found = FindPredatorConfig(kind);
    VX_ASSERT_MSG(found, u"tag");
    // Set ahead of the early return, so the task holds even for a kind without settings.
    m_Task = task;
    if (!found)
        return;
    const vx::core::CSettingsGroup& element = *found;
    CPet::LoadConfig(element);
    element.ReadFloat(vx::IdString("runaway_speed"), m_RunawaySpeed);
    element.ReadInt(vx::IdString("scream_time"), m_ScreamTime);
    ReadId(element, "scream_sound", m_ScreamSound);
    ReadId(element, "fall_sound", m_FallSound);
    element.ReadInt(vx::IdString("depot_time"), m_DepotTime);
    if (element.FindAttribute(vx::IdString("safe_radius")))
        m_SafeRadius = element.GetUnsigned(vx::IdString("safe_radius"));
    element.ReadFloat(vx::IdString("cage_offset"), m_CageOffset);
    ReadLandZones(element.GetAttributeId(vx::IdString("enemy_landzones")));
}

void CEnemy::ReadLandZones(const vx::IdString& groupId)
{
    // The scene reports a missing group and answers its empty placeholder.
    const qe::CGroupObject* const zones = GetScene().GetGroupObject(groupId);
    if (!zones)
        return;
    for (const std::unique_ptr<qe::CSceneObject>& child : zones->GetChildren())
    {
        const vx::core::CVector2 point = child->GetPosition();
        // Fractions are cut off, so 12.9 becomes 12. Points are appended, so reading a group twice
        // would list its zones twice.
        m_LandZones.push_back({static_cast<int>(point.X), static_cast<int>(point.Y)});
    }
}

std::array<int, 2> CEnemy::GetLandingPoint()
{
    if (m_LandZones.empty())
    {
        VX_LOG("game", vx::misc::LogWarning, "Predator '%s' has no land zones; it lands on the meadow",
               GetId().CStr());
        return CPet::GetLandingPoint();
    }
    // The index must stay below the size: with three zones it may be 0, 1 or 2, so this relies on
    // RandomRange excluding its upper end.
    const int index = RandomRange(0, static_cast<int>(m_LandZones.size()));
    return m_LandZones[static_cast<size_t>(index)];
}

void CEnemy::OnLanded()
{
    CPet::OnLanded();
    PlaySound(m_FallSound);
    m_Flags &= static_cast<uint16_t>(~FlagDisabled);
    // RestoreState may have set one of these states before the landing. The saved record holds no
    // bars, so the cage is built again here and filled completely.
    if (m_State == StateCaged || m_State == StateBreakingFree)
    {
        // Read before bars are added, because BecomeCaged sets StateCaged and the wish to break
        // free would be lost.
        const bool breaking = m_State == StateBreakingFree;
        if (CCage* const cage = EnsureCage())
        {
            cage->AddBars(cage->m_MaxBars);
            if (breaking)
                cage->StartBreaking();
        }
    }
    else if (m_State == StateRunningAway)
        RunAway();
    else
    {
        m_State = StateActive;
        Walk();
    }
    if (CLevelView* const view = CLevelView::Instance())
        view->OnEnemyLanded(this);
    LevelEvents().EnemyAppeared.Raise(this);
}

void CEnemy::Update()
{
    CPet::Update();
    if (IsActive() && m_Cage)
    {
        const vx::core::CVector2 position = GetPosition();
        // The cage follows each step of the predator, shifted vertically by the configured offset
        // and drawn just above it.
        m_Cage->SetPosition(position.X, position.Y + m_CageOffset);
        m_Cage->m_Z = m_Z + 1.0f;
    }
}

void CEnemy::SetWalking(bool walking)
{
    if (walking)
    {
        m_State = StateActive;
        Walk();
        return;
    }
    StandStill();
    m_State = StateInactive;
}

void CEnemy::OnMoveFinished()
{
    CPet::OnMoveFinished();
    if (m_State == StateActive)
        Walk();
}

bool CEnemy::OnClick(const vx::core::CVector2& /*point*/)
{
    CLevelView* const view = CLevelView::Instance();
    if (m_State == StateActive)
    {
        if (view)
            view->Flags().m_EnemyClicked = true;
        // Each click on a roaming predator adds one bar; EnsureCage creates the cage at the first.
        if (CCage* const cage = EnsureCage())
            cage->AddBars(1);
        return true;
    }
    if (m_State == StateCaged || m_State == StateBreakingFree)
    {
        if (view)
            view->Flags().m_EnemyClicked = true;
        // The result is ignored on purpose of the return value: the click counts as handled even
        // when the depot has no room, and the predator then stays caged.
        SendToDepot();
        return true;
    }
    return false;
}

bool CEnemy::AttackPet(CPet& pet)
{
    if (!pet.m_CanBeAttacked || m_Task == 0)
        return false;
    const vx::core::CVector2 from = GetPosition();
    const vx::core::CVector2 to = pet.GetPosition();
    // The limit itself is out of reach: with a radius of 20, a pet at 19.9 is attacked and one at
    // 20 is not. Written as a negation, the test also rejects a distance that is not a number.
    if (!(std::hypot(to.X - from.X, to.Y - from.Y) < static_cast<float>(m_SafeRadius)))
        return false;
    pet.OnAttacked();
    ++m_VictimsCount;
    return true;
}

CCage* CEnemy::EnsureCage()
{
    // A predator has at most one cage at a time, made when first needed. Creation can fail, so
    // callers test the result.
    if (!m_Cage)
        m_Cage = CCage::Create(GetScene(), *this);
    VX_ASSERT_MSG(m_Cage, u"m_Cage");
    return m_Cage;
}

void CEnemy::HideCurrentImage()
{
    if (m_CurrentImage)
        m_CurrentImage->m_Flags |= FlagHidden;
}

void CEnemy::BecomeCaged()
{
    StopMoving();
    m_State = StateCaged;
    HideCurrentImage();
    // Raised last, so listeners find the predator already stopped, caged and hidden.
    LevelEvents().EnemyCaged.Raise(this);
}

void CEnemy::CageFully()
{
    StopMoving();
    // Adding the maximum fills the cage whatever number of bars it has already.
    if (CCage* const cage = EnsureCage())
        cage->AddBars(cage->m_MaxBars);
}

void CEnemy::InstantCage()
{
    if (CCage* const cage = EnsureCage())
    {
        // The cage is made visible before it is completed, and no bars are counted up on this
        // path.
        cage->m_Flags &= static_cast<uint16_t>(~FlagHidden);
        cage->Complete();
    }
}

void CEnemy::RunAway()
{
    m_State = StateRunningAway;
    const vx::core::CVector2 position = GetPosition();
    const float width = static_cast<float>(GetScene().GetSize()[0]);
    // The nearer side is chosen and the height kept: in a scene 1000 wide, x = 500 runs to -100
    // and x = 501 to 1100. The extra distance carries the predator beyond the edge.
    const vx::core::CVector2 target{position.X <= width / 2 ? -RunOffDistance : width + RunOffDistance,
                                    position.Y};
    m_Direction = GetDirectionTo(target);
    SetCurrentImage(GetDirectionImage(m_Direction));
    if (m_CurrentImage)
        m_CurrentImage->m_Stopped = false;
    // Must come before the new move is stored, or it would stop the run instead of the earlier
    // walk.
    StopMoving();
    m_MoveAction = new qe::actions::CMoveAction(*this, target, m_RunawaySpeed);
    RunAction(m_MoveAction, &CEnemy::OnRunAwayDone);
}

void CEnemy::OnRunAwayDone(CActionClient* client)
{
    CEnemy* const enemy = static_cast<CEnemy*>(client);
    // The finished move is forgotten before the predator leaves, so the StopMoving in
    // RemoveFromScene does not meet it.
    enemy->m_MoveAction = nullptr;
    enemy->OnRunAwayFinished();
}

void CEnemy::OnRunAwayFinished()
{
    Leave();
}

void CEnemy::ResumeAfterFight()
{
    m_HeldByDog = false;
    // Caged meanwhile (the instant-cage bonus), it stays behind the cage's picture.
    if (m_State != StateActive)
        return;
    if (m_CurrentImage)
        m_CurrentImage->m_Flags &= static_cast<uint16_t>(~FlagHidden);
    if (m_Cage)
    {
        // Bars placed before the fight still affect the walk, so the speed is worked out from them
        // again instead of returning to the plain one.
        m_CurrentSpeed = m_Speed * m_Cage->SpeedFactor(m_Cage->m_Bars);
        Walk();
        return;
    }
    SetCurrentSpeed(m_Speed);
    // The fight cancelled the walk: without one the predator would stand for good.
    if (!m_MoveAction)
        Walk();
}

bool CEnemy::SendToDepot()
{
    qe::CScene& scene = GetScene();
    // Made once per delivery attempt; its depot item is what the depot is asked to take. Only the
    // bear and ferret types have such a product.
    if (!m_BearProduct)
    {
        if (m_EnemyType != TypeBear && m_EnemyType != TypeFerret)
        {
            VX_ASSERT_MSG(false, u"0 && \"UNKNOWN TYPE OF PET\"");
            return false;
        }
        m_BearProduct = CProduct::Create(scene, vx::IdString(m_EnemyType == TypeBear ? "caged_bear" : "caged_ferret"),
                                         vx::core::CVector2{0.0f, 0.0f});
        if (!m_BearProduct)
            return false;
        m_BearProduct->m_Flags |= FlagHidden | FlagDisabled;
        // It only stands for the predator on the flight: it must not expire under way.
        m_BearProduct->CancelActions();
    }
    CDepot* const depot = CDepot::Find(scene);
    // The item is handed over before take-off, and ReceiveItem follows on arrival. On refusal the
    // product is removed again and the state is left as it was, so another click can retry.
    if (!depot || !depot->AddItem(m_BearProduct->m_DepotItem))
    {
        m_BearProduct->RemoveFromScene();
        m_BearProduct = nullptr;
        return false;
    }
    m_State = StateToDepot;
    StandStill();
    if (m_Cage)
    {
        // A cage that was about to break must not open during the flight.
        m_Cage->StopBreaking();
        const vx::core::CVector2 size = GetSize();
        // With equal sizes, the same scale and turn keep the cage and predator matched.
        m_Cage->SetSize(size.X, size.Y);
    }
    PlaySound(CGameConstants::Instance().m_ProductTakeSound);

    // A negative time would turn into a huge unsigned one: -1 would mean about 49 days, so it
    // becomes 0.
    const uint32_t duration = static_cast<uint32_t>(std::max(m_DepotTime, 0));
    std::vector<qe::actions::ActionPtr> flight = {
        new qe::actions::CMoveAction(*this, GetPosition(), depot->GetPosition(), duration, 0.0f),
        new qe::actions::CScaleAction(*this, DepotScale, duration),
        new qe::actions::CRotateAction(*this, DepotTurn, duration)};
    if (m_Cage)
    {
        flight.push_back(new qe::actions::CScaleAction(*m_Cage, DepotScale, duration));
        flight.push_back(new qe::actions::CRotateAction(*m_Cage, DepotTurn, duration));
    }
    // The parts share one duration and run as a single action, so the delivery is reported once.
    RunAction(new qe::actions::CParallelAction(flight.data(), flight.size()), &CEnemy::OnDepotFlightDone);
    return true;
}

void CEnemy::OnDepotFlightDone(CActionClient* client)
{
    static_cast<CEnemy*>(client)->OnDelivered();
}

void CEnemy::OnDelivered()
{
    VX_ASSERT_MSG(m_BearProduct, u"m_BearProduct");
    if (m_BearProduct)
    {
        if (CLevelView* const view = CLevelView::Instance())
            view->AddGoalProgress(m_BearProduct->m_GoalType, 1);
        CProduct* const product = m_BearProduct;
        // Cleared before others are told, so that RemoveFromScene on the predator cannot remove
        // the same product again.
        m_BearProduct = nullptr;
        // The product's own arrival: the depot receives its item, the hub hears of it, it leaves.
        if (CDepot* const depot = CDepot::Find(GetScene()))
            depot->ReceiveItem(product->m_DepotItem);
        LevelEvents().ProductTaken.Raise(product);
        // Comes after the event, whose listeners receive this product.
        product->RemoveFromScene();
    }
    Leave();
}

void CEnemy::RemoveFromScene()
{
    StopMoving();
    // Still set only when the predator goes before its delivery is finished; the hidden product
    // would otherwise stay behind in the scene.
    if (m_BearProduct)
    {
        m_BearProduct->RemoveFromScene();
        m_BearProduct = nullptr;
    }
    if (m_Cage)
    {
        m_Cage->Remove();
        m_Cage = nullptr;
    }
    // Listeners and the level view are told before the base class takes the predator out of the
    // scene.
    LevelEvents().EnemyRemoved.Raise(this);
    if (CLevelView* const view = CLevelView::Instance())
        view->RemoveEnemy(this);
    CPet::RemoveFromScene();
}

void CEnemy::SaveState(CEnemyState& state) const
{
    state.m_EnemyType = m_EnemyType;
    state.m_EnemyTask = m_Task;
    state.m_EnemyVictimsCount = m_VictimsCount;
    // The cage is not written here; the state alone lets OnLanded rebuild it.
    state.m_EnemyState = m_State;
}

void CEnemy::RestoreState(const CEnemyState& state)
{
    m_EnemyType = TypeOf(state.m_EnemyType.Get());
    m_Task = state.m_EnemyTask.Get();
    // A damaged record with a negative count is read as no victims.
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
