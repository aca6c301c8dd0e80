#include "platform/sound/DefaultOutputDevice.h"

#include "platform/shell/Utf16.h"

#include <AL/alext.h>

namespace vx::platform
{

std::u16string QueryDefaultOutputDevice()
{
    // The default is the first device of the list, which OpenAL enumerates again only when the whole list
    // is asked for.
    alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER);
    const ALCchar* name = alcGetString(nullptr, ALC_DEFAULT_ALL_DEVICES_SPECIFIER);
    return name ? Utf8ToUtf16(name) : std::u16string();
}

bool IsDeviceConnected(ALCdevice* device)
{
    if (!alcIsExtensionPresent(device, "ALC_EXT_disconnect"))
        return true;
    ALCint connected = 1;
    alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
    return connected != 0;
}

} // namespace vx::platform
