/*
 * Implements the state changes and bookkeeping of the fake sound sources and their pool.
 */
#include "support/FakeSoundSourcePool.h"

namespace vx::test
{

void CFakeSoundSource::Play()
{
    // A Play on a playing or paused source changes nothing and is not counted.
    if (m_State != EState::Stopped)
        return;
    m_State = EState::Playing;
    ++m_Plays;
}

void CFakeSoundSource::Pause()
{
    if (m_State == EState::Playing)
        m_State = EState::Paused;
}

void CFakeSoundSource::Resume()
{
    if (m_State == EState::Paused)
        m_State = EState::Playing;
}

void CFakeSoundSource::Seek(double seconds)
{
    m_Position = seconds;
    m_State = EState::Playing;
    ++m_Seeks;
}

sound::ISoundSource* CFakeSoundSourcePool::AcquireSource(const void* data, uint32_t size)
{
    ++m_Acquires;
    // m_Free caps the sources in use at once. Refused requests still count in m_Acquires.
    if (!data || size == 0 || m_InUse >= m_Free)
        return nullptr;
    ++m_InUse;
    // Growing a deque at its end leaves earlier elements in place, so pointers already handed out
    // stay valid.
    CFakeSoundSource& source = m_Sources.emplace_back();
    source.m_Duration = m_Duration;
    return &source;
}

void CFakeSoundSourcePool::ReleaseSource(sound::ISoundSource* source)
{
    auto* fake = static_cast<CFakeSoundSource*>(source);
    if (!fake)
        return;
    if (fake->m_Released)
    {
        ++m_DoubleReleases;
        return;
    }
    fake->m_Released = true;
    fake->m_State = CFakeSoundSource::EState::Stopped;
    --m_InUse;
}

} // namespace vx::test
