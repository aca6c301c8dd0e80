/*
 * Takes a level object through standing, falling and landing, and keeps its drawing depth in step
 * with its feet. SetPosition only marks a move; the next Update turns the mark into a new z,
 * unless a fall has switched that off. FallIntoPlace starts the fall and a move action whose end
 * calls back into OnLanded, which restores the feet rule, plays the sound and sets off a copy of
 * the scene's landing clip.
 */
#include "Game/GameObject.h"

#include "Game/LevelView.h"
#include "Misc/GameConstants.h"

#include "qe/Scene.h"
#include "qe/actions/MoveAction.h"
#include "qe/actions/PlayClipAction.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/PlacedObject.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/sound/BaseAudioManager.h"

#include <cmath>

namespace game
{

namespace
{

constexpr int32_t kLandingEffectMs = 3000;
const vx::core::CColor kHoveredColor(210, 210, 210, 255);
const vx::core::CColor kPlainColor(255, 255, 255, 255);

// Counting up before returning makes the first number 1, so 0 is never handed out. The counter is
// not atomic, which ties the making of objects to one thread.
uint64_t NextCreationNumber()
{
    static uint64_t s_Last = 0;
    return ++s_Last;
}

} // namespace

bool CMouseTracker::OnMouseMove(const vx::core::CVector2& /*point*/)
{
    return false;
}

CGameObject::CGameObject(qe::CScene& scene)
    : CGroupObject(scene), m_LandingSound(CGameConstants::Instance().m_HouseLandingSound),
      m_CreationNumber(NextCreationNumber())
{
}

// The action and mouse bases are built afresh, so a hovered state does not pass to the copy; of
// this class's own fields only the falling speed is taken over.
CGameObject::CGameObject(const CGameObject& other)
    : CGroupObject(other), CActionClient(), CMouseTracker(),
      m_LandingSound(CGameConstants::Instance().m_HouseLandingSound), m_FallingSpeed(other.m_FallingSpeed),
      m_CreationNumber(NextCreationNumber())
{
}

CGameObject::~CGameObject()
{
#ifdef VX_CHECK_LEVEL_LISTS
    if (CLevelView* const view = CLevelView::Instance())
        VX_ASSERT_MSG(!view->Objects().Holds(this), u"!CLevelView::Instance()->Objects().Holds(this)");
#endif
}

void CGameObject::Update()
{
    // The group steps first, so a move made during its step gets its new z in this same update.
    CGroupObject::Update();
    if (m_Moved && m_ZFromFeet)
    {
        m_Z = GetFeetZ();
        m_Moved = false;
    }
}

void CGameObject::SetPosition(float x, float y)
{
    m_Moved = true;
    CGroupObject::SetPosition(x, y);
}

void CGameObject::SetPositionDirect(float x, float y)
{
    SetPosition(x, y);
}

void CGameObject::StartFall()
{
    // Left on, this flag would let Update replace z with a feet line above the scene. In a scene
    // 600 high the falling object gets z 600 and covers one whose feet stand at 450.
    m_ZFromFeet = false;
    m_FallState = FallFalling;
    m_Z = static_cast<float>(GetScene().GetSize()[1]);
}

void CGameObject::OnLanded()
{
    m_ZFromFeet = true;
    m_FallState = FallLanded;
    // Set before the effect starts, because PlayLandingEffect puts the clip at this z plus 1.
    m_Z = GetFeetZ();
    VX_ASSERT(g_AudioManager);
    if (g_AudioManager)
        g_AudioManager->PlaySound(m_LandingSound, -2.0f, -2.0f, -2, -2, -2.0f);
    PlayLandingEffect();
}

void CGameObject::RemoveFromScene()
{
    // The release() below matters: letting the unique_ptr go out of scope would delete this object
    // inside its own method.
    qe::CScene& scene = GetScene();
    // An object still waiting to be added comes back; handed over again, the scene deletes it at its next
    // update like a live one, so no caller sees it go at once.
    if (std::unique_ptr<qe::CSceneObject> waiting = scene.RemoveObject(this))
        scene.RemoveObject(waiting.release());
}

void CGameObject::SetHovered(bool /*hovered*/) {}

float CGameObject::GetFeetZ() const
{
    return GetPosition().Y + 0.5f * GetSize().Y;
}

void CGameObject::FallIntoPlace()
{
    CGameObject::StartFall();
    // The negated comparison also catches NaN, and the second test catches infinity. Landing from
    // here leaves the position untouched.
    if (!(m_FallingSpeed > 0.0f) || !std::isfinite(m_FallingSpeed))
    {
        VX_LOG("game", vx::misc::LogWarning,
               "Falling speed %g of '%s' is not a positive number; it lands at once",
               static_cast<double>(m_FallingSpeed), GetId().CStr());
        OnLanded();
        return;
    }
    // The destination is read before the object is lifted. With height 80 and a place at y 400 it
    // travels from -80 to 400, which is 480 units or 320 ms at speed 1.5.
    const vx::core::CVector2 place = GetPosition();
    const vx::core::CVector2 above{place.X, -GetSize().Y};
    SetPosition(above.X, above.Y);
    RunAction(new qe::actions::CMoveAction(*this, above, place, m_FallingSpeed),
              &CGameObject::OnFallFinished);
}

void CGameObject::OnFallFinished(CActionClient* client)
{
    // The cast is unchecked: this callback may be given only to actions run by a CGameObject.
    // OnLanded is virtual, so a derived class's landing runs.
    static_cast<CGameObject*>(client)->OnLanded();
}

bool CGameObject::HoverUnder(const vx::core::CVector2& point)
{
    SetHovered(HitTest(point));
    return false;
}

void CGameObject::ApplyHoverTint(bool hovered, qe::CPlacedObject* image)
{
    // An unchanged state returns before the image is looked at, so an image passed later in the
    // same state is not tinted.
    if (hovered == m_Hovered)
        return;
    m_Hovered = hovered;
    if (image)
        image->m_Color = hovered ? kHoveredColor : kPlainColor;
}

qe::CPlacedObject* CGameObject::FirstImage() const
{
    const auto& children = GetChildren();
    return children.empty() ? nullptr : dynamic_cast<qe::CPlacedObject*>(children.front().get());
}

void CGameObject::PlayLandingEffect()
{
    qe::CScene& scene = GetScene();
    qe::CClipObject* const clip = scene.GetClipObject(vx::IdString("landing_effect"));
    VX_ASSERT(clip);
    if (!clip)
        return;
    std::unique_ptr<qe::CSceneObject> clone = clip->Clone();
    auto* const effect = dynamic_cast<qe::CClipObject*>(clone.get());
    VX_ASSERT_MSG(effect, u"dynamic_cast<qe::CClipObject*>(clip->Clone())");
    if (!effect)
        return;
    const vx::core::CVector2 position = GetPosition();
    effect->SetPosition(position.X, position.Y);
    effect->m_Z = m_Z + 1.0f;
    effect->m_Flags &= static_cast<uint16_t>(~qe::CSceneObject::FlagHidden);
    // The scene owns the clone from here on; effect still points to the same object, which the
    // action then plays.
    scene.AddObject(std::move(clone));
    RunAction(new qe::actions::CPlayClipAction(*effect, kLandingEffectMs));
}

} // namespace game
