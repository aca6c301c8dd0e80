#pragma once

#include "Game/GameObject.h"
#include "Game/Upgrade.h"

namespace game
{

class CPlaneState;

// The farm's airplane ("airplane"): it flies off with an order and drops the goods over the meadow.
class CAirplane : public CGameObject, public CUpgrade
{
public:
    static constexpr int StateNone = 0; // not yet in the level
    static constexpr int StateFalling = 1;
    static constexpr int StateReady = 2; // at home, takes orders
    static constexpr int StateFlying = 3;

    explicit CAirplane(qe::CScene& scene);
    // Lands with the helicopter's sound, as the scene's original.
    CAirplane(const CAirplane& other);

    // The scene's "airplane"; null, after the report, when there is none.
    static CAirplane* Find(const qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    void StartFall() override;
    void OnLanded() override;
    bool OnMouseMove(const vx::core::CVector2& point) override;
    void SetHovered(bool hovered) override;
    void DoUpgrade() override;
    int GetUpgradeCost() const override;

    // Reads its levels and costs.
    void LoadConfig();
    // Back from its flight with the goods.
    void OnArrived();

    // The record of "level_plane".
    void SaveState(CPlaneState& state) const;
    void RestoreState(const CPlaneState& state);
    using CGroupObject::SaveState;

    int m_State = StateNone;
    unsigned m_Level = 1;
    bool m_Enabled = true; // takes part in the level
};

} // namespace game
