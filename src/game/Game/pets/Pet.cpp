#include "Game/pets/Pet.h"

#include "Game/AreaProduce.h"
#include "Game/LevelView.h"
#include "Game/TypeSettings.h"
#include "Game/states/PetsLevelState.h"

#include "qe/Scene.h"
#include "qe/objects/ImageObject.h"
#include "vx/core/SettingsGroup.h"
#include "vx/sound/BaseAudioManager.h"

#include <cmath>

namespace game
{

namespace
{

const char* const kDirectionNames[] = {"up",      "down",     "left",      "right",
                                       "up_left", "up_right", "down_left", "down_right"};

} // namespace

CPet::CPet(qe::CScene& scene) : CGameObject(scene) {}

CPet::CPet(const CPet& other)
    : CGameObject(other), m_CurrentSpeed(other.m_CurrentSpeed), m_Direction(other.m_Direction)
{
}

const vx::core::CSettingsGroup* CPet::FindConfig(const vx::IdString& kind)
{
    const vx::core::CSettingsGroup* const group = Settings().Group();
    return group ? group->FindChild(kind, false) : nullptr;
}

std::unique_ptr<qe::CSceneObject> CPet::Clone() const
{
    return std::make_unique<CPet>(*this);
}

void CPet::Update()
{
    CGameObject::Update();
}

vx::core::CVector2 CPet::GetSize() const
{
    return m_CurrentImage ? m_CurrentImage->GetSize() : CGameObject::GetSize();
}

void CPet::StartFall()
{
    const std::array<int, 2> point = GetLandingPoint();
    SetPosition(static_cast<float>(point[0]), static_cast<float>(point[1]));
    m_Flags &= static_cast<uint16_t>(~FlagHidden);
    FallIntoPlace();
}

void CPet::OnLanded()
{
    CGameObject::OnLanded();
    m_MoveAction = nullptr;
}

void CPet::RemoveFromScene()
{
    CGameObject::RemoveFromScene();
}

void CPet::DropInstantly()
{
    m_DropWithoutShadow = true;
    StartFall();
}

void CPet::OnAttacked()
{
    m_Attacked = true;
    m_CanBeAttacked = false;
    SetWalking(false);
    if (CLevelView* const view = CLevelView::Instance())
        view->RemovePet(this);
    PlaySound(m_FlyoutSound);
    Leave();
}

void CPet::SaveState(CPetsLevelState& state) const
{
    state.m_PetType = m_PetType;
}

void CPet::RestoreState(const CPetsLevelState& state)
{
    m_PetType = state.m_PetType.Get();
}

void CPet::LoadConfig(const vx::core::CSettingsGroup& element)
{
    element.ReadFloat(vx::IdString("speed"), m_Speed);
    element.ReadFloat(vx::IdString("falling_speed"), m_FallingSpeed);
    element.ReadInt(vx::IdString("shadow_grow_time"), m_ShadowGrowTime);
    element.ReadBool(vx::IdString("can_be_attacked"), m_CanBeAttacked);
    if (element.FindAttribute(vx::IdString("flyout_sound")))
        m_FlyoutSound = element.GetAttributeId(vx::IdString("flyout_sound"));
    m_CurrentSpeed = m_Speed;
}

void CPet::OnMoveFinished()
{
    m_MoveAction = nullptr;
}

std::array<int, 2> CPet::GetLandingPoint()
{
    CAreaProduce* const area = CAreaProduce::Find(GetScene());
    const vx::core::CVector2 point = area ? area->GetRandomPoint() : GetPosition();
    return {static_cast<int>(point.X), static_cast<int>(point.Y)};
}

void CPet::SetWalking(bool walking)
{
    if (walking)
        Walk();
    else
        StopMoving();
}

bool CPet::IsActive() const
{
    return true;
}

void CPet::Leave()
{
    RemoveFromScene();
}

bool CPet::CanBeAttacked() const
{
    return m_CanBeAttacked && IsLanded();
}

void CPet::MoveTo(const vx::core::CVector2& point)
{
    StopMoving();
    if (m_Attacked)
        return;
    m_Direction = GetDirectionTo(point);
    SetCurrentImage(GetDirectionImage(m_Direction));
    m_WalkTarget = point;
    m_WalkStart = GetPosition();
    m_MoveAction = new qe::actions::CMoveAction(*this, m_WalkStart, point, m_CurrentSpeed);
    RunAction(m_MoveAction, &CPet::OnWalkDone);
}

void CPet::OnWalkDone(CActionClient* client)
{
    static_cast<CPet*>(client)->OnMoveFinished();
}

void CPet::StopMoving()
{
    if (!m_MoveAction)
        return;
    Cancel(m_MoveAction);
    m_MoveAction = nullptr;
}

void CPet::Walk()
{
    CAreaProduce* const area = CAreaProduce::Find(GetScene());
    if (area)
        MoveTo(area->GetRandomPoint());
}

int CPet::GetDirectionTo(const vx::core::CVector2& point) const
{
    const vx::core::CVector2 own = GetPosition();
    const float dx = point.X - own.X;
    const float dy = point.Y - own.Y;
    const float length = std::hypot(dx, dy);
    if (length == 0.0f)
        return m_Direction;
    const float angle = std::acos(dx / length);
    const bool above = point.Y < own.Y;
    if (angle < 0.3926875f)
        return DirectionRight;
    if (angle < 1.1780624f)
        return above ? DirectionUpRight : DirectionDownRight;
    if (angle < 1.9634376f)
        return above ? DirectionUp : DirectionDown;
    if (angle < 2.7488124f)
        return above ? DirectionUpLeft : DirectionDownLeft;
    return DirectionLeft;
}

qe::CImageObject* CPet::GetDirectionImage(int direction) const
{
    return GetImageObject(vx::IdString(kDirectionNames[direction & 7]));
}

void CPet::SetCurrentImage(qe::CImageObject* image)
{
    if (m_CurrentImage)
        m_CurrentImage->m_Flags |= FlagHidden;
    m_CurrentImage = image;
    if (m_CurrentImage)
        m_CurrentImage->m_Flags &= static_cast<uint16_t>(~FlagHidden);
}

void CPet::SetCurrentImageByName(const vx::IdString& name)
{
    SetCurrentImage(GetImageObject(name));
}

void CPet::RemoveImmortalityClip()
{
    m_ImmortalityClip = nullptr;
}

void CPet::SetCurrentSpeed(float speed)
{
    m_CurrentSpeed = speed;
    if (m_MoveAction)
        m_MoveAction->SetSpeed(speed);
}

int CPet::PlaySound(const vx::IdString& sound)
{
    return g_AudioManager ? g_AudioManager->PlaySound(sound, -2.0f, -2.0f, -2, -2, -2.0f) : -1;
}

} // namespace game
