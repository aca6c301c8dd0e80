#pragma once

#include "Game/GameObject.h"
#include "Game/Upgrade.h"

namespace game
{

class CWellState;

// The farm's well ("well"): its water grows grass on the meadow.
class CWell : public CGameObject, public CUpgrade
{
public:
    explicit CWell(qe::CScene& scene);

    // The scene's "well"; null, after the report, when there is none.
    static CWell* Find(const qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    void StartFall() override;
    bool OnMouseMove(const vx::core::CVector2& point) override;
    void SetHovered(bool hovered) override;
    void DoUpgrade() override;
    int GetUpgradeCost() const override;

    // Finds its progress bar and price icon in the scene.
    void InitHud();
    // The bonus: grass grows at once.
    void GrowInstantGrass();

    // The record of "level_well"; a saved volume that is not a number reads as 0.
    void SaveState(CWellState& state) const;
    void RestoreState(const CWellState& state);
    using CGroupObject::SaveState;

    int m_Upgrade = 0;
    float m_Volume = 0.0f;
    int m_AutoState = 0;
};

} // namespace game
