#pragma once

#include "Game/GameObject.h"
#include "Game/Upgrade.h"

namespace game
{

class CDepotItem;
class CDepotState;
class IArrowPointer;

// The farm's store ("depot"): products are taken into it and the truck ships from it. It is the last
// building down in the opening, and its landing begins play.
class CDepot : public CGameObject, public CUpgrade
{
public:
    explicit CDepot(qe::CScene& scene);

    // The scene's "depot"; null, after the report, when there is none.
    static CDepot* Find(const qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    void StartFall() override;
    void OnLanded() override;
    bool OnMouseMove(const vx::core::CVector2& point) override;
    void SetHovered(bool hovered) override;
    void DoUpgrade() override;
    int GetUpgradeCost() const override;

    // Ready for a new or restored level.
    virtual void Prepare();
    // Whether the claim of room fits; a capacity of 0 takes everything.
    bool HasRoomFor(int claim) const;
    // The item's count of its type leaves the stored goods.
    void RemoveItem(const CDepotItem& item);

    void SaveState(CDepotState& state) const;
    void LoadState(const CDepotState& state);
    using CGroupObject::LoadState;
    using CGroupObject::SaveState;

    int m_Capacity = 0; // 0 unlimited
    int m_Fullness = 0;
    int m_Reserved = 0;
    int m_Upgrade = 0;
    IArrowPointer* m_Arrow = nullptr;
};

} // namespace game
