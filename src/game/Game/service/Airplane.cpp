/*
 * Runs the airplane's cycle of dropping in, waiting for an order, flying and delivering, and
 * handles its levels. LoadConfig must come first, since it builds the level list that SetLevel and
 * RestoreState measure against. StartFall leads to OnLanded, which makes the plane ready; Order
 * stamps the times and starts the flight, and its end leads to OnArrived, which drops the goods
 * and makes the plane ready again. RestoreState only stores a saved flight and marks it, and
 * OnLanded then passes it to Order. The state value guards clicks, upgrades and arrivals
 * throughout.
 */
#include "Game/service/Airplane.h"

#include "Common/UI/ProgressBar.h"
#include "Game/GameTypes.h"
#include "Game/LevelView.h"
#include "Game/LevelWindow.h"
#include "Game/SceneLookup.h"
#include "Game/TripPlan.h"
#include "Game/UpgradeButton.h"
#include "Game/objects/Product.h"
#include "Game/service/ServiceConfig.h"
#include "Game/states/PlaneState.h"
#include "Misc/GameConstants.h"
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
#include <string>

namespace game
{
namespace
{

constexpr uint16_t Unseen = qe::CSceneObject::FlagHidden | qe::CSceneObject::FlagDisabled;

// Hides and disables together, or undoes both. Null is accepted because callers pass pictures and
// displays that the scene may lack.
void Show(qe::CSceneObject* object, bool show)
{
    if (!object)
        return;
    if (show)
        object->m_Flags &= static_cast<uint16_t>(~Unseen);
    else
        object->m_Flags |= Unseen;
}

// One level from its element; a negative fly time would never end and reads as 0.
CAirplaneLevel ReadLevel(const vx::core::CSettingsGroup& element, uint16_t index)
{
    CAirplaneLevel level;
    level.m_Index = index;
    // Starting from the default lets an absent attribute keep it, here 20000 ms.
    int value = level.m_FlyTime;
    element.ReadInt(vx::IdString("fly_time"), value);
    if (value < 0)
    {
        VX_LOG("game", vx::misc::LogWarning, "Airplane level %u: \"fly_time\" %d is negative; 0 is taken",
               static_cast<unsigned>(index) + 1, value);
        value = 0;
    }
    level.m_FlyTime = value;
    value = level.m_Slots;
    if (element.ReadInt(vx::IdString("slots"), value))
        level.m_Slots = static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF));
    element.ReadInt(vx::IdString("cost"), level.m_Cost);
    value = 0;
    if (element.ReadInt(vx::IdString("boxes_id"), value))
        level.m_BoxesId = static_cast<uint16_t>(value);
    level.m_Image = element.GetAttributeId(vx::IdString("image"));
    return level;
}

} // namespace

CAirplane::CAirplane(qe::CScene& scene) : CGameObject(scene)
{
    m_LandingSound = CGameConstants::Instance().m_HelicopterFlyInSound;
    m_FallingSpeed = 2.5f;
}

// The scene pointers, the running flight and the resume mark are left out, so a copy never drives
// the other plane's button or pictures. It gets its own through LoadConfig.
CAirplane::CAirplane(const CAirplane& other)
    : CGameObject(other), m_State(other.m_State), m_Enabled(other.m_Enabled), m_DropSpread(other.m_DropSpread),
      m_Level(other.m_Level), m_Upgrades(other.m_Upgrades), m_Items(other.m_Items),
      m_CostLabel(other.m_CostLabel)
{
    m_LandingSound = CGameConstants::Instance().m_HelicopterFlyInSound;
    m_FallingSpeed = 2.5f;
}

CAirplane* CAirplane::Find(const qe::CScene& scene)
{
    return FindGroupAs<CAirplane>(scene, vx::IdString("airplane"));
}

std::unique_ptr<qe::CSceneObject> CAirplane::Clone() const
{
    return std::make_unique<CAirplane>(*this);
}

