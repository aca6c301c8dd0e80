#pragma once

#include "SoundTypes.h"

#include "vx/core/TimeSystem.h"
#include "vx/sound/BaseAudioManager.h"

#include "support/FakeSoundSourcePool.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

namespace vx::sound
{

// The audio manager on fake sources with sound types of its own, and a game clock that moves only in steps:
// each step advances the time system and updates the manager once. Cases reach its members directly.
class AudioManagerFixture : public testing::Test
{
public:
    AudioManagerFixture();

    CSoundType& AddType(const char* name, const CSoundTypes::Attributes& attributes = {})
    {
        return m_Types.Add(name, attributes);
    }
    // Plays with the type's values.
    int32_t Play(const char* name) { return m_Audio.PlaySound(IdString(name), -2.0f, -2.0f, -2, -2, -2.0f); }
    // The fake source the last play or restart got.
    test::CFakeSoundSource& Source() { return *m_Pool.Last(); }
    void Step(int32_t ms);

    test::CManualClock m_Clock;
    core::CTimeSystem m_Time{m_Clock};
    test::CFakeSoundSourcePool m_Pool;
    CBaseAudioManager m_Audio{m_Time, &m_Pool};
    CSoundTypes m_Types{m_Audio};
};

} // namespace vx::sound
