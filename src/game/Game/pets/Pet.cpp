/*
 * Carries an animal from its drop to its exit. StartFall shows and grows the shadow, Fall moves
 * the separate "pic" down to it, and OnLanded puts the animal itself where that picture stopped.
 * After that MoveTo runs one walk at a time, held in m_MoveAction, and reports its end to the
 * virtual OnMoveFinished, where derived classes decide what comes next. m_CurrentImage is the
 * picture on show, and its size counts as the animal's size, so swapping it affects every
 * placement made from GetSize. An attack ends all walking and throws the animal off the scene.
 */
#include "Game/pets/Pet.h"

#include "Game/AreaProduce.h"
#include "Game/LevelView.h"
#include "Game/ThrowArc.h"
#include "Game/TypeSettings.h"
#include "Misc/GameConstants.h"
#include "Misc/GameMath.h"

#include "qe/Scene.h"
#include "qe/actions/ScaleAction.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/ImageObject.h"
#include "vx/core/SettingsGroup.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/sound/BaseAudioManager.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{

// Odd multiples of pi / 8, with pi taken as 3.1415.
constexpr float kRightBelow = 0.3926875f;
constexpr float kDiagonalBelow = 1.1780624f;
constexpr float kVerticalBelow = 1.9634376f;
constexpr float kBackDiagonalBelow = 2.7488124f;


// Indexed by direction number in GetDirectionImage, so the order has to match the Direction
// constants, and the names have to match the pictures in the group.
const char* const kDirectionNames[] = {"up",      "down",     "left",      "right",
                                       "up_left", "up_right", "down_left", "down_right"};

void Show(qe::CSceneObject& object)
{
    object.m_Flags &= static_cast<uint16_t>(~qe::CSceneObject::FlagHidden);
}

void Hide(qe::CSceneObject& object)
{
    object.m_Flags |= qe::CSceneObject::FlagHidden;
}

// A number attribute that must be finite: a non-finite one is reported and keeps the value.
void ReadFinite(const vx::core::CSettingsGroup& element, const char* key, float& out)
{
    float value = out;
    if (!element.ReadFloat(vx::IdString(key), value))
        return;
    // The value is read into a copy, so an infinite or NaN attribute does not reach the speed held
    // by the animal.
    if (!std::isfinite(value))
    {
        VX_LOG("game", vx::misc::LogWarning, "Animal attribute '%s' is not a finite number; it keeps %g", key,
               static_cast<double>(out));
        return;
    }
    out = value;
}

uint32_t Duration(int ms)
{
    // A negative time would wrap to a huge unsigned one; -5 becomes 0 instead.
    return ms > 0 ? static_cast<uint32_t>(ms) : 0u;
}

} // namespace

CPet::CPet(qe::CScene& scene) : CGameObject(scene)
{
    m_LandingSound = CGameConstants::Instance().m_PetLandingSound;
}

// Of CPet's own members only the current speed and direction come from the source. The rest start
// from their defaults, so a clone needs LoadConfig before it is dropped.
CPet::CPet(const CPet& other)
    : CGameObject(other), m_CurrentSpeed(other.m_CurrentSpeed), m_Direction(other.m_Direction)
{
    m_LandingSound = CGameConstants::Instance().m_PetLandingSound;
}

std::unique_ptr<qe::CSceneObject> CPet::Clone() const
{
    return std::make_unique<CPet>(*this);
}

const vx::core::CSettingsGroup* CPet::FindConfig(const vx::IdString& kind)
{
    const vx::core::CSettingsGroup* const pets = Settings().Group();
    return pets ? pets->FindChild(kind, false) : nullptr;
}

void CPet::Update()
{
    // The base step goes first so that the clip is placed from this step's position.
    CGameObject::Update();
    FollowImmortalityClip();
}

void CPet::FollowImmortalityClip()
{
    if (!m_ImmortalityClip)
        return;
    const CLevelView* const view = CLevelView::Instance();
    // With no level view the animal counts as mortal and its clip is hidden.
    const bool immortal = view && view->IsImmortal();
    qe::CClipObject& clip = *m_ImmortalityClip;
    if (clip.HasAnyFlag(qe::CSceneObject::FlagHidden))
    {
        if (!immortal)
            return;
        // A clip that has just been shown falls through to the placement below, so it does not
        // appear for a step at its old place.
        Show(clip);
    }
    if (!immortal)
    {
        Hide(clip);
        return;
    }
    const vx::core::CVector2 size = GetSize();
    const vx::core::CVector2 position = GetPosition();
    clip.SetSize(size.X, size.Y);
    // Lines up the bottoms, using the clip's size as read back after SetSize: an animal at y 300,
    // 100 high, with a clip 80 high puts the clip at 310, and both end at 350.
    clip.SetPosition(position.X, position.Y + size.Y / 2 - clip.GetSize().Y / 2);
    clip.m_Z = m_Z + 1;
}

