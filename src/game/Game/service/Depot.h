#pragma once

#include "Game/GameObject.h"
#include "Game/Upgrade.h"
#include "Game/objects/DepotItem.h"

#include <cstdint>
#include <vector>

namespace qe
{
class CImageObject;
}

namespace game
{

class CDepotState;
class CProgressBar;
class IArrowPointer;
class IUpgradeButton;

// The farm's store ("depot"). A taken product claims its room at the click and is stored when it arrives;
// the truck ships goods out. Room is limited by the capacity of the upgrade level (0 is unlimited); the
// fullness shows as a bar and as pictures stacked on the shelves. A product that does not fit is refused
// with a signal and a blinking arrow; a click opens the truck's shipment dialog. It is the last building
// down in the opening, and its landing begins play.
class CDepot : public CGameObject, public CUpgrade
{
public:
    static constexpr int LastUpgrade = 3;

    explicit CDepot(qe::CScene& scene);
    // A fresh depot: the original's configuration and goods, none of its scene parts.
    CDepot(const CDepot& other);

    // The scene's "depot"; null, after the report, when there is none.
    static CDepot* Find(const qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    // The current picture's position (products fly there); the first child's without it.
    vx::core::CVector2 GetPosition() const override;
    // Always handled; opens the shipment dialog while the truck is home and enabled.
    bool OnClick(const vx::core::CVector2& point) override;
    void StartFall() override;
    void OnLanded() override;
    bool OnMouseMove(const vx::core::CVector2& point) override;
    void SetHovered(bool hovered) override;

    // Ready for a new or restored level: the configuration and the fill bar.
    virtual void Prepare();
    // The capacity and the next upgrade's cost of the current level, then the button and the bar.
    virtual void ApplyUpgrade();

    void DoUpgrade() override;
    int GetUpgradeCost() const override { return m_UpgradeCost; }
    bool IsUpgradeUnlocked() const override;

    // The "config" element "depot": speed, shelf grid, the upgrade button and the first shelf cell.
    void LoadConfig();
    // Goes to the level counted from 1 (2 to 4); other levels are ignored.
    void SetUpgrade(int level);

    // Reserves room for an item on its way in; refused with the depot-full signals when it does not fit.
    bool AddItem(const CDepotItem& item);
    // The reserved item has arrived and is stored.
    void ReceiveItem(const CDepotItem& item);
    // Takes the item's count of its type out of the stored goods, as much as there is.
    void RemoveItem(const CDepotItem& item);
    // Whether the item's claim fits the free room.
    bool HasRoomFor(const CDepotItem& item) const;
    // The room the item claims: its size truncated, times its count.
    static int64_t ClaimOf(const CDepotItem& item);
    void RefreshShelves();

    // Stored goods and goods on their way are saved alike, merged by type.
    void SaveState(CDepotState& state) const;
    // Merged by type; counts below 1 are skipped.
    void LoadState(const CDepotState& state);
    using CGroupObject::LoadState;
    using CGroupObject::SaveState;

    int GetUpgradeIndex() const { return m_Upgrade; }
    float GetCapacity() const { return m_Capacity; }
    int GetFullness() const { return m_Fullness; }
    uint32_t GetReservedRoom() const { return m_Reserved; }
    const std::vector<CDepotItem>& GetItems() const { return m_Items; }
    const std::vector<CDepotItem>& GetReservedItems() const { return m_ReservedItems; }
    const std::vector<qe::CSceneObject*>& GetShelfPictures() const { return m_Shelf; }
    CProgressBar* GetProgressBar() const { return m_ProgressBar; }
    IUpgradeButton* GetUpgradeButton() const { return m_UpgradeButton; }
    qe::CImageObject* GetCurrentImage() const { return m_CurrentImage; }

private:
    static std::vector<CDepotItem>::iterator FindType(std::vector<CDepotItem>& items, int32_t type);
    // Adds the item's count to its type's entry, or a copy of it in type order.
    static void Merge(std::vector<CDepotItem>& items, const CDepotItem& item);
    qe::CImageObject* ImageOfLevel(int upgrade) const;
    // Shows the picture of the current level as m_CurrentImage and hides the others.
    void ShowLevelImage();
    static void OnDropFinished(CActionClient* client);
    void ClearShelves();

    qe::CImageObject* m_CurrentImage = nullptr;
    qe::CGroupObject* m_ItemsGroup = nullptr;
    int m_Upgrade = 0; // 0 to 3
    std::vector<CDepotItem> m_Items;         // sorted by type, one entry per type
    std::vector<CDepotItem> m_ReservedItems; // sorted by type, one entry per type
    std::vector<qe::CSceneObject*> m_Shelf;
    vx::core::CVector2 m_FirstCell;
    IArrowPointer* m_Arrow = nullptr;
    IUpgradeButton* m_UpgradeButton = nullptr;
    CProgressBar* m_ProgressBar = nullptr;
    int m_UpgradeCost = 0;
    int m_Fullness = 0;
    uint32_t m_Reserved = 0;
    int m_Rows = 5;
    int m_Cols = 8;
    float m_Capacity = 50.0f;
    float m_Speed = 1.5f;
};

} // namespace game
