#pragma once

#include "vx/sound/SoundSource.h"
#include "vx/sound/SoundSourcePool.h"

#include <cstdint>
#include <deque>

namespace vx::test
{

// A playback source that plays nothing: it keeps what it was told, and the test says when it has played out.
class CFakeSoundSource final : public sound::ISoundSource
{
public:
    enum class EState
    {
        Playing,
        Paused,
        Stopped,
    };

    void Play() override;
    void Pause() override;
    void Resume() override;
    void Stop() override { m_State = EState::Stopped; }
    void Update() override { ++m_Updates; }
    void SetGain(float gain) override { m_Gain = gain; }
    bool IsStopped() override { return m_State == EState::Stopped; }
    void SetLooping(bool looping) override { m_Looping = looping; }
    double GetPosition() override { return m_Position; }
    void Seek(double seconds) override;
    double GetDuration() override { return m_Duration; }

    // The stream has ended and the last buffer has played.
    void PlayOut() { m_State = EState::Stopped; }

    EState m_State = EState::Stopped;
    float m_Gain = 1.0f;
    bool m_Looping = false;
    double m_Position = 0.0; // s
    double m_Duration = 2.0; // s
    int m_Plays = 0;
    int m_Seeks = 0;
    int m_Updates = 0;
    bool m_Released = false;
};

// Hands out fake sources, as many as it is told are free.
class CFakeSoundSourcePool final : public sound::ISoundSourcePool
{
public:
    sound::ISoundSource* AcquireSource(const void* data, uint32_t size) override;
    void ReleaseSource(sound::ISoundSource* source) override;

    // The source handed out last; null before the first.
    CFakeSoundSource* Last() { return m_Sources.empty() ? nullptr : &m_Sources.back(); }
    int InUse() const { return m_InUse; }

    int m_Free = 64;
    double m_Duration = 2.0; // s, of every source handed out from now on
    int m_Acquires = 0;
    int m_DoubleReleases = 0; // releases of a source already given back

private:
    std::deque<CFakeSoundSource> m_Sources;
    int m_InUse = 0;
};

} // namespace vx::test
