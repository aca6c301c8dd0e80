#pragma once

#include "vx/core/TimeSystem.h"
#include "vx/sound/SoundSourcePool.h"
#include "vx/sound/openal/AlSource.h"

#include <array>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vx::sound
{

// The 64 sources every sound plays through, and the thread that keeps their buffer queues filled. Created
// with the sound output, before or without a context; the sources get their OpenAL objects and streaming
// starts with the first context.
class COpenAlPool final : public ISoundSourcePool
{
public:
    static constexpr size_t PoolSize = 64;
    static constexpr int StreamingPeriodMs = 20;

    // Without the streaming thread the owner calls StreamOnce.
    COpenAlPool(const core::CTimeSystem& timeSystem, bool streamingThread);
    // Stops and joins the streaming thread, then stops every source.
    ~COpenAlPool() override;
    COpenAlPool(const COpenAlPool&) = delete;
    COpenAlPool& operator=(const COpenAlPool&) = delete;

    CAlSource* AcquireSource(const void* data, uint32_t size) override;
    void ReleaseSource(ISoundSource* source) override;

    // A context is current: every source gets its OpenAL objects, and streaming starts.
    void OnContextCreated();
    // One pass of the streaming thread.
    void StreamOnce();
    // Holds the pool while the device is replaced: suspends every source, runs reopen (true when a new
    // context is current) and resumes them, on the new context when there is one.
    void ChangeDevice(const std::function<bool()>& reopen);

private:
    static void StreamingThread(void* pool);
    void StartStreaming();

    const core::CTimeSystem& m_TimeSystem;
    const bool m_StreamingThreadWanted;
    std::array<CAlSource, PoolSize> m_Sources;
    bool m_ContextReady = false;
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    bool m_StopStreaming = false;
    std::thread m_Thread;
};

} // namespace vx::sound
