#pragma once

#include <cstdint>
#include <vector>

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

// How one reel moves during a spin: its starting speed is drawn from [min, max), it slows by the decrement
// per second down to the screw speed, at which it crawls to its stop. "count" is read and kept.
struct CRouletteRollParams
{
    int32_t m_VelocityMin = 0;
    int32_t m_VelocityMax = 0;
    int32_t m_Screw = 0;
    int32_t m_Decrement = 0;
    int32_t m_Count = 0;

    // Whether a reel moving by these settings ever comes to rest.
    bool CanStop() const;
};

// The "roll" children of "roulette_roll_params" with the ids "roll1", "roll2", ... up to the number of
// children; a missing id is reported ("child_tag") and skipped, and anything but three sets is reported. A
// set that can never stop is reported and kept.
std::vector<CRouletteRollParams> ReadRollParams(const vx::core::CSettingsGroup& params);

} // namespace game
