/*
 * Hands the sound system a software device that renders only when asked, with a refusal counter to
 * play out a missing device.
 */
#include "support/LoopbackDeviceOpener.h"

#include "vx/sound/openal/OpenAl.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

namespace vx::test
{

ALCdevice* CLoopbackDeviceOpener::OpenDevice()
{
    // Refused opens count too: on a fresh opener, RefuseOpens(2) and three calls give null, null
    // and a device, and a count of 3.
    ++m_Opens;
    if (m_Refusals > 0)
    {
        --m_Refusals;
        return nullptr;
    }
    return alcLoopbackOpenDeviceSOFT(nullptr);
}

const ALCint* CLoopbackDeviceOpener::GetContextAttributes() const
{
    // Key and value pairs ended by 0; static because the caller gets a bare pointer.
    static const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                        ALC_FLOAT_SOFT, ALC_FREQUENCY, Rate, 0};
    return attributes;
}

std::vector<float> CLoopbackDeviceOpener::Render(size_t frames)
{
    std::vector<float> out(frames * 2, 0.0f);
    if (ALCdevice* device = sound::GetOpenAlDevice())
        alcRenderSamplesSOFT(device, out.data(), static_cast<ALCsizei>(frames));
    return out;
}

} // namespace vx::test
