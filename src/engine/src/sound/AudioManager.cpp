/*
 * Runs the base audio manager on OpenAL and, at a high enough debug level, periodically writes how
 * many live sounds each type has. The constructor starts OpenAL before fetching its pool, and the
 * destructor undoes this in reverse.
 */
#include "vx/sound/AudioManager.h"

#include "vx/fs/ApplicationInfo.h"
#include "vx/misc/SystemClock.h"
#include "vx/sound/SoundsFactory.h"
#include "vx/sound/openal/OpenAl.h"

#include <cstdio>
#include <map>

namespace vx::sound
{
namespace
{

constexpr int64_t s_StatisticsPeriodMs = 5000;
constexpr int32_t s_StatisticsDebugLevel = 3;

SOpenAlSetup WithTimeSystem(SOpenAlSetup setup, const core::CTimeSystem& timeSystem)
{
    setup.timeSystem = &timeSystem;
    return setup;
}

} // namespace

CAudioManager::CAudioManager(core::CTimeSystem& timeSystem, const SAudioOptions& options)
    : CBaseAudioManager(timeSystem), m_Options(options)
{
    m_Initialized = InitOpenAl(true, WithTimeSystem(options.output, timeSystem));
    m_Pool = GetOpenAlPool();
}

CAudioManager::~CAudioManager()
{
    // Every sound gives its source back before the pool goes.
    StopAndClearAll();
    // The base destructor still runs after this body and must not find the old pool.
    m_Pool = nullptr;
    ShutdownOpenAl();
}

void CAudioManager::Update()
{
    CBaseAudioManager::Update();
    // A negative option means the application's own debug level applies.
    const int32_t debug =
        m_Options.debugLevel >= 0 ? m_Options.debugLevel : fs::CApplicationInfo::Instance().GetDebug();
    if (debug < s_StatisticsDebugLevel)
        return;
    const misc::IClock& clock = m_Options.tickClock ? *m_Options.tickClock : misc::CSystemClock::Instance();
    const int64_t now = clock.NowMs();
    // The first pass only starts the period. Started at 1000 ms, nothing is written at 6000, but a
    // file is at 6001.
    if (!m_StatisticsTick)
        m_StatisticsTick = now;
    if (now - *m_StatisticsTick <= s_StatisticsPeriodMs)
        return;
    m_StatisticsTick = now;
    WriteStatistics();
}

void CAudioManager::WriteStatistics()
{
    const std::filesystem::path path =
        m_Options.statisticsFolder / (std::string("sound_stat_") + m_NextStatistics++);
    std::FILE* file = std::fopen(path.c_str(), "wt");
    if (!file)
        return;
    std::map<const CSoundType*, int> live;
    // Counting by type address lets the names be matched below; types without live sounds get no
    // line.
    for (const auto& [id, sound] : GetSounds())
        ++live[&sound.GetType()];
    if (g_SoundsFactory)
    {
        g_SoundsFactory->ForEachType(
            [&](const IdString& name, const CSoundType& type)
            {
                const auto found = live.find(&type);
                if (found != live.end())
                    std::fprintf(file, "%20s %i\n", name.CStr(), found->second);
            });
    }
    std::fclose(file);
}

} // namespace vx::sound
