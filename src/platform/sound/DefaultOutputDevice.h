#pragma once

#include <AL/alc.h>

#include <string>

namespace vx::platform
{

// What the sound's device watcher sees of the output: the system's default device and whether the
// device in use still answers.
struct SDefaultDeviceState
{
    std::u16string id;
    bool connected = true;
};

// The name of the system's default output device as OpenAL lists it now; empty when there is none.
std::u16string QueryDefaultOutputDevice();
// False once an open device reports that it has been disconnected.
bool IsDeviceConnected(ALCdevice* device);

} // namespace vx::platform
