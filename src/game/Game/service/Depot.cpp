/*
 * Holds goods in two lists sorted by type, one for reserved room and one for stored goods, each
 * with a running total. AddItem reserves room, ReceiveItem turns that into stored goods and
 * RemoveItem takes goods out; the last two rebuild the shelf pictures. Prepare must come before
 * StartFall, because the drop uses the configured speed and the shelves use the grid and capacity.
 * OnLanded then shows the controls and begins play.
 */
#include "Game/service/Depot.h"

#include "Common/UI/ProgressBar.h"
#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "Game/ArrowPointer.h"
#include "Game/LevelView.h"
#include "Game/LevelWindow.h"
#include "Game/SceneLookup.h"
#include "Game/UpgradeButton.h"
#include "Game/service/Airplane.h"
#include "Game/service/Car.h"
#include "Game/service/ServiceConfig.h"
#include "Game/states/DepotState.h"
#include "Misc/GameIds.h"

#include "qe/Scene.h"
#include "qe/actions/MoveAction.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/ImageObject.h"
#include "vx/core/SettingsGroup.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace game
{

namespace
{

constexpr float DefaultSpeed = 1.5f;
constexpr float DefaultCapacity = 50.0f;
constexpr int UnlimitedShelfDivisor = 50000;

const vx::IdString s_DepotTag("depot");

// A live object leaves the scene at its next update; one still waiting to join goes the same way.
void RemoveSceneObject(qe::CSceneObject& object)
{
    qe::CScene& scene = object.GetScene();
    if (std::unique_ptr<qe::CSceneObject> waiting = scene.RemoveObject(&object))
        scene.RemoveObject(waiting.release());
}

void SetShown(qe::CSceneObject& object, bool shown)
{
    constexpr auto off = static_cast<uint16_t>(qe::CSceneObject::FlagHidden | qe::CSceneObject::FlagDisabled);
    if (shown)
        object.m_Flags &= static_cast<uint16_t>(~off);
    else
        object.m_Flags |= off;
}

} // namespace

CDepot::CDepot(qe::CScene& scene) : CGameObject(scene)
{
    m_FallingSpeed = DefaultSpeed;
}

// Pointers to the button, bar, arrow and pictures are left out of the list, so a copy does not
// share them; Prepare and StartFall look them up again.
CDepot::CDepot(const CDepot& other)
    : CGameObject(other), CUpgrade(), m_Upgrade(other.m_Upgrade), m_Items(other.m_Items),
      m_ReservedItems(other.m_ReservedItems), m_UpgradeCost(other.m_UpgradeCost),
      m_Fullness(other.m_Fullness), m_Reserved(other.m_Reserved), m_Rows(other.m_Rows), m_Cols(other.m_Cols),
      m_Capacity(other.m_Capacity), m_Speed(other.m_Speed)
{
}

CDepot* CDepot::Find(const qe::CScene& scene)
{
    return FindGroupAs<CDepot>(scene, s_DepotTag);
}

std::unique_ptr<qe::CSceneObject> CDepot::Clone() const
{
    return std::make_unique<CDepot>(*this);
}

vx::core::CVector2 CDepot::GetPosition() const
{
    return m_CurrentImage ? m_CurrentImage->GetPosition() : CGroupObject::GetPosition();
}

bool CDepot::OnClick(const vx::core::CVector2& /*point*/)
{
    CLevelView* const view = CLevelView::Instance();
    CCar* const car = view ? CCar::Find(GetScene()) : nullptr;
    if (car && car->m_State != CCar::StateRacing && !car->HasAnyFlag(FlagDisabled))
        view->GetWindow().ShowShipmentDialog(*this, *car);
    return true;
}

void CDepot::Prepare()
{
    // The capacity must be read before the bar takes its maximum from it.
    LoadConfig();
    m_ProgressBar = AddProgressBar(GetScene(), vx::IdString("progress_depot"));
    if (m_ProgressBar)
    {
        m_ProgressBar->m_MaxValue = static_cast<uint32_t>(m_Capacity);
        SetShown(*m_ProgressBar, false);
    }
}

void CDepot::LoadConfig()
{
    if (const vx::core::CSettingsGroup* const element = FindServiceConfig("depot"))
    {
        element->ReadFloat(vx::IdString("speed"), m_Speed);
        element->ReadInt(vx::IdString("rows"), m_Rows);
        element->ReadInt(vx::IdString("cols"), m_Cols);
    }
    // Play begins at the depot's landing: a drop that never ends would never begin it.
    if (!(m_Speed > 0.0f) || !std::isfinite(m_Speed))
    {
        // Written as "not greater than 0", the test also catches NaN, and isfinite catches
        // infinity.
        VX_LOG("game", vx::misc::LogWarning, "Config 'depot': speed %g is not a positive number; %g is used",
               static_cast<double>(m_Speed), static_cast<double>(DefaultSpeed));
        m_Speed = DefaultSpeed;
    }
    if (m_Rows < 0 || m_Cols < 0)
    {
        VX_LOG("game", vx::misc::LogWarning,
               "Config 'depot': a shelf grid of %d x %d; no shelf pictures are shown", m_Rows, m_Cols);
        // Two negative numbers would multiply to a positive number of cells, -2 by -3 giving 6, so
        // each is raised to 0 separately.
        m_Rows = std::max(m_Rows, 0);
        m_Cols = std::max(m_Cols, 0);
    }
    m_FallingSpeed = m_Speed;

    if (!m_UpgradeButton)
    {
        // Made before ApplyUpgrade, which writes the cost on the button and removes it when the
        // shop has unlocked no further level.
        m_UpgradeButton = IUpgradeButton::Create(GetScene(), *this);
        if (m_UpgradeButton)
        {
            const qe::CAreaObject* const place = GetScene().GetAreaObject(vx::IdString("depot_button"));
            const vx::core::CVector2 at = place ? place->GetPosition() : vx::core::CVector2();
            m_UpgradeButton->GetSceneObject().SetPosition(at.X, at.Y);
            SetShown(m_UpgradeButton->GetSceneObject(), false);
        }
    }
    ApplyUpgrade();

    m_ItemsGroup = GetScene().GetGroupObject(vx::IdString("depot_items"));
    const qe::CImageObject* const egg =
        m_ItemsGroup ? m_ItemsGroup->GetImageObject(vx::IdString("depot_egg")) : nullptr;
    VX_ASSERT_MSG(egg, u"image");
    if (egg)
        m_FirstCell = egg->GetPosition();
}

// Reads the figures of the level in m_Upgrade and brings the button and bar in line. Callers set
// that level first and see to the pictures themselves.
void CDepot::ApplyUpgrade()
{
    const vx::core::CSettingsGroup* const element = FindServiceConfig("depot");
    const std::string tag = std::string("upgrade") + GetUpgradeSuffix(m_Upgrade).CStr();
    const vx::core::CSettingsGroup* const upgrade =
        element ? element->FindChild(vx::IdString(tag), false) : nullptr;
    // A missing "depot" element has been reported by FindServiceConfig, so this reports just a
    // missing level inside it.
    VX_ASSERT_MSG(upgrade || !element, u"upgrade_tag");
    if (upgrade)
    {
        upgrade->ReadFloat(vx::IdString("capacity"), m_Capacity);
        upgrade->ReadInt(vx::IdString("cost"), m_UpgradeCost);
    }
    // NaN fails both comparisons and gets the default, while 0 passes, as it means unlimited room.
    // As a float the upper bound rounds to 2147483648, which still fits the bar's unsigned
    // maximum.
    if (!(m_Capacity >= 0.0f) || !(m_Capacity <= static_cast<float>(INT_MAX)))
    {
        VX_LOG("game", vx::misc::LogWarning, "Config 'depot', '%s': capacity %g is out of range; %g is used",
               tag.c_str(), static_cast<double>(m_Capacity), static_cast<double>(DefaultCapacity));
        m_Capacity = DefaultCapacity;
    }
    if (m_UpgradeButton)
    {
        m_UpgradeButton->UpdateCostLabel();
        if (!IsUpgradeUnlocked())
        {
            RemoveSceneObject(m_UpgradeButton->GetSceneObject());
            m_UpgradeButton = nullptr;
        }
    }
    if (m_ProgressBar)
        m_ProgressBar->m_MaxValue = static_cast<uint32_t>(m_Capacity);
}

bool CDepot::IsUpgradeUnlocked() const
{
    // m_Upgrade counts from 0: with a shop level of 2, upgrades 0 and 1 can still be raised, and 2
    // cannot.
    return m_Upgrade < ShopServiceLevel("depot");
}

void CDepot::DoUpgrade()
{
    // SetUpgrade counts levels from 1 and m_Upgrade from 0, so one step up adds 2: from m_Upgrade
    // 0 it passes 2, which is stored as 1.
    SetUpgrade(m_Upgrade + 2);
}

void CDepot::SetUpgrade(int level)
{
    // At the last upgrade DoUpgrade passes LastUpgrade + 2, which is turned away here with nothing
    // changed.
    if (level < 2 || level > LastUpgrade + 1)
        return;
    VX_ASSERT_MSG(m_Upgrade < level - 1, u"m_Upgrade < _upgrade_number - 1");
    if (m_UpgradeButton)
        m_UpgradeButton->SetDisabled(true);
    m_Upgrade = level - 1;
    ApplyUpgrade();
    ShowLevelImage();
    RefreshShelves();
    // ApplyUpgrade may have removed the button, so the pointer is tested again.
    if (m_UpgradeButton)
        m_UpgradeButton->SetDisabled(false);
}

void CDepot::ShowLevelImage()
{
    for (int upgrade = 0; upgrade <= LastUpgrade; ++upgrade)
        if (qe::CImageObject* const image = ImageOfLevel(upgrade); image && upgrade != m_Upgrade)
            SetShown(*image, false);
    m_CurrentImage = ImageOfLevel(m_Upgrade);
    VX_ASSERT_MSG(m_CurrentImage, u"m_CurrentImage");
    if (m_CurrentImage)
        SetShown(*m_CurrentImage, true);
}

qe::CImageObject* CDepot::ImageOfLevel(int upgrade) const
{
    const std::string id = std::string("depot") + GetUpgradeSuffix(upgrade).CStr();
    return dynamic_cast<qe::CImageObject*>(FindChild(vx::IdString(id)));
}

void CDepot::StartFall()
{
    CGameObject::StartFall();
    // A restored depot drops in with the picture of its saved level.
    ShowLevelImage();
    m_Arrow = dynamic_cast<IArrowPointer*>(FindChild(vx::IdString("depot_arrow")));
    VX_ASSERT_MSG(m_Arrow, u"dynamic_cast<CArrowPointer *>(GetImageObject(\"depot_arrow\"))");
    // With nothing to move the depot lands at once, since play begins from OnLanded.
    if (!m_CurrentImage)
    {
        OnLanded();
        return;
    }
    const vx::core::CVector2 place = m_CurrentImage->GetPosition();
    // The drop starts one picture height above Y 0: a picture 200 high starts at Y -200 and keeps
    // its X.
    const vx::core::CVector2 above{place.X, -m_CurrentImage->GetSize().Y};
    m_CurrentImage->SetPosition(above.X, above.Y);
    RunAction(new qe::actions::CMoveAction(*m_CurrentImage, above, place, m_Speed), &CDepot::OnDropFinished);
}

void CDepot::OnDropFinished(CActionClient* client)
{
    static_cast<CDepot*>(client)->OnLanded();
}

void CDepot::OnLanded()
{
    CGameObject::OnLanded();
    // With a landed airplane the depth is one above the airplane's; otherwise it is the lower edge
    // of the picture, so Y 400 with a height of 200 gives 500. It is settled first because the
    // bar, button and shelf pictures take this depth plus 1.
    const CAirplane* const airplane = CAirplane::Find(GetScene());
    if (airplane && airplane->IsLanded())
        m_Z = airplane->m_Z + 1.0f;
    else if (m_CurrentImage)
        m_Z = m_CurrentImage->GetPosition().Y + m_CurrentImage->GetSize().Y * 0.5f;
    if (m_ProgressBar)
    {
        m_ProgressBar->m_Value = 0;
        SetShown(*m_ProgressBar, m_Capacity != 0.0f);
        m_ProgressBar->m_Z = m_Z + 1.0f;
    }
    if (m_UpgradeButton && IsUpgradeUnlocked())
    {
        SetShown(m_UpgradeButton->GetSceneObject(), true);
        m_UpgradeButton->GetSceneObject().m_Z = m_Z + 1.0f;
    }
    m_Flags &= static_cast<uint16_t>(~FlagDisabled);
    // Sets the bar, zeroed above, to the goods a restored depot holds, and draws them.
    RefreshShelves();
    if (CLevelView* const view = CLevelView::Instance())
        view->BeginPlay();
}

bool CDepot::OnMouseMove(const vx::core::CVector2& point)
{
    return HoverUnder(point);
}

void CDepot::SetHovered(bool hovered)
{
    ApplyHoverTint(hovered, m_CurrentImage ? m_CurrentImage : FirstImage());
}

// The room an item takes: its size, cut to a whole number, times its count. A size of 2.9 with a
// count of 3 claims 6, not 8. A negative or non-finite size claims nothing, and 64 bits hold the
// largest product.
int64_t CDepot::ClaimOf(const CDepotItem& item)
{
    const float size =
        std::isfinite(item.m_Size) ? std::clamp(item.m_Size, 0.0f, static_cast<float>(INT_MAX)) : 0.0f;
    return static_cast<int64_t>(size) * item.GetCount();
}

// Reserved room counts as taken. With capacity 50, 30 stored and 15 reserved, a claim of 5 fits
// and one of 6 does not.
bool CDepot::HasRoomFor(const CDepotItem& item) const
{
    return m_Capacity == 0.0f ||
           static_cast<double>(m_Capacity) - m_Fullness - m_Reserved >= static_cast<double>(ClaimOf(item));
}

// The binary search needs the list in ascending m_Type order, which Merge keeps by inserting at
// the lower bound.
std::vector<CDepotItem>::iterator CDepot::FindType(std::vector<CDepotItem>& items, int32_t type)
{
    const auto it = std::lower_bound(items.begin(), items.end(), type,
                                     [](const CDepotItem& entry, int32_t key) { return entry.m_Type < key; });
    return it != items.end() && it->m_Type == type ? it : items.end();
}

// A type already listed just gains the count, so its entry keeps the size and image it was first
// stored with.
void CDepot::Merge(std::vector<CDepotItem>& items, const CDepotItem& item)
{
    const auto it = std::lower_bound(items.begin(), items.end(), item);
    if (it != items.end() && it->m_Type == item.m_Type)
        it->AddCount(item.GetCount());
    else
        items.insert(it, item);
}

// Success means that room is reserved; the goods count as stored once ReceiveItem is called. A
// refusal leaves the totals alone, raises the overload event, reports a fool action and shows the
// arrow.
bool CDepot::AddItem(const CDepotItem& item)
{
    if (HasRoomFor(item))
    {
        Merge(m_ReservedItems, item);
        m_Reserved += static_cast<uint32_t>(ClaimOf(item));
        return true;
    }
    CGameEvents::Instance().GetLevelEvents().DepotOverloaded.Raise();
    if (CLevelView* const view = CLevelView::Instance())
        view->OnFoolAction();
    if (m_Arrow)
        m_Arrow->Show();
    return false;
}

void CDepot::ReceiveItem(const CDepotItem& item)
{
    Merge(m_Items, item);
    const int64_t claim = ClaimOf(item);
    m_Fullness = static_cast<int>(std::min<int64_t>(int64_t(m_Fullness) + claim, INT_MAX));
    // The reservation is looked up first: room that was never reserved is not given back.
    const auto reserved = FindType(m_ReservedItems, item.m_Type);
    VX_ASSERT_MSG(reserved != m_ReservedItems.end(),
                  u"it != m_ReservedItems.end() && it->GetType() == _item.GetType()");
    if (reserved != m_ReservedItems.end())
    {
        // No more is given back than is reserved, so a claim of 5 against 3 leaves 0 and does not
        // go below it.
        m_Reserved -= static_cast<uint32_t>(std::min<int64_t>(claim, m_Reserved));
        VX_ASSERT_MSG(reserved->GetCount() >= item.GetCount(), u"m_Count >= 0");
        reserved->AddCount(-std::min(item.GetCount(), reserved->GetCount()));
        if (reserved->GetCount() == 0)
            m_ReservedItems.erase(reserved);
    }
    RefreshShelves();
}

void CDepot::RemoveItem(const CDepotItem& item)
{
    const auto stored = FindType(m_Items, item.m_Type);
    if (stored != m_Items.end())
    {
        // A shipment chosen before a house took goods may ask for more than is left.
        const int32_t count = std::min(item.GetCount(), stored->GetCount());
        // The copy keeps the size of the stored entry, so the room given back matches what was
        // stored even if the request carries another size. Asking for 10 with 6 left takes 6 and
        // erases the entry.
        CDepotItem taken = *stored;
        taken.SetCount(count);
        m_Fullness = static_cast<int>(std::max<int64_t>(int64_t(m_Fullness) - ClaimOf(taken), 0));
        if (count < stored->GetCount())
            stored->AddCount(-count);
        else
            m_Items.erase(stored);
    }
    VX_ASSERT_MSG(m_Fullness >= 0, u"m_Fullness >= 0");
    RefreshShelves();
}

void CDepot::ClearShelves()
{
    for (qe::CSceneObject* const picture : m_Shelf)
        RemoveSceneObject(*picture);
    m_Shelf.clear();
}

void CDepot::RefreshShelves()
{
    ClearShelves();
    const int64_t cells = int64_t(m_Rows) * m_Cols;
    // At least 1, so a capacity such as 0.4, cut to 0, does not divide by zero.
    const int64_t divisor =
        m_Capacity == 0.0f ? UnlimitedShelfDivisor : std::max<int64_t>(static_cast<int64_t>(m_Capacity), 1);
    vx::core::CVector2 cell = m_FirstCell;
    int columnFill = 0;
    int64_t placed = 0;
    for (const CDepotItem& entry : m_Items)
    {
        // Goods fill the same part of the grid as of the capacity: with 20 cells and capacity 50,
        // a claim of 10 gives 4 pictures. The loop test rounds a fraction up, so 2.5 gives 3, and
        // goods with no claim get one.
        float share =
            static_cast<float>(ClaimOf(entry)) * static_cast<float>(cells) / static_cast<float>(divisor);
        if (share == 0.0f)
            share = 0.5f;
        for (int count = 0; static_cast<float>(count) < share && placed < cells; ++count)
        {
            const qe::CImageObject* const prototype =
                m_ItemsGroup ? dynamic_cast<const qe::CImageObject*>(m_ItemsGroup->FindChild(entry.m_ImageId))
                             : nullptr;
            VX_ASSERT_MSG(prototype, u"image");
            if (!prototype)
                break;
            std::unique_ptr<qe::CSceneObject> picture = prototype->Clone();
            // Columns fill from the bottom up; after a full one the next restarts at the first
            // cell's height, moved right by the width of the picture about to be placed.
            if (columnFill == m_Rows)
            {
                cell.Y = m_FirstCell.Y;
                cell.X += picture->GetSize().X;
                columnFill = 0;
            }
            picture->m_Z = m_Z + 1.0f;
            picture->SetPosition(cell.X, cell.Y);
            SetShown(*picture, true);
            cell.Y -= picture->GetSize().Y;
            m_Shelf.push_back(picture.get());
            GetScene().AddObject(std::move(picture));
            ++placed;
            ++columnFill;
        }
    }
    if (m_ProgressBar)
        m_ProgressBar->m_Value =
            std::min(static_cast<uint32_t>(std::max(m_Fullness, 0)), m_ProgressBar->m_MaxValue);
}

void CDepot::SaveState(CDepotState& state) const
{
    state.m_DepotUpgrade = m_Upgrade;
    // Reserved goods are saved as if stored, so those not yet received are not lost; the merge
    // works on a copy.
    std::vector<CDepotItem> all = m_Items;
    for (const CDepotItem& item : m_ReservedItems)
        Merge(all, item);
    for (const CDepotItem& item : all)
        item.SaveState(state.m_DepotItems.Add());
}

void CDepot::LoadState(const CDepotState& state)
{
    const int saved = state.m_DepotUpgrade.Get();
    m_Upgrade = std::clamp(saved, 0, LastUpgrade);
    if (m_Upgrade != saved)
        VX_LOG("game", vx::misc::LogWarning, "A saved depot upgrade %d is out of range; %d is used", saved,
               m_Upgrade);
    m_Items.clear();
    m_ReservedItems.clear();
    m_Reserved = 0;
    m_Fullness = 0;
    for (const auto& record : state.m_DepotItems.GetElements())
    {
        CDepotItem item;
        item.LoadState(*record);
        // Empty or negative records are dropped, so they take no entry and cannot lower the total.
        if (item.GetCount() < 1)
            continue;
        Merge(m_Items, item);
        m_Fullness = static_cast<int>(std::min<int64_t>(int64_t(m_Fullness) + ClaimOf(item), INT_MAX));
    }
    // The capacity and cost must follow the saved level; the picture follows in StartFall.
    ApplyUpgrade();
}

} // namespace game
