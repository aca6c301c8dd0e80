/*
 * Reads the pending error of OpenAL, or of one ALC device, and logs it by name with the call and
 * place it came from. Both checks return true when there was an error, so a caller can branch on
 * the same check that writes the log.
 */
#include "vx/sound/openal/AlError.h"

#include "vx/misc/Log.h"

#include <AL/al.h>

namespace vx::sound
{
namespace
{

constexpr const char* s_LogCategory = "OpenAL";

struct SErrorName
{
    int code;
    const char* name;
};

constexpr SErrorName s_AlErrors[] = {
    {AL_INVALID_NAME, "AL_INVALID_NAME"},           {AL_INVALID_ENUM, "AL_INVALID_ENUM"},
    {AL_INVALID_VALUE, "AL_INVALID_VALUE"},         {AL_INVALID_OPERATION, "AL_INVALID_OPERATION"},
    {AL_OUT_OF_MEMORY, "AL_OUT_OF_MEMORY"},
};

constexpr SErrorName s_AlcErrors[] = {
    {ALC_INVALID_DEVICE, "ALC_INVALID_DEVICE"}, {ALC_INVALID_CONTEXT, "ALC_INVALID_CONTEXT"},
    {ALC_INVALID_ENUM, "ALC_INVALID_ENUM"},     {ALC_INVALID_VALUE, "ALC_INVALID_VALUE"},
    {ALC_OUT_OF_MEMORY, "ALC_OUT_OF_MEMORY"},
};

// A code that is not in the table still gives printable text, so the log line does not receive
// null.
template <size_t N> const char* NameOf(const SErrorName (&names)[N], int code)
{
    for (const SErrorName& entry : names)
    {
        if (entry.code == code)
            return entry.name;
    }
    return "unknown error";
}

} // namespace

bool CheckAlError(const char* call, const char* file, int line)
{
    // Reading the error also clears it, so a check belongs right after its call; otherwise it
    // reports the failure of an earlier one.
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR)
        return false;
    VX_LOG(s_LogCategory, misc::LogError, "OpenAL error %s in %s (%s, line %i)", NameOf(s_AlErrors, error), call,
           file, line);
    return true;
}

bool CheckAlcError(ALCdevice* device, const char* call, const char* file, int line)
{
    // ALC keeps its errors per device, apart from the AL ones.
    const ALCenum error = alcGetError(device);
    if (error == ALC_NO_ERROR)
        return false;
    VX_LOG(s_LogCategory, misc::LogError, "ALC error %s in %s (%s, line %i)", NameOf(s_AlcErrors, error), call,
           file, line);
    return true;
}

} // namespace vx::sound
