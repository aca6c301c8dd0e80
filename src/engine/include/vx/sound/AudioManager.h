#pragma once

#include "vx/sound/BaseAudioManager.h"
#include "vx/sound/openal/OpenAlSetup.h"

#include <filesystem>
#include <optional>

namespace vx::misc
{
class IClock;
}

namespace vx::sound
{

struct SAudioOptions
{
    // How the output opens; its time system is the manager's.
    SOpenAlSetup output;
    // Where the sound statistics files go; empty for the working folder.
    std::filesystem::path statisticsFolder;
    // The tick of the statistics; null for the system clock.
    const misc::IClock* tickClock = nullptr;
    // Statistics are written from debug level 3; negative: the application information's level.
    int32_t debugLevel = -1;
};

// The audio manager on OpenAL: opens the sound output and its source pool when created and closes them
// when destroyed. With debug level 3 or more it writes every 5 s which sounds live into "sound_stat_A",
// "sound_stat_B" and so on.
class CAudioManager final : public CBaseAudioManager
{
public:
    explicit CAudioManager(core::CTimeSystem& timeSystem = core::CTimeSystem::Instance(),
                           const SAudioOptions& options = {});
    ~CAudioManager() override;

    void Update() override;

private:
    void WriteStatistics();

    const SAudioOptions m_Options;
    std::optional<int64_t> m_StatisticsTick; // ms of the last file, or of the first update
    char m_NextStatistics = 'A';
};

} // namespace vx::sound
