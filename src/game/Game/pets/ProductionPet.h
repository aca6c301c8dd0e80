#pragma once

#include "Game/objects/SaleItem.h"
#include "Game/pets/Pet.h"

#include "vx/graphics/Image.h"

namespace game
{

// An animal that makes products: it counts for a level goal when it first arrives, drops its product every
// 75 % to 124 % of its production period, and shows its fullness in a bar under its feet.
class CProductionPet : public CPet
{
public:
    explicit CProductionPet(qe::CScene& scene);
    CProductionPet(const CProductionPet& other);

    // Arrived: it calls, the level counts it, and it starts its day.
    void OnLanded() override;
    void SaveState(CPetsLevelState& state) const override;
    void RestoreState(const CPetsLevelState& state) override;
    void LoadConfig(const vx::core::CSettingsGroup& element) override;
    bool IsActive() const override { return m_Active; }

    // The arrival on the farm without the landing: its schedule starts and it walks about.
    virtual void Activate();
    virtual bool CanBeSold() const;
    // Drops its product at once.
    virtual void Produce() = 0;

    // It leaves the farm: silent, and no more products.
    void Deactivate();
    const vx::IdString& GetProductId() const { return m_ProductId; }
    // The next product after (a draw of 75..124) % of the period.
    void ScheduleNextProduction();
    // The fullness bar under the picture shown.
    void PlaceProgressBar();
    void StartHungrySound();
    void StopHungrySound();
    // The level clock, ms; 0 outside a level.
    static int LevelNow();

    int m_LastUpdateTime = 0;
    int m_NextProductionTime = 0;
    int m_ProductionPeriod = 0; // ms
    float m_HungryValue = 0.0f;
    float m_HungryThreshold = 0.0f;
    float m_HungrySpeed = 0.0f; // fullness lost per ms
    vx::IdString m_VoiceSound;
    vx::IdString m_HungrySound;
    vx::IdString m_ProductId;
    int m_GoalType = -1;
    int m_ProductionDelay = 20000; // ms, as last drawn
    int m_HungrySoundId = -1;
    CSaleItem m_SaleItem;
    bool m_CountsForGoal = true; // until its first arrival; saved as "pet_is_goal"
    bool m_Active = false;
    float m_Fullness = 50.0f; // saved as "pet_is_hungry"

protected:
    // The group's pictures, then the bar while the animal is on the farm.
    void Draw(vx::graphics::CRenderer& renderer) override;
    void DrawProgressBar(vx::graphics::CRenderer& renderer);

private:
    // False, after a line for the element, when the bar has no full value to measure against.
    bool HasBar() const;

    vx::graphics::CImage m_ProgressBar{nullptr}; // "scenes_game_UI_progress_animals" once configured
};

} // namespace game