vx::core::CVector2 CPet::GetSize() const
{
    return m_CurrentImage ? m_CurrentImage->GetSize() : CGroupObject::GetSize();
}

void CPet::StartFall()
{
    const std::array<int, 2> point = GetLandingPoint();
    qe::CImageObject* const shadow = GetImageObject(vx::IdString("shadow"));
    // Until a walk or another picture replaces it, the shadow is the current image, and GetSize
    // returns the shadow's size.
    m_CurrentImage = shadow;
    VX_ASSERT_MSG(m_CurrentImage, u"m_CurrentImage");
    Show(*this);
    if (!shadow)
        return;
    shadow->SetPosition(static_cast<float>(point[0]), static_cast<float>(point[1]));
    Show(*shadow);
    // Depth is taken from the shadow's bottom edge: y 400 and height 20 give 410.
    m_Z = shadow->GetPosition().Y + shadow->GetSize().Y / 2;
    if (m_DropWithoutShadow)
    {
        Fall();
        return;
    }
    // Grows the shadow from half to full size; only the end of this action starts the fall.
    RunAction(new qe::actions::CScaleAction(*shadow, 0.5f, 1.0f, Duration(m_ShadowGrowTime)),
              &CPet::OnShadowGrown);
}

void CPet::OnShadowGrown(CActionClient* client)
{
    static_cast<CPet*>(client)->Fall();
}

void CPet::Fall()
{
    CGameObject::StartFall();
    qe::CImageObject* const pic = GetImageObject(vx::IdString("pic"));
    VX_ASSERT_MSG(pic, u"_pic");
    qe::CImageObject* const shadow = GetImageObject(vx::IdString("shadow"));
    if (!pic || !shadow)
        return;
    const vx::core::CVector2 ground = shadow->GetPosition();
    const float height = pic->GetSize().Y;
    // The picture stops with its centre a quarter of its height above the shadow's. For a shadow
    // at y 400 and a picture 80 high it starts at -80, wholly above the top edge, and lands at
    // 380.
    const vx::core::CVector2 target{ground.X, ground.Y - height * 0.25f};
    const vx::core::CVector2 above{ground.X, -height};
    pic->SetPosition(above.X, above.Y);
    Show(*pic);
    // Written as a negated comparison so that NaN is caught along with zero and negative speeds.
    // OnLanded is called directly, since no move will end and call it.
    if (!(m_FallingSpeed > 0.0f) || !std::isfinite(m_FallingSpeed))
    {
        VX_LOG("game", vx::misc::LogWarning, "Falling speed %g of '%s' is not a positive number; it lands at once",
               static_cast<double>(m_FallingSpeed), GetId().CStr());
        pic->SetPosition(target.X, target.Y);
        OnLanded();
        return;
    }
    // This move drives the picture, not the animal, whose own position is set in OnLanded.
    m_MoveAction = new qe::actions::CMoveAction(*pic, above, target, m_FallingSpeed);
    RunAction(m_MoveAction, &CPet::OnPicLanded);
}

void CPet::OnPicLanded(CActionClient* client)
{
    static_cast<CPet*>(client)->OnLanded();
}

void CPet::OnLanded()
{
    CGameObject::OnLanded();
    // The fall has ended, so its pointer is dropped before a later StopMoving or SetCurrentSpeed
    // could use it.
    m_MoveAction = nullptr;
    qe::CImageObject* const pic = GetImageObject(vx::IdString("pic"));
    qe::CImageObject* const shadow = GetImageObject(vx::IdString("shadow"));
    VX_ASSERT_MSG(pic, u"pic");
    VX_ASSERT_MSG(shadow, u"shadow");
    if (shadow)
        Hide(*shadow);
    if (!pic)
        return;
    Hide(*pic);
    const vx::core::CVector2 place = pic->GetPosition();
    // The animal takes over the spot where the picture came to rest. Both drop pictures are hidden
    // by now; MoveTo brings up a walking picture.
    SetPosition(place.X, place.Y);
}