void CAirplane::LoadConfig()
{
    // Emptied first so that a second call does not append the levels twice.
    m_Upgrades.clear();
    const vx::core::CSettingsGroup* const tag = FindServiceConfig("plane");
    if (const qe::CAreaObject* const place = GetScene().GetAreaObject(vx::IdString("airplane_button")))
        m_ButtonPosition = place->GetPosition();
    const vx::core::CSettingsGroup* const upgrades = tag ? tag->FindChild(vx::IdString("upgrades"), false) : nullptr;
    VX_ASSERT_MSG(!tag || upgrades, u"upgrades");
    if (upgrades)
    {
        for (const auto& child : upgrades->Children())
        {
            VX_ASSERT_MSG(child, u"upgrade");
            // The index is the place in the list from 0, and the limit keeps it within 16 bits.
            if (child && m_Upgrades.size() < 0xFFFF)
                m_Upgrades.push_back(ReadLevel(*child, static_cast<uint16_t>(m_Upgrades.size())));
        }
    }
    VX_ASSERT_MSG(!m_Upgrades.empty(), u"m_Upgrades.size()");
    // Without levels the plane still flies: one level of the defaults.
    if (m_Upgrades.empty())
        m_Upgrades.emplace_back();
    // The button is created once; a later call only moves it.
    if (!m_UpgradeButton)
    {
        // Shown once the plane has landed.
        m_UpgradeButton = IUpgradeButton::Create(GetScene(), *this);
        ShowUpgradeButton(false);
    }
    if (m_UpgradeButton)
        m_UpgradeButton->GetSceneObject().SetPosition(m_ButtonPosition.X, m_ButtonPosition.Y);
    // Comes last because it needs the level list and the button, and it also picks the first
    // picture.
    SetLevel(1);
}

void CAirplane::SetLevel(unsigned level)
{
    // At least 1 even with an empty list, since std::clamp needs its lower bound not to exceed the
    // upper one.
    const unsigned last = static_cast<unsigned>(std::max<size_t>(m_Upgrades.size(), 1));
    VX_ASSERT_MSG(level > 0 && level <= m_Upgrades.size(), u"m_Level > 0 && m_Level <= m_Upgrades.size()");
    m_Level = std::clamp(level, 1u, last);
    if (m_UpgradeButton)
    {
        // Reaching the level the shop allows takes the button away. Here it is only hidden, never
        // shown; OnLanded and OnArrived show it.
        if (IsUpgradeUnlocked())
            m_UpgradeButton->UpdateCostLabel();
        else
            ShowUpgradeButton(false);
    }
    // The old picture is hidden before the pointer moves on, or two levels would show at once.
    // Level 2 looks for "airplane_02"; when it is absent the pointer becomes null.
    Show(m_CurrentImage, false);
    m_CurrentImage = GetImageObject(vx::IdString("airplane_0" + std::to_string(m_Level)));
    VX_ASSERT_MSG(m_CurrentImage, u"m_CurrentImage");
    Show(m_CurrentImage, true);
}

CAirplaneLevel CAirplane::GetUpgradeRecord() const
{
    if (m_Upgrades.empty())
        return {};
    // Levels count from 1 and the list from 0. The minimum keeps the index valid if the list is
    // shorter than the level.
    return m_Upgrades[std::min<size_t>(m_Level, m_Upgrades.size()) - 1];
}

const vx::IdString& CAirplane::GetImage() const
{
    // A reference is returned, so it must point into the list or to this static; one into the copy
    // from GetUpgradeRecord would dangle.
    static const vx::IdString s_None;
    return m_Upgrades.empty() ? s_None : m_Upgrades[std::min<size_t>(m_Level, m_Upgrades.size()) - 1].m_Image;
}

uint16_t CAirplane::GetBoxesId() const
{
    return GetUpgradeRecord().m_BoxesId;
}

int CAirplane::GetOrderCost() const
{
    // Summed in 64 bits and narrowed once at the end: 3 units at 50 and 2 at 120 give 390.
    int64_t cost = 0;
    for (const CSaleItem& item : m_Items)
        cost += int64_t{item.GetCount()} * item.m_BuyCost;
    return ClampToInt(cost);
}

int CAirplane::GetUpgradeCost() const
{
    // The level counted from 1 is also the list index of the next level: at level 2 of 4, index 2
    // is the third level's element.
    if (m_Level >= 1 && m_Level < m_Upgrades.size())
        return m_Upgrades[m_Level].m_Cost;
    return 0;
}

bool CAirplane::IsUpgradeUnlocked() const
{
    // With shop level 1, plane level 1 may be raised (1 < 2) and plane level 2 may not.
    return static_cast<int>(m_Level) < ShopServiceLevel("airplane") + 1;
}

void CAirplane::DoUpgrade()
{
    // The fly time comes from the current level, so a change during a flight would shift the time
    // gone that Update works out.
    if (m_State != StateReady)
        return;
    SetLevel(m_Level + 1);
    if (CLevelView* const view = CLevelView::Instance())
        view->AddGoalProgress(CUpgrade::UpgradesGoal, 1);
}

