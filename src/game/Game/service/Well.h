#pragma once

#include "Common/UI/TextLabel.h"
#include "Game/GameObject.h"
#include "Game/Upgrade.h"

#include "qe/actions/Action.h"

namespace qe
{
class CImageObject;
}

namespace game
{

class CProgressBar;
class CWellState;
class IArrowPointer;
class IUpgradeButton;

// The farm's well ("well"): each tile the player plants on the meadow takes some of its water, and an empty
// well is paid to refill in four steps. Its four levels each have their numbers and picture; a level set to
// "auto" makes it a sprinkler that, while switched on, plants grass by itself every few seconds and charges
// for it, and then the player no longer plants by hand.
class CWell : public CGameObject, public CUpgrade
{
public:
    static constexpr float MaxVolume = 100.0f;
    static constexpr float FillStepVolume = 25.0f;
    static constexpr int FirstLevel = 1;
    static constexpr int LastLevel = 4;

    explicit CWell(qe::CScene& scene);
    CWell(const CWell& other);
    ~CWell() override;

    // The scene's "well"; null, after the report, when there is none.
    static CWell* Find(const qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    // The object's step, then the sprinkler's planting when it is due.
    void Update() override;
    // A refill of an empty well, or the sprinkler switched; always handled.
    bool OnClick(const vx::core::CVector2& point) override;
    // The drop-in: the level's numbers and picture, the upgrade button, the arrow, and the fall.
    void StartFall() override;
    void OnLanded() override;
    bool OnMouseMove(const vx::core::CVector2& point) override;
    void SetHovered(bool hovered) override;

    // The numbers of the current level from the "well" element of "config"; absent ones stay.
    virtual void LoadConfig();
    // The button that buys the next level, when the scene has its prototype.
    virtual void CreateUpgradeButton();
    // One refill step has ended: 25 more water, and another step below full.
    virtual void OnFillStepDone();

    // The next level, bought: goal 30 moves.
    void DoUpgrade() override;
    int GetUpgradeCost() const override { return m_UpgradeCost; }
    // Whether the shop's well item allows a level above the current one.
    bool IsUpgradeUnlocked() const override;

    // The water bar "progress_well", the price icon and the price label of the scene.
    void InitHud();
    // Water for one tile planted by hand: false for a sprinkler, while refilling, before landing, and for
    // an empty well (then with the arrow, the fool action and WellEmpty).
    bool TakeWater();
    // Levels outside 1 to 4 are ignored; WellUpgraded follows.
    void SetUpgradeLevel(int level);
    // One refill step: the picture's animation on the level clock.
    void FillStep();
    // A tile at a random point of the meadow.
    void GrowGrassOnce();
    // The bonus: 9 to 14 tiles, each at its own random point.
    void GrowInstantGrass();
    // The picture plays while the sprinkler is on and stands still while it is off.
    void SyncAutoAnimation();

    // The record of "level_well".
    void SaveState(CWellState& state) const;
    // The saved level, water and switch, each brought into its range.
    void RestoreState(const CWellState& state);
    using CGroupObject::SaveState;

    int GetLevel() const { return m_Level; }
    float GetVolume() const { return m_Volume; }
    int GetAutoState() const { return m_AutoState; }
    bool IsAuto() const { return m_Auto; }
    bool IsFilling() const { return m_FillAction.Get() != nullptr; }
    int GetFillCost() const { return m_FillCost; }
    float GetDeltaWater() const { return m_DeltaWater; }
    int GetProduceTime() const { return m_ProduceTime; }
    qe::CImageObject* GetCurrentImage() const { return m_CurrentImage; }
    const CTextLabel& GetPriceLabel() const { return m_PriceLabel; }
    IUpgradeButton* GetUpgradeButton() const { return m_UpgradeButton; }

protected:
    // The children back to front, then the price while its icon shows.
    void Draw(vx::graphics::CRenderer& renderer) override;

private:
    static void OnFillActionDone(CActionClient* client);

    void ApplyLevel(int level, bool bought);
    void AutoProduce();
    void FlyPriceLabel();
    // The level window's money widgets the sprinkler uses; the flying label shows the price.
    void FindAutoWidgets();
    void ShowBalanceArrow();
    // The level's coins pay the price, flying from the money panel to the well; short of coins, the money
    // panel's arrow and the fool action.
    bool Pay(int price);
    void ShowBar();
    void SetPriceIconShown(bool shown);
    void SetImageRunning(bool running);
    int32_t LevelTime() const;
    void LayOutPriceLabel();

    int m_Level = FirstLevel;
    int m_UpgradeCost = 0;
    int m_FillCost = 19;
    float m_DeltaWater = 20.0f;
    float m_Volume = MaxVolume;
    int m_AutoState = 0;
    bool m_Auto = false;
    int32_t m_LastProduceTime = 0;
    int32_t m_ProduceTime = 0;
    qe::CImageObject* m_CurrentImage = nullptr; // a child
    IArrowPointer* m_Arrow = nullptr;           // a scene object
    CProgressBar* m_ProgressBar = nullptr;      // a scene object
    IUpgradeButton* m_UpgradeButton = nullptr;  // a scene object
    qe::actions::ActionPtr m_FillAction;
    CTextLabel m_PriceLabel;
    qe::CImageObject* m_PriceIcon = nullptr; // a child of the scene's "well_label"
};

} // namespace game
