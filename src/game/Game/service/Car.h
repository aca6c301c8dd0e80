#pragma once

#include "Common/UI/TextLabel.h"
#include "Game/GameObject.h"
#include "Game/Upgrade.h"

#include <string>

namespace qe
{
class CImageObject;
}

namespace game
{

class CCarState;
class CProgressBar;
class IUpgradeButton;

// The farm's truck ("car"): it ships goods from the depot and comes back with the money. A trip takes the
// "horse_period" of its level; while it is away "progress_car" shows the time gone and the label group
// "car_label" the income it brings. It is upgraded in the level, up to the level the shop allows.
class CCar : public CGameObject, public CUpgrade
{
public:
    static constexpr int StateWaiting = 0; // before its opening drop has landed
    static constexpr int StateHome = 1;
    static constexpr int StateRacing = 2; // away with a shipment
    static constexpr int LevelCount = 4;

    explicit CCar(qe::CScene& scene);
    CCar(const CCar& other);

    // The scene's "car"; null, after the report, when there is none.
    static CCar* Find(const qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    // The group's step, z from the feet after a move, the bar and the label group at the truck's z, and the
    // bar's time gone while away.
    void Update() override;
    // Always handled; at home it opens the shipment dialog over the depot and this truck.
    bool OnClick(const vx::core::CVector2& point) override;
    // The opening drop: the upgrade button, the current level's picture, and the picture's fall from above.
    void StartFall() override;
    // Home is where it landed. A truck restored away resumes its trip, else it lands as every object does.
    void OnLanded() override;
    bool OnMouseMove(const vx::core::CVector2& point) override;
    void SetHovered(bool hovered) override;

    // A trip with the income, of which elapsed ms have gone (0 for a new shipment, which counts for the goal
    // of shipments).
    void Send(int income, int elapsed);
    // Back home: "car_came", the income flies to the balance, the bar and the label go.
    void OnArrived();

    // "scenes_game_UI_" and the current picture's name.
    std::string GetIconId() const;
    // Counted from 1.
    int GetLevel() const { return m_Upgrade + 1; }
    // 0 to 3.
    int GetUpgradeIndex() const { return m_Upgrade; }
    // Level counted from 1; others are ignored.
    void SetUpgrade(int level);
    void DoUpgrade() override;
    int GetUpgradeCost() const override { return m_UpgradeCost; }
    // Below the level the shop has bought of "car".
    bool IsUpgradeUnlocked() const override;
    int GetTripTime() const { return m_TripTime; }
    // Null while the shop allows no further level.
    IUpgradeButton* GetUpgradeButton() const { return m_UpgradeButton; }

    // The record of "level_car"; the cost and progress only count while it is away.
    void SaveState(CCarState& state) const;
    // The index is held to 0..3, the state to a known one, and a trip's figures to sane ones.
    void RestoreState(const CCarState& state);
    using CGroupObject::SaveState;

    int m_State = StateWaiting;
    int m_Cost = 0;
    // The trip's figures, which the bar shows: its length and the time gone, ms.
    int m_ProgressMax = 0;
    int m_ProgressValue = 0;

protected:
    // The children back to front, then the income while the label group shows.
    void Draw(vx::graphics::CRenderer& renderer) override;

private:
    static void OnDropFinished(CActionClient* client);
    static void OnTripFinished(CActionClient* client);

    // A trip with the income, of which elapsed ms have gone.
    void Depart(int income, int elapsed);
    void CancelTrip();
    // Level counted from 1; others are ignored. A bought one counts for the goal of upgrades.
    void SetLevel(int level, bool bought);
    // The level's "horse_period" and "cost".
    void ApplyUpgrade();
    // Shows or hides the upgrade button (when there is one), clickable only while shown.
    void ShowUpgradeButton(bool show);
    // The button leaves the scene and is forgotten.
    void DropUpgradeButton();
    // "progress_car" and "car_label" with the label's settings, once.
    void FindTripDisplays();
    void ShowTripDisplays(bool show);

    int m_Upgrade = 0; // 0 to 3
    int m_TripTime = 20000;
    int m_UpgradeCost = 0;
    int m_TripEnd = 0; // level clock, ms
    vx::core::CVector2 m_Home;
    qe::CImageObject* m_Car = nullptr; // the child of the current level
    CProgressBar* m_Bar = nullptr;
    qe::CGroupObject* m_LabelGroup = nullptr;
    CTextLabel m_Label;
    IUpgradeButton* m_UpgradeButton = nullptr;
    qe::actions::ActionPtr m_Trip;
};

} // namespace game
