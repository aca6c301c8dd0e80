#pragma once

#include "platform/sound/DefaultOutputDevice.h"
#include "vx/misc/String.h"

#include <functional>
#include <mutex>
#include <string_view>

namespace vx::sound
{

enum class EDataFlow
{
    Render,
    Capture,
};

enum class EDeviceRole
{
    Console,
    Multimedia,
    Communications,
};

// Turns reports of the system's default output device into one callback per new device. The system reports
// a new default once per role; only the first report of a new id acts.
class DeviceChangeNotifier
{
public:
    using Callback = std::function<void()>;
    using DeviceId = String<char16_t, 124>;

    // An empty callback ends the notifications.
    void SetCallback(Callback callback);
    // The device in use at start: reporting it again changes nothing.
    void SeedLastDevice(std::u16string_view id);

    // Calls the callback, on the caller's thread, when a render device other than the last one is reported.
    // A null id counts as empty; ids are compared on their first 123 units.
    void OnDefaultDeviceChanged(EDataFlow flow, EDeviceRole role, const char16_t* id);
    // One look of the device watcher. A device that was lost is forgotten first, so it opens again when it
    // comes back under the same name.
    void OnDevicePolled(const platform::SDefaultDeviceState& state);

private:
    static DeviceId ToDeviceId(std::u16string_view id);

    std::mutex m_Lock;
    Callback m_Callback;
    DeviceId m_LastDevice;
};

} // namespace vx::sound
