#pragma once

#include <AL/alc.h>

namespace vx::sound
{

// After an AL call: when the AL error state is set, logs "OpenAL error" with the error's name, the call and
// its place (category "OpenAL", level 3) and answers true. Execution goes on either way.
bool CheckAlError(const char* call, const char* file, int line);
// The same for the device's ALC error state, logged as "ALC error".
bool CheckAlcError(ALCdevice* device, const char* call, const char* file, int line);

} // namespace vx::sound

#define VX_AL_CHECK(call) ::vx::sound::CheckAlError(call, __FILE__, __LINE__)
#define VX_ALC_CHECK(device, call) ::vx::sound::CheckAlcError(device, call, __FILE__, __LINE__)