void CPet::RemoveFromScene()
{
    // The clip is a scene object of its own and would stay behind if only the animal were removed.
    RemoveImmortalityClip();
    CGameObject::RemoveFromScene();
}

void CPet::DropInstantly()
{
    m_DropWithoutShadow = true;
    StartFall();
}

void CPet::OnAttacked()
{
    // Set before anything else, because MoveTo refuses to start a walk once it is true; a walk
    // would pull against the throw.
    m_Attacked = true;
    RemoveImmortalityClip();
    m_CanBeAttacked = false;
    SetWalking(false);
    m_ZFromFeet = false;
    SetCurrentImage(GetImageObject(vx::IdString("pic")));
    // The level stops counting the animal as soon as the throw begins, while the object stays in
    // the scene until OnThrowDone calls Leave.
    if (CLevelView* const view = CLevelView::Instance())
        view->RemovePet(this);
    PlaySound(m_FlyoutSound);
    StartThrowOut();
}

void CPet::StartThrowOut()
{
    RunAction(ThrowArc(*this, GetScene().GetSize()[0], CGameConstants::Instance().m_AttackedPetAnimTime),
              &CPet::OnThrowDone);
}

void CPet::OnThrowDone(CActionClient* client)
{
    static_cast<CPet*>(client)->Leave();
}

void CPet::SaveState(CPetsLevelState& /*state*/) const {}

void CPet::RestoreState(const CPetsLevelState& /*state*/) {}

// Speeds that are absent or not finite keep their present values. The current speed is reset to
// the configured one, so loading again undoes a temporary speed-up.
void CPet::LoadConfig(const vx::core::CSettingsGroup& element)
{
    ReadFinite(element, "speed", m_Speed);
    ReadFinite(element, "falling_speed", m_FallingSpeed);
    element.ReadInt(vx::IdString("shadow_grow_time"), m_ShadowGrowTime);
    element.ReadInt(vx::IdString("type"), m_PetType);
    element.ReadBool(vx::IdString("can_be_attacked"), m_CanBeAttacked);
    m_FlyoutSound = element.GetAttributeId(vx::IdString("flyout_sound"));
    m_CurrentSpeed = m_Speed;
    const vx::IdString clipId = element.GetAttributeId(vx::IdString("immortality_clip"));
    if (clipId.IsEmpty())
        return;
    // Loading a second time replaces the clip instead of leaving two in the scene.
    RemoveImmortalityClip();
    qe::CScene& scene = GetScene();
    const qe::CClipObject* const prototype = scene.GetClipObject(clipId);
    VX_ASSERT_MSG(prototype, u"clip");
    if (!prototype)
        return;
    std::unique_ptr<qe::CSceneObject> clone = prototype->Clone();
    auto* const clip = dynamic_cast<qe::CClipObject*>(clone.get());
    if (!clip)
        return;
    // Added hidden; FollowImmortalityClip shows it once the level grants immortality.
    clip->m_Flags |= qe::CSceneObject::FlagHidden | qe::CSceneObject::FlagDisabled;
    scene.AddObject(std::move(clone));
    clip->Play();
    // A plain pointer to an object the scene owns, which is why RemoveImmortalityClip clears it on
    // removal.
    m_ImmortalityClip = clip;
}

void CPet::OnMoveFinished()
{
    m_MoveAction = nullptr;
}

std::array<int, 2> CPet::GetLandingPoint()
{
    CAreaProduce* const area = CAreaProduce::Find(GetScene());
    // Without a meadow the landing point is the scene's origin.
    if (!area)
        return {0, 0};
    const vx::core::CVector2 point = area->GetRandomPoint();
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
    return m_CanBeAttacked;
}

