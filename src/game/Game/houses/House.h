#pragma once

#include "Game/GameObject.h"
#include "Game/Upgrade.h"

#include "vx/core/Vector2.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vx::core
{
class CSettingsGroup;
}

namespace qe
{
class CImageObject;
}

namespace game
{

class CTypeSettings;
class CHouseState;
class CProduct;
class CProgressBar;
class IUpgradeButton;

// A workshop of the farm ("house") on one of the six places. Level 0 is an empty plot with a buy plate;
// buying it is the first upgrade. A ready house takes an order when clicked: its raw materials fly in from
// the depot, it produces for its level's time and throws the products out around it. Two house types may
// share a place, one of them waiting backstage behind a plate of its own; buying that one swaps them.
class CHouse : public CGameObject, public CUpgrade
{
public:
    static constexpr int StateNew = 0;
    static constexpr int StateEmpty = 1; // an empty plot at rest
    static constexpr int StateFalling = 2;
    static constexpr int StateReady = 3;
    static constexpr int StateOrdered = 4; // raw materials flying in
    static constexpr int StateProducing = 5;
    static constexpr int StateReleasing = 6;
    static constexpr int StateDestroyed = 8;
    static constexpr int StateBlocked = 9; // the competitor swaps in

    static constexpr uint32_t NeverOverheats = 0xFFFFFFFFu;

    // One level of a house type; entry 0 of a house is the not-built level.
    struct SUpgrade
    {
        uint16_t m_Number = 0;
        uint32_t m_Cost = 0;
        uint32_t m_ProductionTime = 0; // ms
        uint32_t m_ProductionAmount = 0;
        uint32_t m_AllowedClicks = 0;
        uint32_t m_OverheatClicks = NeverOverheats; // 0 also never overheats
        uint32_t m_RecoverSpeed = 0;                // heat per second
        float m_PartPerClick = 0.0f;
        float m_RedThreshold = 1.0f;
        int m_BarOffsetLeft = 0;
        int m_BarOffsetRight = 0;
    };

    // Parses the resource "houses" once at start-up; the class and the game types read it.
    static void LoadSettings();
    static CTypeSettings& Settings();
    // The levels of a house element: entry 0 not built, then one per child of "upgrades".
    static std::vector<SUpgrade> ReadUpgrades(const vx::core::CSettingsGroup& element);

    explicit CHouse(qe::CScene& scene);
    // A copy standing nowhere yet: no button, bar, competitor or work in progress.
    CHouse(const CHouse& other);

    // A clone of the scene's prototype of the type's name on the place (1 to 6) at the level, with its
    // progress bar, queued for adding to the scene; null when there is none.
    static CHouse* Create(qe::CScene& scene, const vx::IdString& name, int place, int level);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    void Update() override;
    // Of the level image when built, else of the plate, else the group's own.
    bool HitTest(const vx::core::CVector2& point) override;
    vx::core::CVector2 GetPosition() const override;
    vx::core::CVector2 GetSize() const override;
    // A built house plays its click and orders; a plot enables its plate. False while blocked.
    bool OnClick(const vx::core::CVector2& point) override;
    // The house drops onto its place, or an empty plot's plate onto its point.
    void StartFall() override;
    void OnLanded() override;
    bool OnMouseMove(const vx::core::CVector2& point) override;
    void SetHovered(bool hovered) override;

    // Refuses while this house or its competitor is falling or blocked, and at the last level.
    void TryUpgrade() override;
    void DoUpgrade() override;
    int GetUpgradeCost() const override;
    // Below the upgrade level of the shop's item of this house type; false without one.
    bool IsUpgradeUnlocked() const override;
    // The plate of the place's side for a backstage house, a plot or a built house.
    vx::IdString GetUpgradeButtonName() const override;

    // Reads the element of the name, then takes the level; hidden until its drop.
    void Setup(const vx::IdString& name, int place, int level);
    // The level and its picture, and a fresh plate.
    void SetLevel(int level);
    // The level with its consequences: heat cleared, the plot at rest or the house placed and dropped.
    void ChangeLevel(int level);
    // Gives the place to the competitor and waits behind the scene at level 0.
    void MoveToBackstage();
    // Takes the raw materials for as many units as the level makes and the depot holds; only when ready.
    bool Order();
    // The order delay is over.
    void StartProduction();
    // Throws the count of products out around the house.
    void Release(int count);
    // The house becomes ready.
    void SetIdle();
    void AddHeat(float delta);
    // One level down; a house at level 1 is destroyed. False for an empty plot.
    bool Downgrade();
    // The house is wrecked, leaving an empty plot; only from ready to releasing.
    bool Destroy();
    // Where its progress bar stands: beside the level image, towards the middle of the scene.
    vx::core::CVector2 GetProgressBarPoint() const;
    vx::core::CVector2 GetReleasePoint() const { return GetPosition(); }
    vx::core::CVector2 GetReceivePoint() const;
    // +1 on the left half of the scene, -1 on the right.
    int GetSideSign() const;

