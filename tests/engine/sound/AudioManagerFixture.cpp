#include "AudioManagerFixture.h"

namespace vx::sound
{

AudioManagerFixture::AudioManagerFixture()
{
    // The game clock stands still for the time system's first 20 ms: steps count from there.
    m_Clock.Advance(20);
    m_Time.Advance();
}

void AudioManagerFixture::Step(int32_t ms)
{
    m_Clock.Advance(ms);
    m_Time.Advance();
    m_Audio.Update();
}

} // namespace vx::sound