void CPet::MoveTo(const vx::core::CVector2& point)
{
    // Any earlier walk is cancelled even when the attacked test below then refuses the new one.
    StopMoving();
    if (m_Attacked)
        return;
    if (m_CurrentImage)
    {
        Hide(*m_CurrentImage);
        // The outgoing picture gets its normal speed back, so a hungry animal's faster animation
        // does not stay on a picture it has left.
        m_CurrentImage->m_Speed = 1.0f;
    }
    m_Direction = GetDirectionTo(point);
    m_CurrentImage = GetDirectionImage(m_Direction);
    if (m_CurrentImage)
    {
        Show(*m_CurrentImage);
        m_CurrentImage->m_Speed = m_AnimationSpeed;
        m_CurrentImage->m_Stopped = false;
    }
    m_WalkTarget = point;
    m_WalkStart = GetPosition();
    // Speed is fixed here from m_CurrentSpeed; change it before MoveTo, or through SetCurrentSpeed
    // while the walk runs.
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
    // A cleared pointer means no move is running, which StopMoving and SetCurrentSpeed both rely
    // on.
    m_MoveAction = nullptr;
}

void CPet::StandStill()
{
    StopMoving();
    // Freezes the picture on its present frame; MoveTo clears the flag on the picture it shows
    // next.
    if (m_CurrentImage)
        m_CurrentImage->m_Stopped = true;
}

void CPet::SetCurrentSpeed(float speed)
{
    m_CurrentSpeed = speed;
    if (m_MoveAction)
        m_MoveAction->SetSpeed(speed);
}

void CPet::Walk()
{
    CAreaProduce* const area = CAreaProduce::Find(GetScene());
    if (!area)
        return;
    const vx::core::CVector2 size = GetSize();
    // Margins of half the current picture keep the target far enough from the meadow's edges for
    // the picture to fit.
    MoveTo(area->GetRandomPointWithMargins(size.X / 2, size.Y / 2));
}

int CPet::GetDirectionTo(const vx::core::CVector2& point) const
{
    const vx::core::CVector2 position = GetPosition();
    const SDirection way = DirectionTo(position, point);
    // A target at the animal's own position has no direction, so the last one is kept and the
    // division below is avoided.
    if (!(way.m_Length > 0.0f))
        return m_Direction;
    // The angle from the positive x axis runs from 0 to pi and is the same above and below, so the
    // y comparison picks the half. From (100, 100) to (200, 50) the cosine is about 0.894 and the
    // angle 0.464, past 0.393 and under 1.178: up right. The clamp keeps rounding from pushing
    // acos out of its range.
    const float angle = std::acos(std::clamp(way.m_Delta.X / way.m_Length, -1.0f, 1.0f));
    const bool above = point.Y < position.Y;
    if (angle < kRightBelow)
        return DirectionRight;
    if (angle < kDiagonalBelow)
        return above ? DirectionUpRight : DirectionDownRight;
    if (angle < kVerticalBelow)
        return above ? DirectionUp : DirectionDown;
    if (angle < kBackDiagonalBelow)
        return above ? DirectionUpLeft : DirectionDownLeft;
    return DirectionLeft;
}

qe::CImageObject* CPet::GetDirectionImage(int direction) const
{
    VX_ASSERT(direction >= 0 && direction < 8);
    // The clamp keeps the index inside the table even where the assertion does not stop the
    // program: 9 would pick the last name.
    return GetImageObject(vx::IdString(kDirectionNames[std::clamp(direction, 0, 7)]));
}

void CPet::SetCurrentImage(qe::CImageObject* image)
{
    VX_ASSERT_MSG(image, u"_image");
    if (!image)
        return;
    // Hiding comes before showing, so passing the picture already on show leaves it visible. A
    // null picture changes nothing.
    if (m_CurrentImage)
        Hide(*m_CurrentImage);
    m_CurrentImage = image;
    Show(*m_CurrentImage);
}

void CPet::SetCurrentImageByName(const vx::IdString& name)
{
    SetCurrentImage(GetImageObject(name));
}

// Harmless to call again, as the attack, the removal and a reload all do, since a null clip
// returns at once.
void CPet::RemoveImmortalityClip()
{
    if (!m_ImmortalityClip)
        return;
    // Still waiting to be added, the clip comes back and goes at once; a live one goes at the scene's update.
    std::unique_ptr<qe::CSceneObject> waiting = GetScene().RemoveObject(m_ImmortalityClip);
    m_ImmortalityClip = nullptr;
}

int CPet::PlaySound(const vx::IdString& sound)
{
    // An unset sound or an absent audio manager gives -1 and plays nothing, so callers need not
    // check for either.
    if (sound.IsEmpty() || !g_AudioManager)
        return -1;
    return g_AudioManager->PlaySound(sound, -2.0f, -2.0f, -2, -2, -2.0f);
}

} // namespace game
