#pragma once

#include "vx/core/TimerHandle.h"
#include "vx/fs/FileData.h"
#include "vx/sound/BaseSound.h"

#include <cstdint>
#include <limits>

namespace vx::sound
{

// A loaded sound asset: its encoded data, the defaults of every sound played from it, and its limits on
// concurrent plays. The sounds factory fills and owns it; ramps given to a type are not run on it but copied
// into every sound started afterwards.
class CSoundType final : public CBaseSound
{
public:
    // Clock and ramps in the audio manager's time group, or in the root group while there is no manager.
    CSoundType();
    explicit CSoundType(core::CTimeGroup& group);

    // The type's audio clock, ms: starts and resumes are timed on it.
    float GetAudioClock() const;
    // A play is refused, and a resume stops its sound, while as many sounds as allowed play or the last
    // start is closer than the concurrent play delay (when that is not negative).
    bool IsAtConcurrencyLimit() const;

    fs::CFileData m_FileData;           // owned by the sounds factory
    double m_DurationMs = -1.0;         // -1 until a sound of the type has started
    int32_t m_PlayingCount = 0;         // started and not stopped, paused or finished
    // Audio clock of the last start or resume; before the first, so long ago that no delay holds a play back.
    float m_LastStartTime = -std::numeric_limits<float>::infinity();
    uint8_t m_MaxConcurrentPlays = 255; // 0 never plays
    float m_ConcurrentPlayDelay = -1.0f; // ms between starts; negative: no minimum

private:
    core::CTimerHandle m_Clock;
};

} // namespace vx::sound
