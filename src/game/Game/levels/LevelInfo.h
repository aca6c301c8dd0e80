#pragma once

#include <cstdint>
#include <vector>

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

// One level definition of the application's level table: money, medal times and prizes, the animals,
// houses and predators of the level, its goals, entry criteria and the products the airplane may bring.
class CLevelInfo
{
public:
    static constexpr int32_t InitialBestTime = 6000; // s

    // The medal of a finished level, numbered as the profile's records keep it.
    enum EMedal : int32_t
    {
        MedalBronze = 0,
        MedalSilver = 1,
        MedalGold = 2,
    };

    struct SPet // StartPets: Val animals of type Type
    {
        int32_t m_Type = 0;
        int32_t m_Val = 0;
    };
    struct SGoal
    {
        int32_t m_Type = 0;
        int32_t m_Val = 0;
    };
    struct SEnemyTime // Type 0 a bear, any other a ferret
    {
        int32_t m_Type = 0;
        int32_t m_Task = 0;
        float m_Time = 0.0f; // ms of play, finite and within int milliseconds
    };
    struct SHouse
    {
        int32_t m_Type = 0;
        int32_t m_PosIndex = 0; // 0 to 5
        int32_t m_Upgrade = 0;
    };
    struct SCriterion // the shop's house item of type CritID needs upgrade level Value or more
    {
        int32_t m_CritId = 0;
        int32_t m_Value = 0;
    };

    // The definition from one level element, the position-th of the table (named in log lines). An
    // attribute that is not a number keeps its default (0) after a line naming the level and element.
    void Load(const vx::core::CSettingsGroup& level, int position = 0);

    int32_t GetStartMoney() const { return m_StartMoney; }
    // The level number: its title, its save file, the profile's last level.
    int32_t GetName() const { return m_Name; }
    int32_t GetBestTime() const { return m_BestTime; }
    int32_t GetTokenAward() const { return m_TokenAward; }
    int32_t GetGoldTime() const { return m_GoldTime; }
    int32_t GetSilverTime() const { return m_SilverTime; }
    int32_t GetPrize() const { return m_Prize; }
    int32_t GetSilverPrize() const { return m_SilverPrize; }
    int32_t GetGoldPrize() const { return m_GoldPrize; }
    int32_t GetEnemyKillingNum() const { return m_EnemyKillingNum; }
    int32_t GetGemPrize() const { return m_GemPrize; }
    int32_t GetUnlockWith() const { return m_UnlockWith; }
    bool IsBonusLevel() const { return m_BonusLevel != 0; }

    const std::vector<SPet>& GetStartPets() const { return m_StartPets; }
    const std::vector<SGoal>& GetGoals() const { return m_Goals; }
    const std::vector<SEnemyTime>& GetEnemyTimes() const { return m_EnemyTimes; }
    const std::vector<SHouse>& GetHouses() const { return m_Houses; }
    const std::vector<SCriterion>& GetAccessibility() const { return m_Accessibility; }
    const std::vector<int32_t>& GetAccessProducts() const { return m_AccessProducts; }

    // Gold for at most GoldTime whole seconds, else silver for at most SilverTime, else bronze.
    EMedal GetMedal(int32_t seconds) const;
    // GoldPrize, SilverPrize or Prize for that medal.
    int32_t GetPrizeFor(int32_t seconds) const;

private:
    int32_t m_StartMoney = 0;
    int32_t m_Name = 0;
    int32_t m_BestTime = InitialBestTime;
    int32_t m_TokenAward = 0;
    int32_t m_GoldTime = 0;
    int32_t m_SilverTime = 0;
    int32_t m_Prize = 0;
    int32_t m_SilverPrize = 0;
    int32_t m_GoldPrize = 0;
    int32_t m_EnemyKillingNum = 0;
    int32_t m_GemPrize = 0;
    int32_t m_UnlockWith = 0;
    int32_t m_BonusLevel = 0;
    std::vector<SPet> m_StartPets;
    std::vector<SGoal> m_Goals;
    std::vector<SEnemyTime> m_EnemyTimes;
    std::vector<SHouse> m_Houses;
    std::vector<SCriterion> m_Accessibility;
    std::vector<int32_t> m_AccessProducts;
};

} // namespace game
