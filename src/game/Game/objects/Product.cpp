/*
 * Carries a product through its stages: lying with a life timer, blinking as a warning, flying to
 * the depot, being thrown away or floating down by parachute. m_Action holds the current timer,
 * blink, flight or throw, while m_DropAction runs a descent beside it, so a falling product can
 * age too. Each action ends in a static callback that casts the client back to the product and
 * starts the next stage. RemoveFromScene is the common exit: it cancels what still runs, tells the
 * level view and raises the event.
 */
#include "Game/objects/Product.h"

#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "Core/RunningLevel.h"
#include "Game/LevelView.h"
#include "Game/ThrowArc.h"
#include "Game/TypeSettings.h"
#include "Game/service/Depot.h"
#include "Game/service/Parachute.h"
#include "Game/states/ProductState.h"
#include "Misc/GameConstants.h"

#include "qe/Scene.h"
#include "qe/actions/AlphaAction.h"
#include "qe/actions/DelayAction.h"
#include "qe/actions/MoveAction.h"
#include "qe/actions/ParallelAction.h"
#include "qe/objects/ImageObject.h"
#include "vx/core/SettingsGroup.h"
#include "vx/core/TimeGroup.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/sound/BaseAudioManager.h"

#include <cmath>

namespace game
{

namespace
{

constexpr float ParachuteSpeed = 0.115f; // scene units per ms
constexpr float BlinkFaintest = 0.4f;

void PlaySound(const vx::IdString& sound)
{
    if (g_AudioManager)
        g_AudioManager->PlaySound(sound, -2.0f, -2.0f, -2, -2, -2.0f);
}

CLevelEvents& Events()
{
    return CGameEvents::Instance().GetLevelEvents();
}

bool IsFinite(const CFloatVectorState& point)
{
    return std::isfinite(point.m_X.Get()) && std::isfinite(point.m_Y.Get());
}

} // namespace

CProduct::CProduct(qe::CScene& scene) : CGameObject(scene) {}

// Running actions, the parachute and the taken, thrown and warning marks are not copied. The
// picture is looked up again by name, because the source's pointer leads to the source's own
// child.
CProduct::CProduct(const CProduct& other)
    : CGameObject(other), m_Name(other.m_Name), m_DepotItem(other.m_DepotItem), m_LifeTime(other.m_LifeTime),
      m_WarningTime(other.m_WarningTime), m_BlinkTime(other.m_BlinkTime), m_Speed(other.m_Speed),
      m_GoalType(other.m_GoalType), m_IsFood(other.m_IsFood)
{
    if (!m_Name.IsEmpty())
        m_Image = dynamic_cast<qe::CImageObject*>(FindChild(m_Name));
}

CProduct* CProduct::Create(qe::CScene& scene, const vx::IdString& name, const vx::core::CVector2& point)
{
    std::unique_ptr<CProduct> product = scene.CloneObject<CProduct>(vx::IdString("product"));
    // Setup runs while the unique_ptr still owns the product, so a failed one is destroyed without
    // having entered the scene.
    if (!product || !product->Setup(name, point))
        return nullptr;
    CProduct* const live = product.get();
    scene.AddObject(std::move(product));
    return live;
}

CProduct* CProduct::RestoreState(qe::CScene& scene, const CProductState& state)
{
    const bool falling = state.m_ParachuteDrop.Get();
    // The landing point is tested only for a falling product; SaveState writes zeros there for the
    // others.
    if (!IsFinite(state.m_ProductCenterPos) || !std::isfinite(state.m_ProductZ.Get()) ||
        (falling && !IsFinite(state.m_ProductFlyEndPos)))
    {
        VX_LOG("game", vx::misc::LogWarning,
               "A saved product '%s' has a position that is no number; it is skipped",
               state.m_ProductId.Get().CStr());
        return nullptr;
    }
    const vx::core::CVector2 centre{state.m_ProductCenterPos.m_X.Get(), state.m_ProductCenterPos.m_Y.Get()};
    std::unique_ptr<CProduct> product = scene.CloneObject<CProduct>(vx::IdString("product"));
    if (!product || !product->Setup(state.m_ProductId.Get(), centre))
        return nullptr;
    const bool warning = state.m_ProductWarning.Get();
    const int32_t blinked = std::max(state.m_ProductWarningTime.Get(), 0);
    // Its blink ended while the level was away: nothing of it comes back.
    if (warning && blinked >= product->m_WarningTime)
        return nullptr;
    CProduct* const live = product.get();
    scene.AddObject(std::move(product));
    live->m_Flags &= static_cast<uint16_t>(~FlagDisabled);
    live->SetZ(state.m_ProductZ.Get());
    // Replaces the life timer that Setup may have started. The tests above leave time to blink and
    // a picture to blink with, so StartWarning does not remove the product here.
    if (warning)
        live->StartWarning(blinked);
    // Comes after StartWarning, so that m_Warning already keeps the descent from lengthening the
    // blink. The fall goes on from the saved point without a wait.
    if (falling)
        live->DropWithParachute(0, centre.X, centre.Y, state.m_ProductFlyEndPos.m_X.Get(),
                                state.m_ProductFlyEndPos.m_Y.Get());
    return live;
}

bool CProduct::Setup(const vx::IdString& name, const vx::core::CVector2& point)
{
    // Set before ReadSettings, which names the product in its log line.
    m_Name = name;
    const vx::core::CSettingsGroup* const products = Settings().Group();
    const vx::core::CSettingsGroup* const element = products ? products->FindChild(name, true) : nullptr;
    VX_ASSERT_MSG(element, u"tag");
    if (!element)
        return false;
    ReadSettings(*element);
    const vx::core::CSettingsGroup* const depotItem = element->FindChild(vx::IdString("depot_item"), false);
    VX_ASSERT_MSG(depotItem, u"depot");
    if (depotItem)
        m_DepotItem.Load(*depotItem);
    m_Image = GetImageObject(name);
    VX_ASSERT_MSG(m_Image, u"m_Image");
    if (!m_Image)
        return false;
    SetPosition(point.X, point.Y);
    m_Flags = 0;
    m_Image->m_Flags = 0;
    // The depth is the picture's y plus half its height: y 300 and height 40 give z 320.
    SetZ(m_Image->GetPosition().Y + m_Image->GetSize().Y * 0.5f);
    // With a life_time of 0 or less no timer starts, and the product lies there until something
    // else removes it.
    if (m_LifeTime >= 1)
        StartLife();
    return true;
}

void CProduct::ReadSettings(const vx::core::CSettingsGroup& element)
{
    element.ReadInt(vx::IdString("life_time"), m_LifeTime);
    element.ReadInt(vx::IdString("warning_time"), m_WarningTime);
    element.ReadInt(vx::IdString("blink_time"), m_BlinkTime);
    element.ReadFloat(vx::IdString("speed"), m_Speed);
    element.ReadInt(vx::IdString("goal_type"), m_GoalType);
    element.ReadBool(vx::IdString("food"), m_IsFood);
    // A product that never reaches the depot would hold its room there for ever.
    if (!(m_Speed > 0.0f) || !std::isfinite(m_Speed))
    {
        VX_LOG("game", vx::misc::LogWarning, "Product '%s': speed %g is not a positive number; 1.0 is used",
               m_Name.CStr(), static_cast<double>(m_Speed));
        m_Speed = 1.0f;
    }
}

std::unique_ptr<qe::CSceneObject> CProduct::Clone() const
{
    return std::make_unique<CProduct>(*this);
}

bool CProduct::OnClick(const vx::core::CVector2& /*point*/)
{
    if (m_IsFood || m_Taken || m_Thrown)
        return false;
    if (CLevelView* const view = CLevelView::Instance())
        view->Flags().m_ProductClicked = true;
    // The click counts as used even when Take refuses, for example because the depot has no room.
    Take();
    return true;
}

bool CProduct::OnMouseMove(const vx::core::CVector2& point)
{
    return HoverUnder(point);
}

void CProduct::SetHovered(bool hovered)
{
    ApplyHoverTint(hovered, m_Image ? m_Image : FirstImage());
}

void CProduct::AddToLevel()
{
    m_Flags &= static_cast<uint16_t>(~FlagDisabled);
    CLevelView* const view = CLevelView::Instance();
    // Without a view the product is not registered and no event is raised.
    if (!view)
    {
        m_ZFromFeet = true;
        return;
    }
    view->AddProduct(this);
    Events().ProductAppeared.Raise(this);
}

void CProduct::SetZ(float z)
{
    m_Z = z;
    if (m_Image)
        m_Image->m_Z = z;
}

void CProduct::StartLife()
{
    // The timer runs on the same clock that Now reads, so ActionEnd and Now can be subtracted.
    m_Action = RunAction(
        new qe::actions::CDelayAction(static_cast<uint32_t>(m_LifeTime), IRunningLevel::RunningLevelClock()),
        &CProduct::OnLifeExpired);
}

void CProduct::OnLifeExpired(CActionClient* client)
{
    auto* const product = static_cast<CProduct*>(client);
    // Cleared first, since StartWarning would otherwise cancel the action that is just ending.
    product->m_Action = nullptr;
    product->m_Warning = true;
    product->StartWarning(0);
}

void CProduct::StartWarning(int32_t elapsed)
{
    if (elapsed > m_WarningTime || !m_Image)
    {
        RemoveFromScene();
        return;
    }
    DropAction();
    m_Warning = true;
    // The start is moved back by the part already blinked. With a warning time of 5000 and 2000
    // elapsed, the blink runs 3000 more and SaveState counts on from 2000.
    m_WarningStart = Now() - elapsed;
    // The blink period is clamped at 0, because a negative number cast to unsigned would become a
    // huge one.
    m_Action = RunAction(new qe::actions::CAlphaAction(1.0f, BlinkFaintest, *m_Image,
                                                       static_cast<uint32_t>(m_WarningTime - elapsed),
                                                       static_cast<uint32_t>(std::max(m_BlinkTime, 0))),
                         &CProduct::OnWarningOver);
}

void CProduct::OnWarningOver(CActionClient* client)
{
    auto* const product = static_cast<CProduct*>(client);
    product->m_Action = nullptr;
    product->RemoveFromScene();
}

bool CProduct::FitsDepot() const
{
    const CDepot* const depot = CDepot::Find(GetScene());
    return depot && FitsDepot(*depot);
}

bool CProduct::FitsDepot(const CDepot& depot) const
{
    return depot.HasRoomFor(m_DepotItem);
}

bool CProduct::Take()
{
    // Already on its way: its room is reserved once.
    if (m_Taken || m_Thrown)
        return false;
    CDepot* const depot = CDepot::Find(GetScene());
    // AddItem stands last because it reserves the room: a product without a picture must not take
    // any.
    if (!depot || !m_Image || !depot->AddItem(m_DepotItem))
        return false;
    DropAction();
    // A cancelled blink may have left the picture faint.
    m_Image->m_Alpha = 1.0f;
    const vx::core::CVector2 target = depot->GetPosition();
    // The descent is cancelled before the flight starts, so that it neither moves the product any
    // further nor reports a landing.
    if (IsFalling())
    {
        Cancel(m_DropAction);
        m_DropAction = nullptr;
        m_FallAction = nullptr;
        DropParachute();
    }
    m_Taken = true;
    // Only the picture flies; the product itself keeps its position until it is removed on
    // arrival.
    m_Action =
        RunAction(new qe::actions::CMoveAction(*m_Image, target, m_Speed), &CProduct::OnArrivedAtDepot);
    PlaySound(CGameConstants::Instance().m_ProductTakeSound);
    if (CLevelView* const view = CLevelView::Instance())
    {
        // The view lets go of the product and the goal advances at the start of the flight, not on
        // arrival.
        view->RemoveProduct(this);
        view->AddGoalProgress(m_GoalType, 1);
    }
    return true;
}

void CProduct::OnArrivedAtDepot(CActionClient* client)
{
    auto* const product = static_cast<CProduct*>(client);
    product->m_Action = nullptr;
    // The depot is looked up anew, since no pointer to it is kept during the flight. This
    // completes the AddItem made in Take.
    if (CDepot* const depot = CDepot::Find(product->GetScene()))
        depot->ReceiveItem(product->m_DepotItem);
    Events().ProductTaken.Raise(product);
    product->RemoveFromScene();
}

void CProduct::ThrowAway()
{
    if (CLevelView* const view = CLevelView::Instance())
        view->RemoveProduct(this);
    m_ZFromFeet = false;
    DropAction();
    // From here on OnClick and Take refuse the product.
    m_Thrown = true;
    m_Action =
        RunAction(ThrowArc(*this, GetScene().GetSize()[0], CGameConstants::Instance().m_AttackedPetAnimTime),
                  &CProduct::OnThrowEnded);
}

void CProduct::OnThrowEnded(CActionClient* client)
{
    auto* const product = static_cast<CProduct*>(client);
    product->m_Action = nullptr;
    product->OnThrowFinished();
}

void CProduct::OnThrowFinished()
{
    RemoveFromScene();
}

void CProduct::DropWithParachute(uint32_t delay, float x, float y, float landingX, float landingY)
{
    // A product already hanging on a parachute ignores a second drop.
    if (m_Parachute)
        return;
    m_Parachute = CParachute::Create(GetScene());
    VX_ASSERT_MSG(m_Parachute, u"m_Parachute");
    // Without a parachute to float on the product is set down at once, so that it is not lost.
    if (!m_Parachute)
    {
        SetPosition(landingX, landingY);
        SetZ(GetSize().Y * 0.5f + landingY);
        AddToLevel();
        return;
    }
    // The parachute hangs half its height above the product: a height of 80 keeps it 40 higher at
    // both ends of the path. Equal distance and speed keep the two together.
    const float lift = m_Parachute->GetSize().Y * 0.5f;
    SetPosition(x, y);
    m_Parachute->SetPosition(x, y - lift);
    m_ZFromFeet = false;
    m_Parachute->m_ZFromFeet = false;
    // The depth is that of the landing point and stays fixed during the fall. A product 40 high
    // landing at y 300 gets 320, its parachute 319.
    SetZ(GetSize().Y * 0.5f + landingY);
    m_Parachute->m_Z = m_Z - 1.0f;
    constexpr auto shown = static_cast<uint16_t>(~(FlagHidden | FlagDisabled));
    m_Flags &= shown;
    m_Parachute->m_Flags &= shown;

    m_LandingPoint = {landingX, landingY};
    // Kept apart from the parallel action because its duration is needed for the life timer below.
    m_FallAction = new qe::actions::CMoveAction(*this, {x, y}, m_LandingPoint, ParachuteSpeed);
    const qe::actions::ActionPtr chute = new qe::actions::CMoveAction(
        *m_Parachute, {x, y - lift}, {landingX, landingY - lift}, ParachuteSpeed);
    m_DropAction =
        RunActionAfter(new qe::actions::CParallelAction(chute, m_FallAction), delay, &CProduct::OnDropEnded);

    // A life timer runs on from the landing: the wait and the descent are added to what was left of it.
    // A blink is never lengthened.
    if (m_Action && !m_Warning && !m_Taken && !m_Thrown)
    {
        // With 4000 ms of life left, a wait of 500 and a fall of 230 units, which takes 2000 ms at
        // 0.115, the new life is 6500.
        const int64_t life = ActionEnd() - Now() + delay + m_FallAction->GetDuration();
        if (life > 0)
        {
            // StartLife reads m_LifeTime, so the new length replaces the one from the settings,
            // and the old timer is cancelled before it can expire.
            m_LifeTime = static_cast<int32_t>(std::min<int64_t>(life, INT32_MAX));
            DropAction();
            StartLife();
        }
    }
    if (CLevelView* const view = CLevelView::Instance())
        view->Objects().AddFallingProduct(this);
}

void CProduct::OnDropEnded(CActionClient* client)
{
    static_cast<CProduct*>(client)->OnParachuteLanded();
}

void CProduct::OnParachuteLanded()
{
    PlaySound(CGameConstants::Instance().m_ProductLandingSound);
    DropParachute();
    // Taken out of the view as a falling product before AddToLevel enters it again as a lying one.
    // ProductAppeared is therefore raised on landing, not at the start of the drop.
    if (CLevelView* const view = CLevelView::Instance())
        view->RemoveProduct(this);
    m_DropAction = nullptr;
    m_FallAction = nullptr;
    AddToLevel();
}

void CProduct::RemoveFromScene()
{
    if (m_Removed)
        return;
    // Set before the calls below, so that a handler which removes the product again returns at
    // once.
    m_Removed = true;
    DropAction();
    if (IsFalling())
    {
        Cancel(m_DropAction);
        m_DropAction = nullptr;
        m_FallAction = nullptr;
    }
    DropParachute();
    m_Flags |= FlagHidden;
    if (CLevelView* const view = CLevelView::Instance())
    {
        if (m_IsFood)
            view->RemoveFood(this);
        // Raised before the base class takes the product out of the scene, so handlers still find
        // it there.
        Events().ProductRemoved.Raise(this);
        view->RemoveProduct(this);
    }
    CGameObject::RemoveFromScene();
}

void CProduct::SaveState(CProductState& state) const
{
    const vx::core::CVector2 centre = GetPosition();
    state.m_ProductId = m_Name;
    state.m_ProductCenterPos.m_X = centre.X;
    state.m_ProductCenterPos.m_Y = centre.Y;
    state.m_ProductZ = m_Z;
    state.m_ProductWarning = m_Warning;
    // Only the blink's elapsed time is saved. A product that is not blinking yet gets its timer
    // from Setup when it is restored.
    state.m_ProductWarningTime = m_Warning ? Now() - m_WarningStart : 0;
    state.m_ParachuteDrop = IsFalling();
    state.m_ProductFlyEndPos.m_X = IsFalling() ? m_LandingPoint.X : 0.0f;
    state.m_ProductFlyEndPos.m_Y = IsFalling() ? m_LandingPoint.Y : 0.0f;
}

int64_t CProduct::ActionEnd() const
{
    if (!m_Action)
        return -1;
    // Widened to 64 bits before adding, so a late start plus a long duration does not overflow.
    return int64_t(m_Action->GetStartTime()) + m_Action->GetDuration();
}

void CProduct::DropAction()
{
    if (!m_Action)
        return;
    Cancel(m_Action);
    m_Action = nullptr;
}

void CProduct::DropParachute()
{
    if (!m_Parachute)
        return;
    m_Parachute->RemoveFromScene();
    m_Parachute = nullptr;
}

int32_t CProduct::Now()
{
    const vx::core::CTimeGroup* const clock = IRunningLevel::RunningLevelClock();
    // Without a running level the time reads 0.
    return clock ? clock->GetTotal() : 0;
}

} // namespace game
