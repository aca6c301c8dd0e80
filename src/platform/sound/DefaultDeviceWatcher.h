#pragma once

#include "platform/sound/DefaultOutputDevice.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vx::platform
{

// Looks at the default output device about once a period on a thread of its own and reports every look
// to the listener, on that thread; the listener decides what counts as a change.
class CDefaultDeviceWatcher
{
public:
    using Probe = std::function<SDefaultDeviceState()>;
    using Listener = std::function<void(const SDefaultDeviceState&)>;
    // Starts a joinable thread running function(argument), as the engine's thread start does.
    using ThreadStarter = std::thread (*)(void (*function)(void*), void* argument);

    // Without a starter no thread runs and the owner polls by hand.
    CDefaultDeviceWatcher(Probe probe, Listener listener, std::chrono::milliseconds period,
                          ThreadStarter starter);
    // Wakes the thread and waits for it; no report comes after this returns.
    ~CDefaultDeviceWatcher();
    CDefaultDeviceWatcher(const CDefaultDeviceWatcher&) = delete;
    CDefaultDeviceWatcher& operator=(const CDefaultDeviceWatcher&) = delete;

    // One look, reported on the caller's thread.
    void PollOnce() { m_Listener(m_Probe()); }

private:
    static void Run(void* watcher);

    const Probe m_Probe;
    const Listener m_Listener;
    const std::chrono::milliseconds m_Period;
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    bool m_Stop = false;
    std::thread m_Thread;
};

} // namespace vx::platform
