/*
 * Translates between sound group names and their 8-bit numbers. Built-in groups are searched
 * before custom ones, so a custom entry can not take over a built-in name or number. Overloads
 * without a group list use the process-wide one. A failed lookup logs an error and falls back to
 * group 0, while IsSoundGroup() makes the same search without logging.
 */
#include "vx/sound/SoundGroups.h"

#include "vx/misc/Log.h"
#include "vx/sound/CustomSoundGroups.h"

#include <string>

namespace vx::sound
{
namespace
{

// The place in the array is the number, so "music" is 2. Reordering would change the meaning of
// numbers already written to asset records.
constexpr const char* s_BuiltInGroups[] = {"other", "sound", "music", "voice"};

std::optional<uint8_t> FindSoundGroup(std::string_view name, const CCustomSoundGroups& custom)
{
    for (uint8_t id = 0; id < std::size(s_BuiltInGroups); ++id)
    {
        if (s_BuiltInGroups[id] == name)
            return id;
    }
    return custom.FindNumber(name);
}

} // namespace

uint8_t GetSoundGroupId(std::string_view name)
{
    return GetSoundGroupId(name, CCustomSoundGroups::Instance());
}

uint8_t GetSoundGroupId(std::string_view name, const CCustomSoundGroups& custom)
{
    if (const std::optional<uint8_t> number = FindSoundGroup(name, custom))
        return *number;
    VX_LOG("sound", misc::LogError, "Can not find specified sound group '%s'", std::string(name).c_str());
    return 0;
}

IdString GetSoundGroupName(uint8_t number)
{
    return GetSoundGroupName(number, CCustomSoundGroups::Instance());
}

IdString GetSoundGroupName(uint8_t number, const CCustomSoundGroups& custom)
{
    if (number < std::size(s_BuiltInGroups))
        return IdString(s_BuiltInGroups[number]);
    if (const std::optional<IdString> name = custom.FindName(number))
        return *name;
    VX_LOG("sound", misc::LogError, "Can not find specified sound group num '%d'", number);
    return IdString(s_BuiltInGroups[0]);
}

bool IsSoundGroup(std::string_view name)
{
    return IsSoundGroup(name, CCustomSoundGroups::Instance());
}

bool IsSoundGroup(std::string_view name, const CCustomSoundGroups& custom)
{
    return FindSoundGroup(name, custom).has_value();
}

void LoadCustomSoundGroups()
{
    // Called for its side effect: the list is read now and not at the first lookup.
    CCustomSoundGroups::Instance();
}

} // namespace vx::sound
