#pragma once

#include "Game/GameObject.h"
#include "Game/Upgrade.h"

namespace game
{

class CCarState;

// The farm's truck ("car"): it ships goods from the depot and comes back with the money.
class CCar : public CGameObject, public CUpgrade
{
public:
    static constexpr int StateWaiting = 0; // before its opening drop has landed
    static constexpr int StateHome = 1;
    static constexpr int StateRacing = 2; // away with a shipment

    explicit CCar(qe::CScene& scene);

    // The scene's "car"; null, after the report, when there is none.
    static CCar* Find(const qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    void StartFall() override;
    bool OnMouseMove(const vx::core::CVector2& point) override;
    void SetHovered(bool hovered) override;
    void DoUpgrade() override;
    int GetUpgradeCost() const override;

    // Back home from its shipment.
    void OnArrived();

    // The record of "level_car"; the cost and progress only count while it is away.
    void SaveState(CCarState& state) const;
    void RestoreState(const CCarState& state);
    using CGroupObject::SaveState;

    int m_Upgrade = 0; // 0 to 3
    int m_State = StateWaiting;
    int m_Cost = 0;
    int m_ProgressMax = 0;
    int m_ProgressValue = 0;
};

} // namespace game