    void SaveState(CHouseState& state) const;
    void RestoreState(const CHouseState& state);
    using CGroupObject::SaveState;

    int PlaceNumber() const { return m_Place; } // 1 to 6
    int PosIndex() const { return m_Place - 1; } // 0 to 5
    int GetLevel() const { return m_Level; }     // 0 not built
    // The level as the tooltip counts it, from 0: a plot shows the first level like a level-1 house.
    int GetTipLevel() const { return m_Level > 0 ? m_Level - 1 : 0; }
    int GetLastLevel() const { return static_cast<int>(m_Upgrades.size()) - 1; }
    const SUpgrade& CurrentUpgrade() const { return m_Upgrades[size_t(m_Level)]; }
    bool IsFalling() const { return m_State == StateFalling; }
    bool IsRightSide() const { return m_Place >= 4; }
    uint32_t GetProgress() const { return m_Progress; }
    float GetHeat() const { return m_Heat; }
    int GetHeatClicks() const { return m_HeatClicks; }
    // The warning colour of the heat: red with an alpha of 0 to 255.
    const std::array<uint16_t, 4>& GetTint() const { return m_Tint; }
    const vx::IdString& GetProductId() const { return m_ProductId; }
    const vx::IdString& GetProductPicture() const { return m_ProductPicture; }
    const std::vector<vx::IdString>& GetRawMaterials() const { return m_RawMaterials; }
    qe::CImageObject* GetLevelImage() const { return m_LevelImage; }
    IUpgradeButton* GetUpgradeButton() const { return m_Button; }
    CProgressBar* GetProgressBar() const { return m_ProgressBar; }
    const std::vector<CProduct*>& GetReleasedProducts() const { return m_ReleasedProducts; }
    size_t GetFlyingRawCount() const { return m_FlyingRaw.size(); }
    const vx::core::CVector2& GetZonePoint() const { return m_ZonePoint; }
    const vx::core::CVector2& GetButtonPoint() const;

    int m_Type = -1;
    int m_Level = 0; // index into the levels; 0 not built
    int m_State = StateNew;
    int m_LastOrder = 0;   // units ordered or produced
    int m_LastRelease = 0; // units being thrown out
    bool m_Backstage = false;
    CHouse* m_Competitor = nullptr;

private:
    // Something the house shows for a while: a raw product flying in, a hint or the wreck's clip.
    struct SPassing
    {
        qe::CSceneObject* m_Object = nullptr;
        qe::actions::ActionPtr m_Action;
    };

    void LoadConfig(const vx::core::CSettingsGroup& element);
    void ReadZones();
    void RefreshUpgradeButton();
    void RemoveUpgradeButton();
    void ShowButton(bool visible, bool enabled);
    void OrderButtonZ();
    void DropButton(bool completion);
    void CheckCompetitor() const;
    void ShowMissing(const vx::IdString& material, size_t index, size_t count);
    void PlayDestroyClip(bool completion);
    void ShowBar(bool visible);
    void PlaceBar();
    void DropCurrentAction();
    void ActivateReleased();
    void OnBoardLanded();
    void OnDestroyClipFinished();
    void OnReleaseFinished();
    // Removes what has finished showing: raw products that have arrived, hints, clips.
    void SweepPassing();
    int32_t Now() const;

    static void OnFallDone(CActionClient* client);
    static void OnBoardLandedCallback(CActionClient* client);
    static void OnOrderDelayOver(CActionClient* client);
    static void OnReleaseCallback(CActionClient* client);
    static void OnPassingOver(CActionClient* client);
    static void OnDestroyClipCallback(CActionClient* client);

    std::vector<SUpgrade> m_Upgrades{SUpgrade()};
    std::vector<vx::IdString> m_RawMaterials; // product names
    vx::IdString m_ProductId;
    vx::IdString m_ProductionType;
    vx::IdString m_ProductPicture{"scenes_game_products_unknown_normal"};
    int m_Place = 0;
    vx::core::CVector2 m_ZonePoint;
    vx::core::CVector2 m_BackstagePoint;
    vx::core::CVector2 m_UpgradePoint;
    qe::CImageObject* m_LevelImage = nullptr;
    IUpgradeButton* m_Button = nullptr; // the scene's
    CProgressBar* m_ProgressBar = nullptr; // the scene's
    std::vector<CProduct*> m_ReleasedProducts;
    std::vector<SPassing> m_FlyingRaw;
    std::vector<SPassing> m_Effects;
    uint32_t m_Progress = 0; // ms
    float m_Heat = 0.0f;
    int m_HeatClicks = 0;
    int32_t m_LastProductionTick = 0;
    int32_t m_LastHeatTick = 0;
    std::array<uint16_t, 4> m_Tint{255, 255, 255, 0};
    qe::actions::ActionPtr m_CurrentAction; // the order delay or the release
    qe::actions::ActionPtr m_ButtonAction;  // the plate's drop
};

} // namespace game