void CAirplane::Update()
{
    CGameObject::Update();
    if (!m_FlightAction)
        return;
    // Time gone is the clock plus the fly time minus the arrival. Ordered at 5000 with 20000 ms to
    // fly, the arrival is 25000, and at 11000 the bar shows 6000.
    m_ProgressValue = static_cast<int>(
        std::clamp<int64_t>(int64_t{CLevelView::ClockNow()} + GetFlyTime() - m_ArrivalTime, 0, m_ProgressMax));
    if (m_Progress)
    {
        m_Progress->m_Value = static_cast<uint32_t>(m_ProgressValue);
        m_Progress->m_Z = m_Z + 1.0f;
    }
    if (m_PlaneLabel)
        m_PlaneLabel->m_Z = m_Z + 1.0f;
}

bool CAirplane::OnClick(const vx::core::CVector2& /*point*/)
{
    if (m_State == StateReady)
    {
        if (CLevelView* const view = CLevelView::Instance())
            view->GetWindow().ShowPlaneDialog(*this);
    }
    return true;
}

void CAirplane::StartFall()
{
    // A plane that takes no part keeps its state, so it never becomes ready for clicks.
    if (!m_Enabled)
        return;
    CGameObject::StartFall();
    m_State = StateFalling;
    const vx::core::CVector2 place = GetPosition();
    // Starts its own height above the top edge: a plane 120 high begins at y = -120 and falls
    // straight down to its place.
    const vx::core::CVector2 above{place.X, -GetSize().Y};
    SetPosition(above.X, above.Y);
    RunAction(new qe::actions::CMoveAction(*this, above, place, m_FallingSpeed), &CAirplane::OnDropFinished);
    Show(this, true);
    // A restored flight drops in unseen: the picture shows again once the flight goes on.
    if (m_Resume && m_CurrentImage)
        m_CurrentImage->m_Flags = FlagHidden;
}

void CAirplane::OnDropFinished(CActionClient* client)
{
    static_cast<CAirplane*>(client)->OnLanded();
}

void CAirplane::OnLanded()
{
    // A resumed flight only takes its z from the feet, which the base landing would otherwise see
    // to along with its effects.
    if (m_Resume)
        m_Z = GetFeetZ();
    else
        CGameObject::OnLanded();
    // Set before the resume below, where Order changes it to flying.
    m_State = StateReady;
    if (m_UpgradeButton)
    {
        m_UpgradeButton->GetSceneObject().m_Z = m_Z + 1.0f;
        ShowUpgradeButton(IsUpgradeUnlocked());
    }
    if (m_Resume)
    {
        // Cleared before Order, because SaveState reads the mark as a flight still waiting to go
        // on. The items go by value, so the list is copied before Order replaces it.
        m_Resume = false;
        Order(m_Items, m_ProgressValue);
    }
}

bool CAirplane::OnMouseMove(const vx::core::CVector2& point)
{
    return HoverUnder(point);
}

void CAirplane::SetHovered(bool hovered)
{
    ApplyHoverTint(hovered, m_CurrentImage ? m_CurrentImage : FirstImage());
}

void CAirplane::Order(std::vector<CSaleItem> items, int elapsed)
{
    m_State = StateFlying;
    m_Items = std::move(items);
    ShowUpgradeButton(false);
    // Must come before the label is measured, since the first call gives it its box and font.
    FindFlightDisplays();
    elapsed = std::max(elapsed, 0);
    const int flyTime = GetFlyTime();
    m_OrderTime = CLevelView::ClockNow();
    // The time already gone brings the arrival nearer: at clock 3000, with 20000 ms to fly and
    // 8000 gone, it is 15000, and Update then starts from 8000 again.
    m_ArrivalTime = ClampToInt(int64_t{flyTime} + m_OrderTime - elapsed);
    m_ProgressMax = flyTime;
    m_ProgressValue = std::min(elapsed, flyTime);
    if (m_Progress)
    {
        m_Progress->m_MaxValue = static_cast<uint32_t>(m_ProgressMax);
        m_Progress->m_Value = static_cast<uint32_t>(m_ProgressValue);
    }
    // Taken before StartFlight moves the plane, so Order must be called with the plane at home;
    // OnArrived returns it here.
    m_HomePosition = GetPosition();
    m_CostLabel.m_Text = ToWString(GetOrderCost());
    m_CostLabel.Measure();
    ShowFlightDisplays(true);
    StartFlight(elapsed);
}

