#pragma once

#include <AL/alc.h>

namespace vx::sound
{

// Opens the device sound plays on: the system's default device unless a test or tool says otherwise.
class IDeviceOpener
{
public:
    virtual ~IDeviceOpener() = default;

    // Null when there is no device; the caller closes what it gets.
    virtual ALCdevice* OpenDevice() = 0;
    // Zero-terminated attributes for the device's context; null for its defaults.
    virtual const ALCint* GetContextAttributes() const { return nullptr; }
};

} // namespace vx::sound
