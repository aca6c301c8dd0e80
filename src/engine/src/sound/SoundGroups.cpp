#include "vx/sound/SoundGroups.h"

#include "vx/misc/Log.h"

#include <string>

namespace vx::sound
{
namespace
{

constexpr std::string_view s_BuiltInGroups[] = {"other", "sound", "music", "voice"};

} // namespace

uint8_t GetSoundGroupId(std::string_view name)
{
    for (uint8_t id = 0; id < std::size(s_BuiltInGroups); ++id)
    {
        if (s_BuiltInGroups[id] == name)
            return id;
    }
    VX_LOG("sound", misc::LogError, "Can not find specified sound group '%s'", std::string(name).c_str());
    return 0;
}

} // namespace vx::sound