void CAirplane::StartFlight(int elapsed)
{
    const vx::core::CVector2 size = GetSize();
    // The turning point lies outside the scene, one plane width right of home and one plane height
    // below the bottom edge.
    const vx::core::CVector2 turn{m_HomePosition.X + size.X,
                                  static_cast<float>(GetScene().GetSize()[1]) + size.Y};
    const TripPlan plan = TripPlan::Make(GetFlyTime(), elapsed, m_HomePosition, turn);
    // Any earlier flight is dropped first, so that a single action moves the plane and reports the
    // end.
    CancelFlight();
    CLevelView* const view = CLevelView::Instance();
    m_FlightAction =
        RunAction(plan.MakeAction(*this, view ? view->GetLevelClock() : nullptr), &CAirplane::OnFlightFinished);
    // Placed at once where the plan begins for the time gone, so a resumed flight does not show at
    // home first.
    SetPosition(plan.StartPoint().X, plan.StartPoint().Y);
    // Also brings back the picture that StartFall hid for a restored flight.
    Show(m_CurrentImage, true);
}

void CAirplane::OnFlightFinished(CActionClient* client)
{
    CAirplane* const airplane = static_cast<CAirplane*>(client);
    // Cleared before OnArrived, whose CancelFlight would otherwise cancel the action that has just
    // finished.
    airplane->m_FlightAction = nullptr;
    airplane->OnArrived();
}

void CAirplane::CancelFlight()
{
    if (!m_FlightAction)
        return;
    Cancel(m_FlightAction);
    m_FlightAction = nullptr;
}

void CAirplane::OnArrived()
{
    VX_ASSERT_MSG(m_State == StateFlying, u"m_State == StateFlying");
    // The last order stays listed after its arrival: delivered again, it would be goods for nothing.
    if (m_State != StateFlying)
        return;
    // Matters when the arrival is called while the flight still runs; after a normal end there is
    // nothing to cancel.
    CancelFlight();
    if (g_AudioManager)
        g_AudioManager->PlaySound(CGameConstants::Instance().m_HelicopterFlyInSound, -2.0f, -2.0f, -2, -2, -2.0f);
    DropGoods();
    m_State = StateReady;
    if (m_CurrentImage)
        m_CurrentImage->m_Stopped = false;
    SetPosition(m_HomePosition.X, m_HomePosition.Y);
    // The figures are reset but the items stay, so the last order can still be read.
    m_ProgressValue = 0;
    m_ProgressMax = 0;
    ShowFlightDisplays(false);
    if (IsUpgradeUnlocked())
        ShowUpgradeButton(true);
}

void CAirplane::DropGoods()
{
    CLevelView* const view = CLevelView::Instance();
    if (!view)
        return;
    for (const CSaleItem& item : m_Items)
    {
        for (int unit = 0; unit < item.GetCount(); ++unit)
        {
            // Asked anew for each unit, so an item with 3 units makes three separate products,
            // each with its own point.
            const vx::core::CVector2 point = view->GetClearDropPoint();
            const vx::IdString name = CGameTypes::Instance().GetProductName(item.m_Type);
            VX_ASSERT_MSG(!name.IsEmpty(), u"Product String ID wasn't found.");
            CProduct* const product = name.IsEmpty() ? nullptr : CProduct::Create(GetScene(), name, point);
            // A product that cannot be made costs only its own unit; the rest still drop.
            if (!product)
                continue;
            // A random wait for each unit keeps the parachutes from falling as one block.
            const int delay = RandomRange(0, m_DropSpread);
            product->DropWithParachute(delay, point.X, -product->GetSize().Y, point.X, point.Y);
        }
    }
}

void CAirplane::ShowUpgradeButton(bool show)
{
    if (!m_UpgradeButton)
        return;
    Show(&m_UpgradeButton->GetSceneObject(), show);
    m_UpgradeButton->SetDisabled(!show);
}

