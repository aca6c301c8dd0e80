/*
 * Calls back when the default output device changes, but only if its id differs from the last one
 * seen. System notifications and polled states meet in OnDefaultDeviceChanged(). The last id and
 * the callback are shared between threads under m_Lock.
 */
#include "vx/sound/DeviceChangeNotifier.h"

namespace vx::sound
{

void DeviceChangeNotifier::SetCallback(Callback callback)
{
    const std::lock_guard lock(m_Lock);
    m_Callback = std::move(callback);
}

void DeviceChangeNotifier::SeedLastDevice(std::u16string_view id)
{
    const std::lock_guard lock(m_Lock);
    m_LastDevice = ToDeviceId(id);
}

DeviceChangeNotifier::DeviceId DeviceChangeNotifier::ToDeviceId(std::u16string_view id)
{
    // Cut before storing: a longer id is not an error, and must compare equal to itself on the next look.
    return DeviceId(id.substr(0, DeviceId::Capacity() - 1));
}

void DeviceChangeNotifier::OnDefaultDeviceChanged(EDataFlow flow, EDeviceRole, const char16_t* id)
{
    if (flow != EDataFlow::Render)
        return;
    const DeviceId device = ToDeviceId(id ? std::u16string_view(id) : std::u16string_view());
    Callback callback;
    {
        const std::lock_guard lock(m_Lock);
        if (device.Text() == m_LastDevice.Text())
            return;
        m_LastDevice = device;
        // Copied under the lock and called after its release, so the callback may call into this
        // object without a deadlock.
        callback = m_Callback;
    }
    if (callback)
        callback();
}

void DeviceChangeNotifier::OnDevicePolled(const platform::SDefaultDeviceState& state)
{
    // While disconnected, the stored id is overwritten first, so the polled id is not compared
    // with the last device.
    if (!state.connected)
        SeedLastDevice(u"");
    OnDefaultDeviceChanged(EDataFlow::Render, EDeviceRole::Console, state.id.c_str());
}

} // namespace vx::sound
