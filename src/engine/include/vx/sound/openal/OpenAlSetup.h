#pragma once

#include "platform/sound/DefaultDeviceWatcher.h"
#include "vx/core/TimeSystem.h"

#include <chrono>

namespace vx::sound
{

class IDeviceOpener;

// How the sound output is opened and kept running.
struct SOpenAlSetup
{
    // The clock of resumed positions after a device change; null for the process-wide time system.
    const core::CTimeSystem* timeSystem = nullptr;
    // Null for the system's default device.
    IDeviceOpener* opener = nullptr;
    // The streaming thread and the device watcher; without them the owner streams and reports by hand.
    bool startThreads = true;
    // What the watcher looks at; empty for the OpenAL default device and the connection of the one in use.
    platform::CDefaultDeviceWatcher::Probe probe;
    std::chrono::milliseconds watchPeriod{1000};
};

} // namespace vx::sound
