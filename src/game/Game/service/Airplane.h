#pragma once

#include "Common/UI/TextLabel.h"
#include "Game/GameObject.h"
#include "Game/Upgrade.h"
#include "Game/objects/SaleItem.h"

#include "vx/misc/String.h"

#include <cstdint>
#include <vector>

namespace qe
{
class CImageObject;
}

namespace game
{

class CPlaneState;
class CProgressBar;
class IUpgradeButton;

// One level of the airplane, from a child of "upgrades" in the configuration element "plane".
struct CAirplaneLevel
{
    uint16_t m_Index = 0; // from 0
    uint16_t m_BoxesId = 0;
    uint16_t m_Slots = 2; // cargo boxes the order dialog offers
    int m_FlyTime = 20000; // the whole flight, ms
    int m_Cost = 0;        // coins to reach this level from the one below
    vx::IdString m_Image;
};

// The farm's airplane ("airplane"): ordered at home, it flies off with the order, comes back after its fly
// time and drops every unit as a product under a parachute. While away "progress_plane" shows the time gone
// and "plane_label" the order's cost. Its levels are bought in the level, up to what the shop allows.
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
    // The group's step, z from the feet after a move, and while flying the bar's time gone.
    void Update() override;
    // Always handled; when ready it opens the order dialog.
    bool OnClick(const vx::core::CVector2& point) override;
    // The drop-in from above; a restored flight drops in hidden. A plane not taking part stays out.
    void StartFall() override;
    // Ready; a restored flight goes on from its saved time gone, without the landing's sound and dust.
    void OnLanded() override;
    bool OnMouseMove(const vx::core::CVector2& point) override;
    void SetHovered(bool hovered) override;

    // A flight with the items, of which elapsed ms have gone (0 for a new order).
    virtual void Order(std::vector<CSaleItem> items, int elapsed);
    // Back from its flight: "helicopter_flyin", and every unit ordered drops in. Nothing while not flying.
    virtual void OnArrived();
    // Of the current level.
    virtual const vx::IdString& GetImage() const;
    // Reads the levels from "plane" (once, before any restore) and sets level 1.
    virtual void LoadConfig();
    virtual uint16_t GetBoxesId() const;

    // Counted from 1; another is reported and taken as the nearest level.
    void SetLevel(unsigned level);
    unsigned GetLevel() const { return m_Level; }
    const std::vector<CAirplaneLevel>& GetLevels() const { return m_Upgrades; }
    CAirplaneLevel GetUpgradeRecord() const;
    int GetFlyTime() const { return GetUpgradeRecord().m_FlyTime; }
    // The flight's length and its time gone, ms, which the bar shows.
    int GetProgressMax() const { return m_ProgressMax; }
    int GetProgressValue() const { return m_ProgressValue; }
    // Count times buy cost, over the ordered items.
    int GetOrderCost() const;
    // The last order; it stays after the arrival.
    const std::vector<CSaleItem>& GetItems() const { return m_Items; }

    // Only when ready: the next level, which counts for the goal of upgrades.
    void DoUpgrade() override;
    // The next level's cost; 0 at the last.
    int GetUpgradeCost() const override;
    // A shop level n of "airplane" allows plane levels up to n + 1.
    bool IsUpgradeUnlocked() const override;

    // The record of "level_plane".
    void SaveState(CPlaneState& state) const;
    // The level held to the configured ones; a saved flight's figures held to sane ones (see the source).
    void RestoreState(const CPlaneState& state);
    using CGroupObject::SaveState;

    int m_State = StateNone;
    bool m_Enabled = true; // takes part in the level
    int m_DropSpread = 1000; // ms; each unit's parachute waits below it

protected:
    // The children back to front, then the order's cost while "plane_label" shows.
    void Draw(vx::graphics::CRenderer& renderer) override;

private:
    static void OnDropFinished(CActionClient* client);
    static void OnFlightFinished(CActionClient* client);

    void StartFlight(int elapsed);
    void CancelFlight();
    void DropGoods();
    void ShowUpgradeButton(bool show);
    // "progress_plane" and "plane_label", once.
    void FindFlightDisplays();
    void ShowFlightDisplays(bool show);

    unsigned m_Level = 1;
    bool m_Resume = false; // a restored flight goes on at the landing
    std::vector<CAirplaneLevel> m_Upgrades;
    std::vector<CSaleItem> m_Items;
    int m_OrderTime = 0;   // level clock, ms
    int m_ArrivalTime = 0; // level clock, ms
    // The flight's figures, which the bar shows: its length and the time gone, ms.
    int m_ProgressMax = 0;
    int m_ProgressValue = 0;
    vx::core::CVector2 m_HomePosition;
    vx::core::CVector2 m_ButtonPosition;
    qe::CImageObject* m_CurrentImage = nullptr;
    CProgressBar* m_Progress = nullptr;
    qe::CGroupObject* m_PlaneLabel = nullptr;
    IUpgradeButton* m_UpgradeButton = nullptr;
    qe::actions::ActionPtr m_FlightAction;
    CTextLabel m_CostLabel;
};

} // namespace game
