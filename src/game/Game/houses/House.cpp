/*
 * Runs a production house through its states: a plate is bought, the house drops in, takes orders,
 * draws raw materials from the depot, produces, and throws the goods into the scene. ChangeLevel
 * is the hub for purchase, upgrade and destruction, and the upgrade button is rebuilt to match.
 * Timed steps are actions whose static callbacks lead back to the house and start the next step,
 * while Update advances production and cooling. A house may have a competitor; when the one
 * backstage lands, it sends the other backstage. RestoreState only notes saved work, which
 * OnLanded takes up.
 */
#include "Game/houses/House.h"

#include "Game/GameTypes.h"
#include "Game/LevelView.h"
#include "Game/SceneLookup.h"
#include "Game/TypeSettings.h"
#include "Game/UpgradeButton.h"
#include "Game/objects/Product.h"
#include "Game/service/Depot.h"
#include "Game/states/HouseState.h"

#include "Common/UI/ProgressBar.h"
#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "Misc/GameConstants.h"
#include "Misc/GameMath.h"
#include "Shop/Shop.h"
#include "actions/SinusMoveAction.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "qe/actions/DelayAction.h"
#include "qe/actions/MoveAction.h"
#include "qe/actions/ParallelAction.h"
#include "qe/actions/PlayClipAction.h"
#include "qe/actions/ScaleAction.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/ImageObject.h"
#include "vx/sound/BaseAudioManager.h"
#include "vx/core/SettingsGroup.h"
#include "vx/core/TimeGroup.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game
{

namespace
{
using qe::CSceneObject;

void PlayHouseSound(const vx::IdString& sound)
{
    VX_ASSERT(g_AudioManager);
    if (g_AudioManager)
        g_AudioManager->PlaySound(sound, -2.0f, -2.0f, -2, -2, -2.0f);
}

void SetFlag(CSceneObject& object, uint16_t flag, bool on)
{
    if (on)
        object.m_Flags = uint16_t(object.m_Flags | flag);
    else
        object.m_Flags = uint16_t(object.m_Flags & ~flag);
}

// The level image's animation stands at its first frame.
void PauseAtFirstFrame(qe::CImageObject& image)
{
    image.m_Stopped = true;
    image.m_AnimationTime = 0;
    image.m_Speed = 1.0f;
}

uint32_t ReadUnsigned(const vx::core::CSettingsGroup& element, const char* key, uint32_t fallback)
{
    const vx::IdString id(key);
    return element.FindAttribute(id) ? element.GetUnsigned(id) : fallback;
}

const vx::core::CSettingsGroup* HouseElement(const vx::IdString& name)
{
    const vx::core::CSettingsGroup* const houses = CHouse::Settings().Group();
    VX_ASSERT_MSG(houses, u"houses");
    const vx::core::CSettingsGroup* const tag = houses ? houses->FindChild(name, false) : nullptr;
    VX_ASSERT_MSG(tag || !houses, u"tag");
    return tag;
}
} // namespace

// Entry 0 is a default upgrade for level 0, so the list is indexed directly by level and is not
// empty even without an "upgrades" element. Three children give four entries, with level 3 as the
// last. A null child is skipped without a gap in the numbers.
std::vector<CHouse::SUpgrade> CHouse::ReadUpgrades(const vx::core::CSettingsGroup& element)
{
    std::vector<SUpgrade> upgrades{SUpgrade()};
    const vx::core::CSettingsGroup* const list = element.FindChild(vx::IdString("upgrades"), false);
    VX_ASSERT_MSG(list, u"upgrades");
    if (!list)
        return upgrades;
    for (const vx::core::CSettingsGroup::Ptr& child : list->Children())
    {
        VX_ASSERT_MSG(child, u"upgrade");
        if (!child)
            continue;
        SUpgrade upgrade;
        upgrade.m_Number = uint16_t(upgrades.size());
        upgrade.m_Cost = ReadUnsigned(*child, "cost", 0);
        upgrade.m_ProductionTime = ReadUnsigned(*child, "production_time", 0);
        upgrade.m_ProductionAmount = ReadUnsigned(*child, "production_amount", 0);
        if (const vx::core::CSettingsGroup* overload = child->FindChild(vx::IdString("overload"), false))
        {
            upgrade.m_AllowedClicks = ReadUnsigned(*overload, "allowed_clicks", 0);
            upgrade.m_OverheatClicks = ReadUnsigned(*overload, "overheat_clicks", NeverOverheats);
            upgrade.m_RecoverSpeed = ReadUnsigned(*overload, "recover_speed", 0);
            overload->ReadFloat(vx::IdString("part_per_click"), upgrade.m_PartPerClick);
            overload->ReadFloat(vx::IdString("red_threshold"), upgrade.m_RedThreshold);
        }
        if (const vx::core::CSettingsGroup* offset =
                child->FindChild(vx::IdString("progress_bar_offset"), false))
        {
            offset->ReadInt(vx::IdString("left"), upgrade.m_BarOffsetLeft);
            offset->ReadInt(vx::IdString("right"), upgrade.m_BarOffsetRight);
        }
        upgrades.push_back(upgrade);
    }
    return upgrades;
}

CHouse::CHouse(qe::CScene& scene) : CGameObject(scene) {}

// What is copied comes from the settings. Place, level, state, button, bar, level picture and
// running actions are left to their defaults, because they belong to the house they were made for;
// LoadConfig finds the clone's picture among its own children.
CHouse::CHouse(const CHouse& other)
    : CGameObject(other), CUpgrade(other), m_Type(other.m_Type), m_Upgrades(other.m_Upgrades),
      m_RawMaterials(other.m_RawMaterials), m_ProductId(other.m_ProductId),
      m_ProductionType(other.m_ProductionType), m_ProductPicture(other.m_ProductPicture)
{
}

CHouse* CHouse::Create(qe::CScene& scene, const vx::IdString& name, int place, int level)
{
    CHouse* const house = AddClone<CHouse>(scene, name);
    if (!house)
        return nullptr;
    // The prototype is hidden; the clone's pictures, button and bar say what shows and takes clicks.
    SetFlag(*house, CSceneObject::FlagHidden | CSceneObject::FlagDisabled, false);
    house->m_ProgressBar = AddProgressBar(scene, vx::IdString("progress_house"));
    house->Setup(name, place, level);
    return house;
}

std::unique_ptr<qe::CSceneObject> CHouse::Clone() const
{
    return std::make_unique<CHouse>(*this);
}

// The steps depend on each other: LoadConfig needs the place to find the zones, and ChangeLevel
// needs the upgrades and points that LoadConfig reads. Picture and button are hidden at the end
// because the drop in StartFall shows them; the bar waits for production.
void CHouse::Setup(const vx::IdString& name, int place, int level)
{
    VX_ASSERT_MSG(place > 0 && place <= 6, u"m_Puddle > 0 && m_Puddle <= 6");
    m_Place = std::clamp(place, 1, 6);
    if (const vx::core::CSettingsGroup* element = HouseElement(name))
        LoadConfig(*element);
    ChangeLevel(level);
    if (m_LevelImage)
        SetFlag(*m_LevelImage, CSceneObject::FlagHidden, true);
    ShowButton(false, false);
    ShowBar(false);
}

void CHouse::LoadConfig(const vx::core::CSettingsGroup& element)
{
    m_ProductId = element.GetAttributeId(vx::IdString("product_id"));
    m_ProductionType = element.GetAttributeId(vx::IdString("production_type"));
    int32_t type = m_Type;
    if (element.ReadInt(vx::IdString("type"), type))
        m_Type = type;
    float speed = 0.0f;
    // Written as a negated comparison, the test also turns down NaN; infinity needs the separate
    // check.
    if (!element.ReadFloat(vx::IdString("falling_speed"), speed) || !(speed > 0.0f) || !std::isfinite(speed))
    {
        VX_LOG("game", vx::misc::LogError,
               "The house '%s' has no positive \"falling_speed\"; it falls at 1.5 units per ms",
               std::string(element.Name().Text()).c_str());
        speed = 1.5f;
    }
    m_FallingSpeed = speed;

    // The copy constructor brings the prototype's materials along, so without clearing, a filled
    // prototype would double the list and an order would draw each material twice.
    m_RawMaterials.clear();
    const vx::core::CSettingsGroup* const materials = element.FindChild(vx::IdString("raw_materials"), false);
    VX_ASSERT_MSG(materials, u"materials");
    if (materials)
    {
        for (const vx::core::CSettingsGroup::Ptr& material : materials->Children())
        {
            const vx::IdString id = material ? material->GetAttributeId(vx::IdString("id")) : vx::IdString();
            VX_ASSERT_MSG(!id.IsEmpty(), u"material");
            if (!id.IsEmpty())
                m_RawMaterials.push_back(id);
        }
    }
    m_Upgrades = ReadUpgrades(element);

    const CGameTypes& types = CGameTypes::Instance();
    if (m_ProductionType == vx::IdString("product"))
        m_ProductPicture = types.GetProductItem(types.GetProductId(m_ProductId)).m_TextureId;
    else if (m_ProductionType == vx::IdString("production_pet"))
    {
        VX_LOG("game", vx::misc::LogError,
               "The house '%s' makes animals, which are released as products of '%s'",
               std::string(element.Name().Text()).c_str(), m_ProductId.CStr());
        m_ProductPicture = types.GetPetItem(types.GetPetId(m_ProductId)).m_TextureId;
    }
    else if (m_ProductionType == vx::IdString("combine"))
    {
        VX_LOG("game", vx::misc::LogError, "The combine '%s' is released as products of '%s'",
               std::string(element.Name().Text()).c_str(), m_ProductId.CStr());
        m_ProductPicture = vx::IdString("scenes_game_products_unknown_normal");
    }
    else
        VX_ASSERT_MSG(false, u"0 && \"Unknown house product type!\"");
    ReadZones();
    m_LevelImage = dynamic_cast<qe::CImageObject*>(FindChild(vx::IdString("level_01")));
}

void CHouse::ReadZones()
{
    qe::CGroupObject* const zones = GetScene().GetGroupObject(vx::IdString("houses_zones"));
    if (!zones)
        return;
    // One digit is enough because Setup clamps the place to 1 to 6; place 3 leads to
    // "house_zone_03", "upgrade_button_03" and "backstage_03".
    const char digit = char('0' + m_Place);
    // A missing area is reported; the house keeps the prototype's place for it.
    const vx::core::CVector2 own = GetPosition();
    const auto point = [&](const char* prefix)
    {
        const vx::IdString id = vx::IdString(prefix).Append(std::string_view(&digit, 1));
        const auto* const area = dynamic_cast<const qe::CAreaObject*>(zones->FindChild(id));
        if (!area)
            VX_LOG("game", vx::misc::LogError, "The houses' zones have no area '%s'", id.CStr());
        return area ? area->GetPosition() : own;
    };
    m_ZonePoint = point("house_zone_0");
    m_UpgradePoint = point("upgrade_button_0");
    m_BackstagePoint = point("backstage_0");
}

const vx::core::CVector2& CHouse::GetButtonPoint() const
{
    if (m_Backstage)
        return m_BackstagePoint;
    return m_Level > 0 ? m_UpgradePoint : m_ZonePoint;
}

int32_t CHouse::Now() const
{
    const vx::core::CTimeGroup* const clock = GetClock();
    return clock ? clock->GetTotal() : 0;
}

// Switches picture and button but leaves m_State, heat and progress alone, which lets RestoreState
// call it directly. At level 0, or when the level has no picture, m_LevelImage keeps pointing at
// the previous one, so code that means the standing house tests m_Level as well.
void CHouse::SetLevel(int level)
{
    const bool inRange = level >= 0 && level <= GetLastLevel();
    VX_ASSERT_MSG(inRange, u"m_Level >= 0 && m_Level <= m_Upgrades.size()- 1");
    m_Level = std::clamp(level, 0, GetLastLevel());
    if (m_LevelImage)
        SetFlag(*m_LevelImage, CSceneObject::FlagHidden, true);
    if (m_Level > 0)
    {
        char name[16];
        std::snprintf(name, sizeof name, "level_%02d", m_Level);
        const vx::IdString id(name);
        if (auto* image = dynamic_cast<qe::CImageObject*>(FindChild(id)))
            m_LevelImage = image;
        else
            VX_LOG("game", vx::misc::LogError, "The house '%s' has no picture '%s'", GetId().CStr(), id.CStr());
        if (m_LevelImage)
        {
            if (IsRightSide())
                m_LevelImage->m_ImageFlags |= qe::CImageObject::FlipHorizontally;
            m_LevelImage->m_Speed = 1.0f;
        }
    }
    RefreshUpgradeButton();
}

void CHouse::ChangeLevel(int level)
{
    SetLevel(level);
    // Taking the whole heat away through AddHeat, and after SetLevel, also recomputes tint and
    // animation speed from the new level's figures. The result is 0, below any active limit, so
    // this call cannot trigger Destroy.
    AddHeat(-m_Heat);
    if (m_Level == 0)
    {
        m_State = StateEmpty;
        m_Progress = 0;
        if (m_ProgressBar)
            m_ProgressBar->m_Value = 0;
    }
    else
    {
        CGameObject::SetPosition(m_ZonePoint.X, m_ZonePoint.Y);
        if (m_LevelImage)
        {
            m_LevelImage->m_AnimationTime = 0;
            SetFlag(*m_LevelImage, CSceneObject::NotClickable, false);
        }
        // From StateEmpty this is a purchase and the house drops in. New, falling and producing
        // houses keep their state; the others become ready. Production under way keeps m_Progress
        // and is measured against the new level's time: with 3000 done and a new time of 4000,
        // 1000 remain.
        if (m_State == StateEmpty)
            StartFall();
        else if (m_State != StateNew && m_State != StateFalling && m_State != StateProducing)
            SetIdle();
        else if (m_State == StateProducing && m_LevelImage)
        {
            m_LevelImage->m_Stopped = false;
            m_LevelImage->m_Speed = 1.0f;
        }
        if (m_ProgressBar)
            m_ProgressBar->m_MaxValue = CurrentUpgrade().m_ProductionTime;
        PlaceBar();
    }
    // Raised for every change, including a downgrade or a return to level 0, so a listener has to
    // look at the level itself.
    CGameEvents::Instance().GetLevelEvents().HouseUpgraded.Raise(this);
}

void CHouse::RemoveUpgradeButton()
{
    if (!m_Button)
        return;
    // The drop is cancelled before the button leaves the scene, because the action would go on
    // moving that very object. Clearing m_Button keeps the house from using it after the scene has
    // let it go.
    if (m_ButtonAction)
    {
        Cancel(m_ButtonAction);
        m_ButtonAction = nullptr;
    }
    CSceneObject& object = m_Button->GetSceneObject();
    GetScene().RemoveObject(&object);
    m_Button = nullptr;
}

void CHouse::RefreshUpgradeButton()
{
    RemoveUpgradeButton();
    if (m_Level > 0 && !IsUpgradeUnlocked())
        return;
    m_Button = IUpgradeButton::Create(GetScene(), *this);
    if (!m_Button)
        return;
    CSceneObject& object = m_Button->GetSceneObject();
    const vx::core::CVector2& point = GetButtonPoint();
    object.SetPosition(point.X, point.Y);
    // A plate appears with its drop; an upgrade plate at once on a house past its drop.
    const bool shown = m_Level > 0 && m_State != StateNew && m_State != StateEmpty;
    SetFlag(object, CSceneObject::FlagHidden, !shown);
    m_Button->SetDisabled(!shown);
    if (qe::CImageObject* icon = m_Button->GetUpgradeIcon())
        icon->SetImageId(m_ProductPicture);
    OrderButtonZ();
}

void CHouse::OrderButtonZ()
{
    if (!m_Button)
        return;
    CSceneObject& object = m_Button->GetSceneObject();
    const auto bottom = [](const CSceneObject& o) { return o.GetPosition().Y + 0.5f * o.GetSize().Y; };
    // Depth follows the lower edge, half the height below the centre. An upgrade plate goes by its
    // house: with the house at Y 300 and 80 high, the edge is 340 and the plate gets 341. Buy and
    // backstage plates go by their own edge.
    object.m_Z = (m_Level > 0 && !m_Backstage ? bottom(*this) : bottom(object)) + 1.0f;
}

void CHouse::ShowButton(bool visible, bool enabled)
{
    if (!m_Button)
        return;
    SetFlag(m_Button->GetSceneObject(), CSceneObject::FlagHidden, !visible);
    m_Button->SetDisabled(!enabled);
}

void CHouse::ShowBar(bool visible)
{
    if (m_ProgressBar)
        SetFlag(*m_ProgressBar, CSceneObject::FlagHidden, !visible);
}

void CHouse::PlaceBar()
{
    if (!m_ProgressBar)
        return;
    const vx::core::CVector2 point = GetProgressBarPoint();
    m_ProgressBar->SetPosition(point.X, point.Y);
    m_ProgressBar->m_Z = m_Z + 1.0f;
}

void CHouse::CheckCompetitor() const
{
    VX_ASSERT(m_Competitor);
}

// Starts the plate a full height above the scene's top: a plate 60 high begins centred at Y -60,
// its lower side at -30. With completion, landing calls OnBoardLanded, which ends the fall;
// without it, the house's own landing does that, and the action stays in m_ButtonAction until the
// button is removed.
void CHouse::DropButton(bool completion)
{
    if (!m_Button)
        return;
    CSceneObject& object = m_Button->GetSceneObject();
    SetFlag(object, CSceneObject::FlagHidden, false);
    m_Button->SetDisabled(true);
    const vx::core::CVector2& point = GetButtonPoint();
    const vx::core::CVector2 above{point.X, -object.GetSize().Y};
    object.SetPosition(above.X, above.Y);
    m_ButtonAction = RunAction(new qe::actions::CMoveAction(object, above, point, m_FallingSpeed),
                               completion ? &CHouse::OnBoardLandedCallback : nullptr);
}

void CHouse::StartFall()
{
    CGameObject::StartFall();
    m_State = StateFalling;
    if (m_Level == 0)
    {
        DropButton(true);
        return;
    }
    DropButton(false);
    if (m_Competitor && m_Competitor->m_Button)
    {
        m_Competitor->m_Button->SetDisabled(true);
        if (m_Backstage)
            SetFlag(m_Competitor->m_Button->GetSceneObject(), CSceneObject::FlagHidden, true);
    }
    // A competitor about to be replaced is blocked: OnClick, Order and TryUpgrade turn it down,
    // and its production stands still because Update advances it only in StateProducing.
    if (m_Backstage && m_Competitor)
        m_Competitor->m_State = StateBlocked;
    if (m_LevelImage)
    {
        SetFlag(*m_LevelImage, CSceneObject::FlagHidden, false);
        PauseAtFirstFrame(*m_LevelImage);
    }
    // The target is the zone point even for a house bought backstage, since it takes the front
    // place when it lands.
    const vx::core::CVector2 above{m_ZonePoint.X, -GetSize().Y};
    CGameObject::SetPosition(above.X, above.Y);
    RunAction(new qe::actions::CMoveAction(*this, above, m_ZonePoint, m_FallingSpeed), &CHouse::OnFallDone);
}

void CHouse::OnFallDone(CActionClient* client)
{
    static_cast<CHouse*>(client)->OnLanded();
}

void CHouse::OnBoardLandedCallback(CActionClient* client)
{
    static_cast<CHouse*>(client)->OnBoardLanded();
}

void CHouse::OnBoardLanded()
{
    m_ButtonAction = nullptr;
    m_State = StateEmpty;
    m_ZFromFeet = true;
    m_FallState = FallLanded;
    PlayHouseSound(CGameConstants::Instance().m_HouseBoardLandingSound);
    if (m_Competitor && m_Competitor->m_Button)
        m_Competitor->m_Button->SetDisabled(false);
    if (m_Button)
        m_Button->SetDisabled(false);
    OrderButtonZ();
    if (CLevelView* view = CLevelView::Instance())
        view->AttachHouseTips();
}

// SetIdle comes before saved work is taken up, because StartProduction and Release set their own
// state over it. A house saved while ordering goes straight to production, its raw materials
// having left the depot already.
void CHouse::OnLanded()
{
    CGameObject::OnLanded();
    SetIdle();
    if (m_Backstage)
    {
        PlayHouseSound(CGameConstants::Instance().m_HouseDowngradeSound);
        // Cleared before the new button is made, because the button's name, point and depth depend
        // on it. The former front house is hidden, reset to level 0 and drops its own plate at the
        // backstage point; then this house gets its upgrade plate.
        m_Backstage = false;
        CheckCompetitor();
        if (m_Competitor)
        {
            if (m_Competitor->m_LevelImage)
                SetFlag(*m_Competitor->m_LevelImage, CSceneObject::FlagHidden, true);
            m_Competitor->ShowButton(false, false);
            m_Competitor->ShowBar(false);
            m_Competitor->MoveToBackstage();
            m_Competitor->StartFall();
        }
        RefreshUpgradeButton();
    }
    else if (m_Button)
    {
        if (m_Competitor && m_Competitor->m_Button)
            m_Competitor->m_Button->SetDisabled(false);
        ShowButton(true, true);
        OrderButtonZ();
    }
    // Work restored from a save goes on.
    if (m_LastOrder > 0)
        StartProduction();
    else if (m_LastRelease > 0)
        Release(m_LastRelease);
    m_LastHeatTick = Now();
    PlaceBar();
    if (CLevelView* view = CLevelView::Instance())
        view->AttachHouseTips();
    CGameEvents::Instance().GetLevelEvents().HouseLanded.Raise(this);
}

// Clears the displaced house of work before its level goes to 0. Goods still flying out go through
// ActivateReleased, the running action is cancelled, and both counts are zeroed, as OnLanded would
// otherwise take up old work after the next purchase.
void CHouse::MoveToBackstage()
{
    CheckCompetitor();
    m_Backstage = true;
    m_State = StateReleasing;
    ActivateReleased();
    DropCurrentAction();
    m_LastOrder = 0;
    m_LastRelease = 0;
    SetIdle();
    ChangeLevel(0);
}

bool CHouse::HitTest(const vx::core::CVector2& point)
{
    if (m_Level > 0 && m_LevelImage)
        return m_LevelImage->HitTest(point);
    if (m_Button)
        return m_Button->GetSceneObject().HitTest(point);
    return CGroupObject::HitTest(point);
}

// HitTest, GetPosition and GetSize share one order: the level picture, then the button, then the
// group. At level 0 a house with a plate therefore stands where the plate is, and moves with it
// while it drops.
vx::core::CVector2 CHouse::GetPosition() const
{
    if (m_Level > 0 && m_LevelImage)
        return m_LevelImage->GetPosition();
    if (m_Button)
        return m_Button->GetSceneObject().GetPosition();
    return CGroupObject::GetPosition();
}

vx::core::CVector2 CHouse::GetSize() const
{
    if (m_Level > 0 && m_LevelImage)
        return m_LevelImage->GetSize();
    if (m_Button)
        return m_Button->GetSceneObject().GetSize();
    return CGroupObject::GetSize();
}

// At level 0 a click does no more than enable the plate again, if the shop allows the house and
// the plate is not still dropping. Above it the click is an order, and true comes back even when
// materials are missing.
bool CHouse::OnClick(const vx::core::CVector2& /*point*/)
{
    if (m_Level == 0)
    {
        if (m_Button && IsUpgradeUnlocked() && (!m_ButtonAction || m_ButtonAction->IsFinished()))
            m_Button->SetDisabled(false);
        return false;
    }
    if (m_State == StateBlocked)
        return false;
    PlayHouseSound(CGameConstants::Instance().m_HouseClickSound);
    return Order();
}

bool CHouse::OnMouseMove(const vx::core::CVector2& point)
{
    return HoverUnder(point);
}

void CHouse::SetHovered(bool hovered)
{
    if (m_Level > 0)
        ApplyHoverTint(hovered, m_LevelImage);
}

// These checks must come before the base call, which takes the coins and then calls DoUpgrade; at
// the last level the coins would go without a level in return.
void CHouse::TryUpgrade()
{
    const auto busy = [](const CHouse& house)
    { return house.m_State == StateFalling || house.m_State == StateBlocked; };
    if (busy(*this) || (m_Competitor && busy(*m_Competitor)) || m_Level >= GetLastLevel())
        return;
    CUpgrade::TryUpgrade();
}

void CHouse::DoUpgrade()
{
    const bool below = m_Level < GetLastLevel();
    VX_ASSERT_MSG(below, u"m_Level < m_Upgrades.size() - 1");
    if (!below)
        return;
    if (CLevelView* view = CLevelView::Instance())
        view->AddGoalProgress(UpgradesGoal, 1);
    ChangeLevel(m_Level + 1);
}

int CHouse::GetUpgradeCost() const
{
    const bool below = m_Level < GetLastLevel();
    VX_ASSERT_MSG(below, u"m_Level < m_Upgrades.size() - 1");
    // The price belongs to the level being bought, so at level 0 it is that of entry 1. The cap
    // keeps a large unsigned cost from turning negative, which would make the purchase pay coins
    // out.
    return below ? int(std::min<uint32_t>(m_Upgrades[size_t(m_Level) + 1].m_Cost, INT32_MAX)) : 0;
}

bool CHouse::IsUpgradeUnlocked() const
{
    CProfile* const profile = CProfileManager::Instance().GetCurrentProfile();
    const CShopItemHouse* const item = profile ? profile->GetShop().GetHouseItem(m_Type) : nullptr;
    // With a shop level of 3, a house at level 2 may still rise and one at level 3 may not.
    return item && m_Level < item->m_UpgradeLevel;
}

vx::IdString CHouse::GetUpgradeButtonName() const
{
    const bool right = IsRightSide();
    if (m_Backstage)
        return vx::IdString(right ? "upgrade_backstage_plate_right" : "upgrade_backstage_plate_left");
    if (m_Level == 0)
        return vx::IdString(right ? "buy_plate_right" : "buy_plate_left");
    return vx::IdString(right ? "upgrade_plate_right" : "upgrade_plate_left");
}

// An order is the production amount cut down to the scarcest material: with an amount of 4 and
// stocks of 3 and 2, two units of each are taken and two products made. The loop runs on after an
// empty stock, so each missing material gets its hint.
bool CHouse::Order()
{
    if (m_State != StateReady)
        return false;
    m_LastOrder = int(std::min<uint32_t>(CurrentUpgrade().m_ProductionAmount, INT32_MAX));
    qe::CScene& scene = GetScene();
    CDepot* const depot = CDepot::Find(scene);
    const CGameTypes& types = CGameTypes::Instance();
    const size_t n = m_RawMaterials.size();
    for (size_t m = 0; m < n; ++m)
    {
        const int32_t type = types.GetProductId(m_RawMaterials[m]);
        int32_t stored = 0;
        if (depot)
        {
            for (const CDepotItem& item : depot->GetItems())
            {
                if (item.m_Type == type)
                    stored = item.GetCount();
            }
        }
        if (stored <= 0)
            ShowMissing(m_RawMaterials[m], m, n);
        m_LastOrder = std::min(m_LastOrder, std::max(stored, 0));
    }
    if (m_LastOrder == 0 || !depot)
    {
        m_LastOrder = 0;
        return true;
    }

    m_Progress = 0;
    if (m_ProgressBar)
        m_ProgressBar->m_Value = 0;
    m_State = StateOrdered;
    const int offset = CGameConstants::Instance().m_DepotFlyingProductOffset;
    const vx::core::CVector2 from = depot->GetPosition();
    const vx::core::CVector2 to = GetReceivePoint();
    for (size_t m = 0; m < n; ++m)
    {
        // The integer half spreads the starting points around the depot: three materials begin at
        // -1, 0 and 1 times the offset, two at -1 and 0.
        const vx::core::CVector2 start{from.X + float((int(m) - int(n / 2)) * offset), from.Y};
        CDepotItem unit = types.GetProductItem(types.GetProductId(m_RawMaterials[m]));
        unit.SetCount(1);
        for (int k = 0; k < m_LastOrder; ++k)
        {
            CProduct* const product = CProduct::Create(scene, m_RawMaterials[m], start);
            depot->RemoveItem(unit);
            if (!product)
                continue;
            SetFlag(*product, CSceneObject::FlagHidden | CSceneObject::FlagDisabled, true);
            // Flights are staggered by material and unit: the first unit of the first material
            // waits 180, its second unit 240, and the first unit of the second material 300.
            const uint32_t delay = uint32_t(120 * (m + 1) + 60 * size_t(k + 1));
            const qe::actions::ActionPtr flight =
                RunActionAfter(new CSinusMoveAction(*product, to), delay, &CHouse::OnPassingOver);
            m_FlyingRaw.push_back({product, flight});
        }
    }
    // Two materials and an order of 3 give 1 * 3 + 240 + 380 = 623. Production starts when this
    // wait ends, whether or not the last flight has arrived.
    const uint32_t wait = uint32_t((n - 1) * size_t(m_LastOrder) + 120 * n + 380);
    m_CurrentAction = RunAction(new qe::actions::CDelayAction(wait, GetClock()), &CHouse::OnOrderDelayOver);
    return true;
}

void CHouse::ShowMissing(const vx::IdString& material, size_t index, size_t count)
{
    vx::core::CVector2 point = GetPosition();
    if (count == 2)
        point.X += -50.0f + 100.0f * float(index);
    CProduct* const hint = CProduct::Create(GetScene(), material, point);
    if (!hint)
        return;
    hint->m_ZFromFeet = false;
    hint->m_Z = m_Z + 1.0f;
    SetFlag(*hint, CSceneObject::FlagHidden, false);
    SetFlag(*hint, CSceneObject::FlagDisabled, true);
    const qe::actions::ActionPtr grow =
        RunAction(new qe::actions::CScaleAction(*hint, 0.4f, 1.2f, 250), &CHouse::OnPassingOver);
    m_Effects.push_back({hint, grow});
}

void CHouse::OnPassingOver(CActionClient* client)
{
    static_cast<CHouse*>(client)->SweepPassing();
}

// The callback does not say which action ended, so both lists are swept for finished ones. Object
// and entry go together, because an entry left behind would point to an object no longer in the
// scene.
void CHouse::SweepPassing()
{
    const auto sweep = [](std::vector<SPassing>& list)
    {
        std::erase_if(list,
                      [](const SPassing& passing)
                      {
                          if (!passing.m_Action->IsFinished())
                              return false;
                          if (auto* object = dynamic_cast<CGameObject*>(passing.m_Object))
                              object->RemoveFromScene();
                          else
                              passing.m_Object->GetScene().RemoveObject(passing.m_Object);
                          return true;
                      });
    };
    sweep(m_FlyingRaw);
    sweep(m_Effects);
}

void CHouse::OnOrderDelayOver(CActionClient* client)
{
    static_cast<CHouse*>(client)->StartProduction();
}

// Reached from the order delay and from OnLanded with restored work. m_Progress is not reset here:
// Order has set it to 0, while a restored house goes on from the saved value. Taking the tick now
// keeps the time spent waiting out of the first step.
void CHouse::StartProduction()
{
    DropCurrentAction();
    // Raw materials still in the air go on flying; each leaves the list as its flight ends.
    m_State = StateProducing;
    if (m_LevelImage)
    {
        m_LevelImage->m_Speed = 1.0f;
        m_LevelImage->m_Stopped = false;
    }
    m_LastProductionTick = Now();
    if (m_ProgressBar)
        m_ProgressBar->m_MaxValue = CurrentUpgrade().m_ProductionTime;
    ShowBar(true);
}

void CHouse::Update()
{
    CGameObject::Update();
    const int32_t now = Now();
    if (m_State == StateProducing)
    {
        VX_ASSERT(m_LastOrder);
        const uint32_t time = CurrentUpgrade().m_ProductionTime;
        const int32_t delta = std::max(now - m_LastProductionTick, 0);
        // The sum is made in 64 bits, so it cannot wrap, and is cut at the full time: 4990 of 5000
        // plus a step of 16 gives 5000, and the goods are released.
        m_Progress = uint32_t(std::min<int64_t>(time, int64_t(m_Progress) + delta));
        if (m_ProgressBar)
            m_ProgressBar->m_Value = std::min(m_ProgressBar->m_MaxValue, m_Progress);
        m_LastProductionTick = now;
        if (m_Progress >= time && m_LastOrder > 0)
        {
            Release(m_LastOrder);
            m_LastOrder = 0;
        }
    }
    else if (m_State == StateReady && now - m_LastHeatTick >= 200)
    {
        // A recover speed of 5 over 200 takes off 5 * 0.001 * 200 = 1. The tick moves on even
        // without heat, so idle time is not saved up to cool later heat at once.
        if (m_Heat > 0.0f)
            AddHeat(-float(CurrentUpgrade().m_RecoverSpeed) * 0.001f * float(now - m_LastHeatTick));
        m_LastHeatTick = now;
    }
}

void CHouse::Release(int count)
{
    VX_ASSERT_MSG(count > 0, u"_value > 0");
    if (count <= 0)
        return;
    m_State = StateReleasing;
    if (m_LevelImage)
        PauseAtFirstFrame(*m_LevelImage);
    m_LastRelease = count;
    m_Progress = 0;
    if (m_ProgressBar)
        m_ProgressBar->m_Value = 0;
    ShowBar(false);

    qe::CScene& scene = GetScene();
    const CGameConstants& constants = CGameConstants::Instance();
    const std::array<int32_t, 2> size = scene.GetSize();
    const vx::core::CVector2 position = GetPosition();
    const float imageWidth = m_LevelImage ? m_LevelImage->GetSize().X : 0.0f;
    std::vector<qe::actions::ActionPtr> moves;
    for (int i = 0; i < count; ++i)
    {
        const int r = RandomRange(constants.m_ProductDistRange.m_From, constants.m_ProductDistRange.m_To);
        const vx::core::CVector2 aim{float(size[0] / 2), float(size[1] / 2 + r)};
        const SDirection way = DirectionTo(position, aim);
        const float unit = way.m_Length > 0.0f ? 1.0f / way.m_Length : 0.0f;
        const int s = RandomRange(int(way.m_Length * constants.m_ProductDistFactors.m_From),
                                  int(way.m_Length * constants.m_ProductDistFactors.m_To));
        // The flight covers half the picture's width, a random share of the way to the aim and 15
        // more for each further product: with a width of 100, a share of 60 and the third product,
        // 50 + 60 + 30 = 140.
        const float reach = float(int(imageWidth * 0.5f + float(s)) + 15 * i);
        const vx::core::CVector2 target{position.X + way.m_Delta.X * unit * reach,
                                        position.Y + way.m_Delta.Y * unit * reach};
        CProduct* const product = CProduct::Create(scene, m_ProductId, position);
        VX_ASSERT_MSG(product, u"product && \"Unknown production type\"");
        if (!product)
            continue;
        SetFlag(*product, CSceneObject::FlagHidden, false);
        SetFlag(*product, CSceneObject::FlagDisabled, true);
        m_ReleasedProducts.push_back(product);
        const vx::core::CVector2 from = GetReleasePoint();
        moves.push_back(new qe::actions::CMoveAction(*product, from, target, 300u, 0.0f));
    }
    // With no product made, no action would ever call back, and the house would stay in
    // StateReleasing.
    if (moves.empty())
    {
        OnReleaseFinished();
        return;
    }
    m_CurrentAction = RunAction(new qe::actions::CParallelAction(moves.data(), moves.size()),
                                &CHouse::OnReleaseCallback);
}

void CHouse::OnReleaseCallback(CActionClient* client)
{
    static_cast<CHouse*>(client)->OnReleaseFinished();
}

// Only houses of type "product" hand their goods to the level; for other types the goods leave the
// scene. The list is cleared either way, since the house no longer answers for them.
void CHouse::ActivateReleased()
{
    const bool products = m_ProductionType == vx::IdString("product");
    for (CProduct* product : m_ReleasedProducts)
    {
        if (products)
            product->AddToLevel();
        else
            product->RemoveFromScene();
    }
    m_ReleasedProducts.clear();
}

void CHouse::OnReleaseFinished()
{
    VX_ASSERT_MSG(m_ReleasedProducts.size() == size_t(m_LastRelease),
                  u"m_ReleasedProducts.size() == m_LastRelease");
    m_CurrentAction = nullptr;
    ActivateReleased();
    m_LastRelease = 0;
    // The state is tested because a competitor's drop may have set StateBlocked during the flight,
    // and SetIdle would lift that block.
    if (m_State == StateReleasing)
        SetIdle();
}

// StateReady is the one state in which Order accepts work. The click count starts over, but the
// heat itself stays and cools in Update from this moment.
void CHouse::SetIdle()
{
    m_State = StateReady;
    if (m_LevelImage)
    {
        SetFlag(*m_LevelImage, CSceneObject::NotClickable, false);
        PauseAtFirstFrame(*m_LevelImage);
    }
    m_HeatClicks = 0;
    m_LastHeatTick = Now();
}

void CHouse::AddHeat(float delta)
{
    m_Heat = std::max(m_Heat + delta, 0.0f);
    const SUpgrade& upgrade = CurrentUpgrade();
    // An overheat limit of 0 means the house never overheats, like the default.
    const bool limited = upgrade.m_OverheatClicks != 0 && upgrade.m_OverheatClicks != NeverOverheats;
    const float limit = float(upgrade.m_OverheatClicks);
    // Reaching the limit destroys the house. The early return is needed because Destroy goes
    // through ChangeLevel, which calls AddHeat again to reset heat, tint and speed. If Destroy
    // refuses, the heat rests at the limit.
    if (limited && m_Heat >= limit)
    {
        m_Heat = limit;
        Destroy();
        return;
    }
    const float ratio = upgrade.m_OverheatClicks != 0 ? m_Heat / limit : 0.0f;
    // With a limit of 10 and a red threshold of 0.4 the tint begins above a ratio of 0.6: heat 8
    // gives (0.4 - 0.1) * 255, cut to 76, while heat 5 gives 0.
    const int alpha = ratio > 1.0f - upgrade.m_RedThreshold ? int((ratio * 0.5f - 0.1f) * 255.0f) : 0;
    m_Tint = {255, 0, 0, uint16_t(std::clamp(alpha, 0, 255))};
    if (m_LevelImage)
        m_LevelImage->m_Speed = upgrade.m_AllowedClicks != 0
                                    ? float(m_HeatClicks) / float(upgrade.m_AllowedClicks) * 0.5f + 1.0f
                                    : 1.0f;
}

void CHouse::DropCurrentAction()
{
    if (!m_CurrentAction)
        return;
    Cancel(m_CurrentAction);
    m_CurrentAction = nullptr;
}

// The range test relies on the order of the states, so a state added between StateReady and
// StateReleasing would count as destroyable. The running action is cancelled first, because it may
// still be moving products removed below. Raw materials already drawn from the depot are not given
// back.
bool CHouse::Destroy()
{
    if (m_Level == 0 || m_State < StateReady || m_State > StateReleasing)
        return false;
    DropCurrentAction();
    if (m_State == StateOrdered)
    {
        for (const SPassing& passing : m_FlyingRaw)
        {
            Cancel(passing.m_Action);
            static_cast<CProduct*>(passing.m_Object)->RemoveFromScene();
        }
        m_FlyingRaw.clear();
    }
    else if (m_State == StateReleasing)
    {
        for (CProduct* product : m_ReleasedProducts)
            product->RemoveFromScene();
        m_ReleasedProducts.clear();
        m_LastRelease = 0;
    }
    m_LastOrder = 0;
    m_State = StateDestroyed;
    ChangeLevel(0);
    if (m_LevelImage)
        SetFlag(*m_LevelImage, CSceneObject::FlagHidden, true);
    ShowButton(false, false);
    ShowBar(false);
    PlayDestroyClip(true);
    return true;
}

// Above level 1 the house loses one level on the spot, without a new drop, and production under
// way goes on with the lower level's figures. At level 1 Destroy decides, and may refuse.
bool CHouse::Downgrade()
{
    if (m_Level == 0)
        return false;
    if (m_Level == 1)
        return Destroy();
    ChangeLevel(m_Level - 1);
    PlayDestroyClip(false);
    return true;
}

void CHouse::PlayDestroyClip(bool completion)
{
    qe::CScene& scene = GetScene();
    std::unique_ptr<qe::CClipObject> clip = scene.CloneObject<qe::CClipObject>(vx::IdString("clip_destroy_house"));
    VX_ASSERT_MSG(clip, u"clip");
    // Without the clip the follow-up runs at once; otherwise no plate would drop and the place
    // could not be bought again.
    if (!clip)
    {
        if (completion)
            OnDestroyClipFinished();
        return;
    }
    qe::CClipObject* const shown = clip.get();
    const vx::core::CVector2 position = GetPosition();
    shown->SetPosition(position.X, position.Y);
    shown->m_Z = m_Z + 1.0f;
    SetFlag(*shown, CSceneObject::NotDrawn, false);
    scene.AddObject(std::move(clip));
    const qe::actions::ActionPtr play =
        RunAction(new qe::actions::CPlayClipAction(*shown, 1000),
                  completion ? &CHouse::OnDestroyClipCallback : &CHouse::OnPassingOver);
    m_Effects.push_back({shown, play});
}

void CHouse::OnDestroyClipCallback(CActionClient* client)
{
    static_cast<CHouse*>(client)->OnDestroyClipFinished();
}

void CHouse::OnDestroyClipFinished()
{
    SweepPassing();
    StartFall();
}

// Places the bar on the side facing the middle of the scene. In a scene 800 wide, a house at X 200
// with a picture 120 wide, a right offset of 5 and a bar 10 high gets its bar at 200 + 60 + 5 + 10
// = 275.
vx::core::CVector2 CHouse::GetProgressBarPoint() const
{
    const vx::core::CVector2 position = m_LevelImage ? m_LevelImage->GetPosition() : GetPosition();
    const float width = m_LevelImage ? m_LevelImage->GetSize().X : 0.0f;
    const float barHeight = m_ProgressBar ? m_ProgressBar->GetSize().Y : 0.0f;
    const SUpgrade& upgrade = CurrentUpgrade();
    const float half = float(GetScene().GetSize()[0]) * 0.5f;
    if (position.X < half)
        return {position.X + (width * 0.5f + float(upgrade.m_BarOffsetRight) + barHeight), position.Y};
    return {position.X - (width * 0.5f + float(upgrade.m_BarOffsetLeft) + barHeight), position.Y};
}

vx::core::CVector2 CHouse::GetReceivePoint() const
{
    const vx::core::CVector2 position = GetPosition();
    return {position.X, position.Y + 10.0f};
}

int CHouse::GetSideSign() const
{
    return GetPosition().X < float(GetScene().GetSize()[0]) * 0.5f ? 1 : -1;
}

void CHouse::SaveState(CHouseState& state) const
{
    const bool working = m_State == StateOrdered || m_State == StateProducing;
    state.m_HouseId = GetId();
    // A house falling in above level 0 stands on the place; its competitor waits behind at level 0.
    const bool competitorFalling = m_Competitor && m_Competitor->IsFalling() && m_Competitor->m_Level > 0;
    const bool falling = IsFalling() && m_Level > 0;
    // A competitor falling from backstage at level 1 thus makes this house save level 0 and
    // backstage, though it still stands in front at, say, level 3; the competitor saves itself as
    // the front house.
    state.m_HouseLevel = competitorFalling ? 0 : m_Level;
    state.m_HouseBackstage = competitorFalling ? true : (falling ? false : m_Backstage);
    state.m_HouseState = m_State;
    state.m_HouseProgress = int(std::min<uint32_t>(m_Progress, INT32_MAX));
    state.m_HouseLastOrder = working ? m_LastOrder : 0;
    state.m_HouseHeatClicks = working ? m_HeatClicks : 0;
    state.m_HouseHeatValue = working ? int(m_Heat) : 0;
    state.m_HouseLastRelease = m_State == StateReleasing ? m_LastRelease : 0;
}

// Notes the saved work without resuming it: m_State is not set here, and OnLanded later starts
// production or release from m_LastOrder and m_LastRelease. SetLevel is used instead of
// ChangeLevel, so no drop starts and HouseUpgraded is not raised.
void CHouse::RestoreState(const CHouseState& state)
{
    const int level = state.m_HouseLevel.Get();
    if (level < 0 || level > GetLastLevel())
        VX_LOG("game", vx::misc::LogWarning, "The saved house '%s' has level %d of 0 to %d; the nearest is taken",
               GetId().CStr(), level, GetLastLevel());
    // Has to be set before SetLevel, whose new button takes its name and point from it.
    m_Backstage = state.m_HouseBackstage.Get();
    SetLevel(std::clamp(level, 0, GetLastLevel()));
    const int saved = state.m_HouseState.Get();
    if (saved == StateOrdered || saved == StateProducing)
    {
        m_LastOrder = std::max(state.m_HouseLastOrder.Get(), 0);
        // The saved progress is held between 0 and the level's production time, so changed
        // settings or a negative value cannot carry it out of range.
        m_Progress = std::min<uint32_t>(uint32_t(std::max(state.m_HouseProgress.Get(), 0)),
                                        CurrentUpgrade().m_ProductionTime);
        if (m_ProgressBar)
            m_ProgressBar->m_Value = m_Progress;
        m_HeatClicks = std::max(state.m_HouseHeatClicks.Get(), 0);
        m_Heat = float(std::max(state.m_HouseHeatValue.Get(), 0));
    }
    CGameObject::SetPosition(m_ZonePoint.X, m_ZonePoint.Y);
    if (saved == StateReleasing)
        m_LastRelease = std::max(state.m_HouseLastRelease.Get(), 0);
    RefreshUpgradeButton();
}

} // namespace game
