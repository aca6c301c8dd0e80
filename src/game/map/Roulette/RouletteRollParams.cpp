/*
 * Reads the reels' motion settings and checks that each set can bring a reel to rest. Incomplete
 * or unusable settings are reported but do not stop the reading.
 */
#include "map/Roulette/RouletteRollParams.h"

#include "vx/core/SettingsGroup.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include <string>

namespace game
{

bool CRouletteRollParams::CanStop() const
{
    // The fastest start a spin may draw; a range that is empty starts at its lower bound.
    const int32_t fastest = m_VelocityMax > m_VelocityMin ? m_VelocityMax - 1 : m_VelocityMin;
    // A reel stops only while crawling at a positive screw speed. With no decrement it gets there
    // only if it starts at or below that speed: bounds 100 and 200 can draw 199, so a screw of 199
    // passes and 198 fails.
    return m_Screw > 0 && (m_Decrement > 0 || fastest <= m_Screw);
}

std::vector<CRouletteRollParams> ReadRollParams(const vx::core::CSettingsGroup& params)
{
    static const vx::IdString roll("roll"), id("id"), min("velocity_min_bound"), max("velocity_max_bound"),
        screw("screw"), decrement("decrement"), count("count");
    std::vector<CRouletteRollParams> read;
    const size_t children = params.Children().size();
    // Sets are fetched by id, so the result follows the numbers and not the order in the settings.
    // A skipped id leaves no gap: with "roll2" missing, "roll3" becomes index 1.
    for (size_t c = 1; c <= children; ++c)
    {
        const std::string wanted = "roll" + std::to_string(c);
        const vx::core::CSettingsGroup* const child =
            params.FindChildByAttribute(roll, id, wanted, false);
        VX_ASSERT_MSG(child, u"child_tag");
        if (!child)
            continue;
        CRouletteRollParams& set = read.emplace_back();
        set.m_VelocityMin = child->GetAttributeInt(min);
        set.m_VelocityMax = child->GetAttributeInt(max);
        set.m_Screw = child->GetAttributeInt(screw);
        set.m_Decrement = child->GetAttributeInt(decrement);
        set.m_Count = child->GetAttributeInt(count);
        if (!set.CanStop())
            VX_LOG("game", vx::misc::LogError,
                   "The roulette's reel settings '%s' never let a reel stop (screw %d, decrement %d)",
                   wanted.c_str(), set.m_Screw, set.m_Decrement);
    }
    VX_ASSERT_MSG(read.size() == 3u, u"m_rollParams.size()==3");
    return read;
}

} // namespace game