void CAirplane::FindFlightDisplays()
{
    qe::CScene& scene = GetScene();
    if (!m_Progress)
    {
        m_Progress = AddProgressBar(scene, vx::IdString("progress_plane"));
        Show(m_Progress, false);
    }
    // Looked up until it is found, so a label absent at one order is tried again at the next.
    if (!m_PlaneLabel)
    {
        m_PlaneLabel = scene.GetGroupObject(vx::IdString("plane_label"));
        if (m_PlaneLabel)
        {
            const vx::core::CVector2 at = m_PlaneLabel->GetPosition();
            const vx::core::CVector2 size = m_PlaneLabel->GetSize();
            // Turns the label's centre into the left and top of the text box: centre (300, 40) and
            // size 100 x 20 give (250, 30).
            m_CostLabel.m_X = at.X - size.X * 0.5f;
            m_CostLabel.m_Y = at.Y - size.Y * 0.5f;
            m_CostLabel.m_Width = size.X;
            m_CostLabel.m_Height = size.Y;
            m_CostLabel.m_Justification = CTextLabel::JustifyCenterX | CTextLabel::JustifyCenterY;
            m_CostLabel.LoadNumberFont();
        }
    }
}

void CAirplane::ShowFlightDisplays(bool show)
{
    if (m_Progress)
    {
        // Emptied when hidden, so that no old time shows when the bar appears again.
        if (!show)
            m_Progress->m_Value = 0;
        Show(m_Progress, show);
    }
    Show(m_PlaneLabel, show);
}

void CAirplane::Draw(vx::graphics::CRenderer& renderer)
{
    CGroupObject::Draw(renderer);
    // The plane draws the cost itself, so the hidden flag of "plane_label" has to be checked here.
    if (m_PlaneLabel && !m_PlaneLabel->HasAnyFlag(FlagHidden))
        m_CostLabel.Draw(renderer, 0.0f, 0.0f);
}

void CAirplane::SaveState(CPlaneState& state) const
{
    // A restored flight that has not dropped in yet is still away.
    const bool flying = m_State == StateFlying || m_Resume;
    state.m_PlaneLevel = static_cast<int>(m_Level);
    state.m_PlaneState = flying ? StateFlying : m_State;
    state.m_IsPlaneFlying = flying;
    state.m_PlaneProgressMax = flying ? m_ProgressMax : 0;
    state.m_PlaneProgressValue = flying ? m_ProgressValue : 0;
    state.m_PlaneItems.Clear();
    // At home the item list may still hold the delivered order, which must not be saved as a
    // flight.
    if (!flying)
        return;
    for (const CSaleItem& item : m_Items)
        item.SaveState(state.m_PlaneItems.Add());
}

void CAirplane::RestoreState(const CPlaneState& state)
{
    const int levels = static_cast<int>(std::max<size_t>(m_Upgrades.size(), 1));
    SetLevel(static_cast<unsigned>(std::clamp(state.m_PlaneLevel.Get(), 1, levels)));
    // Any other saved state needs only the level; the plane then drops in as usual.
    if (state.m_PlaneState.Get() != StateFlying)
        return;
    // A saved flight's figures reach the bar and the drops: the length at least 1 ms, the time gone within
    // it, and no item of fewer than one unit or of more than the level's boxes hold.
    m_ProgressMax = std::max(state.m_PlaneProgressMax.Get(), 1);
    // Order later limits this to the fly time of the current level too: 22000 saved against 20000
    // ms starts the bar at 20000.
    m_ProgressValue = std::clamp(state.m_PlaneProgressValue.Get(), 0, m_ProgressMax);
    m_Items.clear();
    const int slots = GetUpgradeRecord().m_Slots;
    for (const auto& saved : state.m_PlaneItems.GetElements())
    {
        CSaleItem item;
        item.LoadState(*saved);
        if (item.GetCount() < 1)
        {
            VX_LOG("game", vx::misc::LogWarning, "A saved airplane item of type %d holds %d units; it is skipped",
                   item.m_Type, item.GetCount());
            continue;
        }
        // With 2 slots and 10 units to a box the most is 20, so 35 saved units become 20. The
        // lower limits of 1 keep a zero in the configuration from emptying the item.
        const int most = std::max(slots, 1) * std::max(item.m_BoxCapacity, 1);
        if (item.GetCount() > most)
        {
            VX_LOG("game", vx::misc::LogWarning,
                   "A saved airplane item of type %d holds %d units, more than the %d its boxes take; %d are kept",
                   item.m_Type, item.GetCount(), most, most);
            item.SetCount(most);
        }
        m_Items.push_back(item);
    }
    // Nothing flies yet. The mark makes StartFall hide the picture and OnLanded start the flight,
    // and until then SaveState still writes it as flying.
    m_Resume = true;
}

} // namespace game
