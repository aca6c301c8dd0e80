#pragma once

#include "vx/sound/openal/OpenAlPool.h"
#include "vx/sound/openal/OpenAlSetup.h"

#include <string_view>

namespace vx::sound
{

// Opens the device and its context; true when a context is current. Without a device, reports "Cannot
// initialize audio subsystem." once and the sound stays silent. The first time (firstTime) it also keeps the
// setup, creates the source pool and starts watching the default device, with or without a device.
bool InitOpenAl(bool firstTime, const SOpenAlSetup& setup = {});
// The default output device changed: every source moves to the new one.
void ReopenAudioDevice();
// Ends the watching, destroys the pool and closes the context and the device.
void ShutdownOpenAl();

// The pool while the sound output is open; null before InitOpenAl and after ShutdownOpenAl.
COpenAlPool* GetOpenAlPool();
// The device in use; null while there is none.
ALCdevice* GetOpenAlDevice();
// Reports the id as the new default output device, on the caller's thread, as the watcher would.
void SimulateDefaultDeviceChange(std::u16string_view id);

} // namespace vx::sound
