#pragma once

#include "vx/sound/openal/DeviceOpener.h"

#include <atomic>
#include <cstddef>
#include <vector>

namespace vx::test
{

// Opens OpenAL loopback devices that render float stereo at 44,100 Hz on demand, so tests judge sound by
// what comes out. Counts the opens, and can be told that the next opens find no device.
class CLoopbackDeviceOpener final : public sound::IDeviceOpener
{
public:
    static constexpr int Rate = 44100;

    ALCdevice* OpenDevice() override;
    const ALCint* GetContextAttributes() const override;

    int GetOpenCount() const { return m_Opens; }
    void RefuseOpens(int count) { m_Refusals = count; }

    // The next frames of the device in use, interleaved left and right; silence without a device.
    static std::vector<float> Render(size_t frames);

private:
    std::atomic<int> m_Opens = 0;
    std::atomic<int> m_Refusals = 0;
};

} // namespace vx::test
