#pragma once

#include "Game/GameObject.h"
#include "Game/objects/DepotItem.h"

namespace game
{

class CTypeSettings;
class CProductState;

// A product of the farm ("product"): it lies on the ground until the player or a cat takes it to the
// depot, a predator steals it, or it expires.
class CProduct : public CGameObject
{
public:
    // Parses the resource "products" once at start-up; the class and the game types read it.
    static void LoadSettings();
    static CTypeSettings& Settings();

    explicit CProduct(qe::CScene& scene);

    // A clone of the scene's "product" as the product of the name at the point, queued for adding to the
    // scene; null when there is none.
    static CProduct* Create(qe::CScene& scene, const vx::IdString& name, const vx::core::CVector2& point);
    // The product of the record, back in the scene; null when it expired while the level was away (a saved
    // blink past its end).
    static CProduct* RestoreState(qe::CScene& scene, const CProductState& state);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    void StartFall() override;
    bool OnMouseMove(const vx::core::CVector2& point) override;
    void SetHovered(bool hovered) override;

    // Leaves the level's lists, then the scene.
    void RemoveFromScene() override;

    // The product has come to rest and can be taken: it joins the level's products on the ground.
    virtual void AddToLevel();
    // Whether the depot has room for it.
    bool FitsDepot() const;
    // Into the depot: false, changing nothing, when it has no room (the depot signals that).
    bool Take();
    // A predator throws it off the farm.
    void ThrowAway();
    void SaveState(CProductState& state) const;
    using CGroupObject::SaveState;

    vx::IdString m_Name;
    CDepotItem m_DepotItem{1};
    bool m_IsFood = false;
    bool m_Taken = false;   // on its way to the depot
    bool m_Claimed = false; // a cat is on its way to it
    bool m_Warning = false; // blinking before it expires
    int m_WarningTime = 5000;
    int m_GoalType = -1;
    float m_DepotSize = 1.0f; // room it claims in the depot, per unit
    int m_DepotCount = 1;
};

} // namespace game
