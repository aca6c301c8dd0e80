/*
 * Runs the truck's round: it drops in, waits at home, leaves with a shipment and pays on return.
 * StartFall applies the level and drops the picture, OnLanded fixes m_Home, Send starts a trip
 * through Depart, and OnArrived pays m_Cost and puts the truck back. RestoreState only fills in
 * figures and has to come before StartFall, whose landing then resumes a saved trip.
 * m_ProgressValue feeds the bar, and a change of level in play goes through SetLevel.
 */
#include "Game/service/Car.h"

#include "Common/UI/ProgressBar.h"
#include "Game/LevelView.h"
#include "Game/LevelWindow.h"
#include "Game/SceneLookup.h"
#include "Game/TripPlan.h"
#include "Game/UpgradeButton.h"
#include "Game/service/Depot.h"
#include "Game/service/ServiceConfig.h"
#include "Game/states/CarState.h"
#include "Misc/GameConstants.h"
#include "Misc/GameIds.h"
#include "Misc/GameMath.h"
#include "Misc/GameTexts.h"

#include "qe/Scene.h"
#include "qe/actions/MoveAction.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/ImageObject.h"
#include "vx/core/SettingsGroup.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/sound/BaseAudioManager.h"

#include <algorithm>

namespace game
{
namespace
{

constexpr int GoalShipments = 31;
constexpr float DropSpeed = 2.5f; // scene units per ms
constexpr uint16_t Unseen = qe::CSceneObject::FlagHidden | qe::CSceneObject::FlagDisabled;

const vx::IdString s_UpgradeTags[CCar::LevelCount] = {vx::IdString("upgrade_01"), vx::IdString("upgrade_02"),
                                                      vx::IdString("upgrade_03"), vx::IdString("upgrade_04")};

// Takes null, so callers need not check for a missing picture. Hidden and disabled go together, so
// that an unseen object takes no clicks.
void Show(qe::CSceneObject* object, bool show)
{
    if (!object)
        return;
    if (show)
        object->m_Flags &= static_cast<uint16_t>(~Unseen);
    else
        object->m_Flags |= Unseen;
}

} // namespace

CCar::CCar(qe::CScene& scene) : CGameObject(scene) {}

// The picture, bar, label group, button and running trip are not copied and start out null;
// StartFall and Depart set them up for the copy.
CCar::CCar(const CCar& other)
    : CGameObject(other), m_State(other.m_State), m_Cost(other.m_Cost), m_ProgressMax(other.m_ProgressMax),
      m_ProgressValue(other.m_ProgressValue), m_Upgrade(other.m_Upgrade), m_TripTime(other.m_TripTime),
      m_UpgradeCost(other.m_UpgradeCost), m_Label(other.m_Label)
{
}

CCar* CCar::Find(const qe::CScene& scene)
{
    return FindGroupAs<CCar>(scene, vx::IdString("car"));
}

std::unique_ptr<qe::CSceneObject> CCar::Clone() const
{
    return std::make_unique<CCar>(*this);
}

void CCar::Update()
{
    CGameObject::Update();
    // Time gone is now + trip - end: a 20000 ms trip ending at 25000 gives 7000 at 12000. The sum
    // is made in 64 bits so that it cannot overflow.
    if (m_Trip)
        m_ProgressValue = static_cast<int>(
            std::clamp<int64_t>(int64_t{CLevelView::ClockNow()} + m_TripTime - m_TripEnd, 0, m_ProgressMax));
    if (m_Bar)
    {
        m_Bar->m_Z = m_Z;
        m_Bar->m_Value = static_cast<uint32_t>(m_ProgressValue);
    }
    if (m_LabelGroup)
        m_LabelGroup->m_Z = m_Z;
}

bool CCar::OnClick(const vx::core::CVector2& /*point*/)
{
    if (m_State == StateRacing)
        return true;
    CLevelView* const view = CLevelView::Instance();
    CDepot* const depot = CDepot::Find(GetScene());
    if (view && depot)
        view->GetWindow().ShowShipmentDialog(*depot, *this);
    return true;
}

void CCar::StartFall()
{
    CGameObject::StartFall();
    FindTripDisplays();
    if (!m_UpgradeButton)
    {
        // Shown once the truck has landed.
        m_UpgradeButton = IUpgradeButton::Create(GetScene(), *this);
        ShowUpgradeButton(false);
    }
    const qe::CAreaObject* const place = GetScene().GetAreaObject(vx::IdString("car_button"));
    if (m_UpgradeButton && place)
    {
        const vx::core::CVector2 at = place->GetPosition();
        m_UpgradeButton->GetSceneObject().SetPosition(at.X, at.Y);
    }
    // SetUpgrade counts from 1 and m_Upgrade from 0, so this applies the present level again. It
    // must follow the button's creation, as it may drop the button, and come before m_Car is used,
    // as it finds the picture.
    SetUpgrade(m_Upgrade + 1);
    if (!m_Car)
    {
        OnLanded();
        return;
    }
    // The picture drops from above the scene to where it stands.
    const vx::core::CVector2 home = m_Car->GetPosition();
    const vx::core::CVector2 above{home.X, -m_Car->GetSize().Y * 0.5f};
    m_Car->SetPosition(above.X, above.Y);
    RunAction(new qe::actions::CMoveAction(*m_Car, above, home, DropSpeed), &CCar::OnDropFinished);
    // A truck restored away falls unseen: the drop still has to end in OnLanded, and Depart shows
    // the picture again.
    if (m_State == StateRacing)
        Show(m_Car, false);
}

void CCar::OnDropFinished(CActionClient* client)
{
    static_cast<CCar*>(client)->OnLanded();
}

void CCar::OnLanded()
{
    m_Home = GetPosition();
    if (m_UpgradeButton && IsUpgradeUnlocked())
    {
        ShowUpgradeButton(true);
        m_UpgradeButton->GetSceneObject().m_Z = static_cast<float>(GetScene().GetSize()[1]);
    }
    if (m_State != StateRacing)
    {
        CGameObject::OnLanded();
        m_State = StateHome;
        return;
    }
    // Back from a restore while away: it stands again without the landing's sound and dust, and the trip
    // goes on with the saved time gone, no new shipment.
    m_ZFromFeet = true;
    m_FallState = FallLanded;
    m_Z = GetFeetZ();
    Depart(m_Cost, m_ProgressValue);
}

bool CCar::OnMouseMove(const vx::core::CVector2& point)
{
    return HoverUnder(point);
}

void CCar::SetHovered(bool hovered)
{
    ApplyHoverTint(hovered, m_Car ? m_Car : FirstImage());
}

void CCar::Send(int income, int elapsed)
{
    // Counted here and not in Depart, so a resumed trip does not count twice.
    if (CLevelView* const view = CLevelView::Instance())
        view->AddGoalProgress(GoalShipments, 1);
    Depart(income, elapsed);
}

void CCar::Depart(int income, int elapsed)
{
    m_Cost = income;
    m_State = StateRacing;
    ShowUpgradeButton(false);
    FindTripDisplays();
    elapsed = std::max(elapsed, 0);
    // Moving the end forward by elapsed makes Update count on from there: at 5000, with a 20000 ms
    // trip and 7000 gone, the end is 18000, and 5000 + 20000 - 18000 is 7000 again.
    m_TripEnd = ClampToInt(int64_t{CLevelView::ClockNow()} + m_TripTime - elapsed);
    m_ProgressMax = m_TripTime;
    m_ProgressValue = std::min(m_TripTime, elapsed);
    if (m_Bar)
    {
        m_Bar->m_MaxValue = static_cast<uint32_t>(m_ProgressMax);
        m_Bar->m_Value = static_cast<uint32_t>(m_ProgressValue);
    }
    m_Label.m_Text = ToWString(income);
    m_Label.Measure();
    ShowTripDisplays(true);

    const vx::core::CVector2 size = GetSize();
    // One truck width left of home and one height below the scene: from x 300, with a truck of 100
    // by 60 and a scene 768 high, it is (200, 828).
    const vx::core::CVector2 away{m_Home.X - size.X, static_cast<float>(GetScene().GetSize()[1]) + size.Y};
    const TripPlan plan = TripPlan::Make(m_TripTime, elapsed, m_Home, away);
    // An older trip must go before m_Trip is replaced, or its end would call OnTripFinished and
    // pay out the new one early.
    CancelTrip();
    CLevelView* const view = CLevelView::Instance();
    m_Trip = RunAction(plan.MakeAction(*this, view ? view->GetLevelClock() : nullptr), &CCar::OnTripFinished);
    SetPosition(plan.StartPoint().X, plan.StartPoint().Y);
    Show(m_Car, true);
}

void CCar::OnTripFinished(CActionClient* client)
{
    CCar* const car = static_cast<CCar*>(client);
    // Cleared first, so that CancelTrip in OnArrived does not cancel an action that has just
    // finished.
    car->m_Trip = nullptr;
    car->OnArrived();
}

void CCar::OnArrived()
{
    VX_ASSERT_MSG(m_State == StateRacing, u"m_State == StateRacing");
    VX_ASSERT_MSG(m_Cost, u"m_Cost");
    if (g_AudioManager)
        g_AudioManager->PlaySound(CGameConstants::Instance().m_CarCameSound, -2.0f, -2.0f, -2, -2, -2.0f);
    CLevelView* const view = CLevelView::Instance();
    // The coins need the amount and the spot where the truck is now, so they fly before m_Cost is
    // cleared and the truck is moved home.
    if (view && m_Cost != 0)
        view->FlyCoins(m_Cost, GetPosition());
    CancelTrip();
    m_Cost = 0;
    m_State = StateHome;
    m_ProgressMax = 0;
    m_ProgressValue = 0;
    if (m_Car)
        m_Car->m_Stopped = false;
    Show(m_Car, true);
    // A truck restored away that is paid before its drop has landed is placed by its landing.
    if (m_FallState == FallLanded)
        SetPosition(m_Home.X, m_Home.Y);
    ShowTripDisplays(false);
    if (m_UpgradeButton && IsUpgradeUnlocked())
        ShowUpgradeButton(true);
}

void CCar::CancelTrip()
{
    if (!m_Trip)
        return;
    Cancel(m_Trip);
    m_Trip = nullptr;
}

std::string CCar::GetIconId() const
{
    // Until SetLevel has found a picture, the name comes from the level's entry in CarNames.
    return std::string("scenes_game_UI_") + (m_Car ? m_Car->GetId().CStr() : CarNames[m_Upgrade].CStr());
}

void CCar::SetUpgrade(int level)
{
    SetLevel(level, false);
}

void CCar::DoUpgrade()
{
    // One for the next level and one for counting from 1: m_Upgrade 0 asks for level 2. At the
    // top, 3 + 2 = 5 is out of range and SetLevel ignores it.
    SetLevel(m_Upgrade + 2, true);
}

void CCar::SetLevel(int level, bool bought)
{
    if (level < 1 || level > LevelCount)
        return;
    if (m_UpgradeButton)
        m_UpgradeButton->SetDisabled(true);
    m_Upgrade = level - 1;
    // The old picture is hidden before m_Car moves to the new one, or both would show.
    Show(m_Car, false);
    m_Car = GetImageObject(CarNames[m_Upgrade]);
    VX_ASSERT_MSG(m_Car, u"m_Car");
    Show(m_Car, true);
    // Has to run before UpdateCostLabel, as it sets the cost that GetUpgradeCost returns.
    ApplyUpgrade();
    if (m_UpgradeButton)
    {
        m_UpgradeButton->UpdateCostLabel();
        if (IsUpgradeUnlocked())
            m_UpgradeButton->SetDisabled(false);
        else
            DropUpgradeButton();
    }
    CLevelView* const view = CLevelView::Instance();
    if (bought && view)
        view->AddGoalProgress(CUpgrade::UpgradesGoal, 1);
}

void CCar::ApplyUpgrade()
{
    const vx::core::CSettingsGroup* const tag = FindServiceConfig("car");
    if (!tag)
        return;
    const vx::core::CSettingsGroup* const level = tag->FindChild(s_UpgradeTags[m_Upgrade], false);
    VX_ASSERT_MSG(level, u"upgrade_tag");
    if (!level)
        return;
    level->ReadInt(vx::IdString("horse_period"), m_TripTime);
    level->ReadInt(vx::IdString("cost"), m_UpgradeCost);
    // A negative length would reach m_ProgressMax and give the clamp in Update an upper bound
    // below 0.
    if (m_TripTime < 0)
    {
        VX_LOG("game", vx::misc::LogWarning, "Truck level %d: \"horse_period\" %d is negative; 0 is taken",
               m_Upgrade + 1, m_TripTime);
        m_TripTime = 0;
    }
}

bool CCar::IsUpgradeUnlocked() const
{
    // An index is compared with the shop's level: with shop level 2, indexes 0 and 1 can still go
    // up and index 2 cannot, so the truck ends at level 3.
    return m_Upgrade < ShopServiceLevel("car");
}

void CCar::ShowUpgradeButton(bool show)
{
    if (!m_UpgradeButton)
        return;
    Show(&m_UpgradeButton->GetSceneObject(), show);
    m_UpgradeButton->SetDisabled(!show);
}

void CCar::DropUpgradeButton()
{
    qe::CSceneObject& button = m_UpgradeButton->GetSceneObject();
    // The button must not be null on entry. The pointer is cleared at once, so later trips find no
    // button to show.
    m_UpgradeButton = nullptr;
    qe::CScene& scene = button.GetScene();
    // A button still waiting to be added comes back; handed over again, the scene deletes it at its next
    // update.
    if (std::unique_ptr<qe::CSceneObject> waiting = scene.RemoveObject(&button))
        scene.RemoveObject(waiting.release());
}

void CCar::FindTripDisplays()
{
    if (m_Bar && m_LabelGroup)
        return;
    qe::CScene& scene = GetScene();
    if (!m_Bar)
    {
        m_Bar = AddProgressBar(scene, vx::IdString("progress_car"));
        Show(m_Bar, false);
    }
    if (!m_LabelGroup)
    {
        m_LabelGroup = scene.GetGroupObject(vx::IdString("car_label"));
        if (const vx::core::CSettingsGroup* const settings = FindServiceConfig("car_label"))
            m_Label.Load(*settings);
        if (m_LabelGroup)
        {
            const qe::CAreaObject* const box = m_LabelGroup->GetAreaObject(vx::IdString("label_pos"));
            if (box)
            {
                const vx::core::CVector2 at = box->GetPosition();
                const vx::core::CVector2 size = box->GetSize();
                // The area's position is taken as its centre, while the label wants a corner:
                // centre (100, 50) and size 60 by 20 give (70, 40).
                m_Label.m_X = at.X - size.X * 0.5f;
                m_Label.m_Y = at.Y - size.Y * 0.5f;
                m_Label.m_Width = size.X;
                m_Label.m_Height = size.Y;
            }
            m_Label.m_Justification = CTextLabel::JustifyCenterX;
            m_Label.Measure();
        }
    }
}

void CCar::ShowTripDisplays(bool show)
{
    if (m_Bar)
    {
        if (!show)
            m_Bar->m_Value = 0;
        Show(m_Bar, show);
    }
    if (m_LabelGroup)
        Show(m_LabelGroup, show);
}

void CCar::Draw(vx::graphics::CRenderer& renderer)
{
    // The label is a member, not a child, so it is drawn by hand and follows the group's hidden
    // flag.
    CGroupObject::Draw(renderer);
    if (m_LabelGroup && !m_LabelGroup->HasAnyFlag(FlagHidden))
        m_Label.Draw(renderer, 0.0f, 0.0f);
}

void CCar::SaveState(CCarState& state) const
{
    const bool racing = m_State == StateRacing;
    state.m_CarUpgrade = m_Upgrade;
    state.m_CarState = m_State;
    state.m_CarRacing = racing;
    state.m_CarCost = racing ? m_Cost : 0;
    state.m_CarProgressMax = racing ? m_ProgressMax : 0;
    state.m_CarProgressValue = racing ? m_ProgressValue : 0;
}

void CCar::RestoreState(const CCarState& state)
{
    // Held in range because m_Upgrade indexes CarNames and s_UpgradeTags: a saved 9 becomes 3.
    m_Upgrade = std::clamp(state.m_CarUpgrade.Get(), 0, LevelCount - 1);
    m_State =
        std::clamp(state.m_CarState.Get(), static_cast<int>(StateWaiting), static_cast<int>(StateRacing));
    if (m_State != StateRacing)
        return;
    m_Cost = std::max(state.m_CarCost.Get(), 0);
    // Settled before the progress, which is clamped to it; a negative maximum would make that
    // clamp invalid.
    m_ProgressMax = std::max(state.m_CarProgressMax.Get(), 0);
    m_ProgressValue = std::clamp(state.m_CarProgressValue.Get(), 0, m_ProgressMax);
}

} // namespace game
