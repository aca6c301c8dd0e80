#pragma once

#include "Game/GameObject.h"
#include "Game/Upgrade.h"

#include <cstdint>

namespace game
{

class CTypeSettings;
class CHouseState;

// A workshop of the farm ("house"), standing on one of the six places; two may share a place, one of them
// waiting backstage.
class CHouse : public CGameObject, public CUpgrade
{
public:
    static constexpr int StateProducing = 5;

    // Parses the resource "houses" once at start-up; the class and the game types read it.
    static void LoadSettings();
    static CTypeSettings& Settings();

    explicit CHouse(qe::CScene& scene);

    // A clone of the scene's prototype of the type's name, at the level on the place (1 to 6), queued for
    // adding to the scene; null when there is none.
    static CHouse* Create(qe::CScene& scene, const vx::IdString& name, int place, int level);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    void StartFall() override;
    bool OnMouseMove(const vx::core::CVector2& point) override;
    void SetHovered(bool hovered) override;
    void DoUpgrade() override;
    int GetUpgradeCost() const override;

    // Gives the place to its rival and waits behind the scene.
    void MoveToBackstage();
    // One level down; a house at level 1 is destroyed. False for an empty plot.
    bool Downgrade();
    // The house is wrecked, leaving an empty plot. False for an empty plot.
    bool Destroy();
    // Sends the amount of its pending order out at once.
    void Release(int amount);
    // Where its progress bar stands.
    vx::core::CVector2 GetProgressBarPoint() const;

    int PlaceNumber() const { return m_Place; }  // 1 to 6
    int PosIndex() const { return m_Place - 1; } // 0 to 5

    void SaveState(CHouseState& state) const;
    void RestoreState(const CHouseState& state);
    using CGroupObject::SaveState;

    uint16_t m_UpgradeLevel = 0; // 0 for the first level
    int m_Type = -1;
    int m_Place = 0;
    int m_Level = 0; // 0 an empty plot
    int m_State = 0;
    int m_LastOrder = 0;
    bool m_Backstage = false;
    CHouse* m_Competitor = nullptr;
};

} // namespace game
