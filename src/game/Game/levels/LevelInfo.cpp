/*
 * Turns one level element of the settings into the fields of a level, then rates a finishing time
 * against them. Load passes the element through a small reader, which handles single numbers,
 * times and lists and logs bad values with the level's position. The medal follows from the loaded
 * time limits, and the prize follows from the medal, so both need Load to have run first.
 */
#include "Game/levels/LevelInfo.h"

#include "vx/core/SettingsGroup.h"
#include "vx/misc/Log.h"

#include <climits>
#include <cmath>

namespace game
{

namespace
{
// Reads the numbers of one level element and its entries; a present attribute that is not a number keeps
// its default after a line naming the level's position and the element.
class CLevelReader
{
public:
    explicit CLevelReader(int position) : m_Position(position) {}

    void Int(const vx::core::CSettingsGroup& element, const char* key, int32_t& out) const
    {
        const vx::IdString id(key);
        // An absent attribute is normal and stays silent; only one that is present but unreadable
        // is reported.
        if (!element.ReadInt(id, out) && element.FindAttribute(id))
            ReportBad(element, key);
    }

    // Seconds with a fraction, as milliseconds; a value that is not finite or lies beyond int
    // milliseconds is a bad number and reads 0.
    void Milliseconds(const vx::core::CSettingsGroup& element, const char* key, float& out) const
    {
        const vx::IdString id(key);
        // Read into a local first, so a rejected value never reaches the caller's field.
        float seconds = 0.0f;
        if (!element.ReadFloat(id, seconds))
        {
            if (element.FindAttribute(id))
                ReportBad(element, key);
            return;
        }
        // The product is taken in double, where INT_MAX is exact; a float would round it up to
        // 2147483648 and blur the limit. For example, 2.5 seconds gives 2500.
        const double milliseconds = double(seconds) * 1000.0;
        // NaN compares false with both limits, so it needs the finite test. 2147483 seconds still
        // passes, while 2147484 gives 2147484000, above INT_MAX, and is refused.
        if (!std::isfinite(milliseconds) || milliseconds > INT_MAX || milliseconds < INT_MIN)
        {
            ReportBad(element, key);
            return;
        }
        out = static_cast<float>(milliseconds);
    }

    // The entries of the list child `key`, one per child of any name, in document order.
    template <typename Entry, typename ReadEntry>
    std::vector<Entry> List(const vx::core::CSettingsGroup& level, const char* key, ReadEntry read) const
    {
        std::vector<Entry> entries;
        const vx::core::CSettingsGroup* list = level.FindChild(vx::IdString(key), false);
        // A level without this list gets an empty one, with no warning.
        if (!list)
            return entries;
        // Sizing up front gives each entry its default values before it is read, so a child
        // lacking an attribute still yields an entry; a plain int32_t starts at 0.
        entries.resize(list->Children().size());
        for (size_t i = 0; i < entries.size(); ++i)
            read(*list->Children()[i], entries[i]);
        return entries;
    }

private:
    void ReportBad(const vx::core::CSettingsGroup& element, const char* key) const
    {
        const std::string_view name = element.Name().Text();
        // The name is a string_view, which need not end in a zero, so its length is passed as the
        // precision.
        VX_LOG("game", vx::misc::LogWarning,
               "Level %d: element \"%.*s\" attribute \"%s\" value \"%s\" is not a number, the default is kept",
               m_Position, static_cast<int>(name.size()), name.data(), key,
               element.GetAttribute(vx::IdString(key)).c_str());
    }

    int m_Position;
};
} // namespace

// Plain numbers are only overwritten when their attribute can be read, so loading twice into one
// object keeps old values for missing attributes. The lists are replaced as a whole.
void CLevelInfo::Load(const vx::core::CSettingsGroup& level, int position)
{
    const CLevelReader read(position);
    read.Int(level, "StartMoney", m_StartMoney);
    read.Int(level, "Name", m_Name);
    read.Int(level, "TokenAward", m_TokenAward);
    read.Int(level, "GoldTime", m_GoldTime);
    read.Int(level, "SilverTime", m_SilverTime);
    read.Int(level, "Prize", m_Prize);
    read.Int(level, "SilverPrize", m_SilverPrize);
    read.Int(level, "GoldPrize", m_GoldPrize);
    read.Int(level, "EnemyKillingNum", m_EnemyKillingNum);
    read.Int(level, "GemPrize", m_GemPrize);
    read.Int(level, "UnlockWith", m_UnlockWith);
    read.Int(level, "BonusLevel", m_BonusLevel);
    // The lambdas capture by reference, which is fine because List calls them before it returns
    // and doesn't store them.
    m_StartPets = read.List<SPet>(level, "StartPets", [&](const vx::core::CSettingsGroup& e, SPet& pet) {
        read.Int(e, "Type", pet.m_Type);
        read.Int(e, "Val", pet.m_Val);
    });
    m_Goals = read.List<SGoal>(level, "Goals", [&](const vx::core::CSettingsGroup& e, SGoal& goal) {
        read.Int(e, "Type", goal.m_Type);
        read.Int(e, "Val", goal.m_Val);
    });
    m_EnemyTimes =
        read.List<SEnemyTime>(level, "EnemyTimes", [&](const vx::core::CSettingsGroup& e, SEnemyTime& enemy) {
            read.Int(e, "Type", enemy.m_Type);
            read.Int(e, "Task", enemy.m_Task);
            read.Milliseconds(e, "Time", enemy.m_Time);
        });
    m_Houses = read.List<SHouse>(level, "Houses", [&](const vx::core::CSettingsGroup& e, SHouse& house) {
        read.Int(e, "Type", house.m_Type);
        read.Int(e, "PosIndex", house.m_PosIndex);
        read.Int(e, "Upgrade", house.m_Upgrade);
    });
    m_Accessibility = read.List<SCriterion>(level, "Accessibility",
                                            [&](const vx::core::CSettingsGroup& e, SCriterion& criterion) {
                                                read.Int(e, "CritID", criterion.m_CritId);
                                                read.Int(e, "Value", criterion.m_Value);
                                            });
    // Here an entry is a bare number, not a struct, so the lambda reads straight into the list's
    // element.
    m_AccessProducts = read.List<int32_t>(level, "AccessProduct", [&](const vx::core::CSettingsGroup& e,
                                                                      int32_t& product) {
        read.Int(e, "Product", product);
    });
}

// Both limits are inclusive, and gold is tested first. With a gold time of 60 and a silver time of
// 90, 60 seconds earns gold, 61 to 90 silver and 91 bronze.
CLevelInfo::EMedal CLevelInfo::GetMedal(int32_t seconds) const
{
    if (seconds <= m_GoldTime)
        return MedalGold;
    return seconds <= m_SilverTime ? MedalSilver : MedalBronze;
}

// Pays the prize of the medal reached and nothing on top: gold doesn't add the silver or the basic
// prize.
int32_t CLevelInfo::GetPrizeFor(int32_t seconds) const
{
    switch (GetMedal(seconds))
    {
    case MedalGold:
        return m_GoldPrize;
    case MedalSilver:
        return m_SilverPrize;
    case MedalBronze:
        // Bronze leaves the switch for the basic prize below, so even a very slow finish is paid.
        break;
    }
    return m_Prize;
}

} // namespace game
