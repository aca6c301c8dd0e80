#pragma once

#include "vx/misc/String.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vx::sound
{

class CCustomSoundGroups;

// Sound groups by number and name: "other" 0, "sound" 1, "music" 2, "voice" 3, and the custom groups
// (the process's unless others are given).

// The number of a group name. Any other name logs "Can not find specified sound group '%s'" and gives 0.
uint8_t GetSoundGroupId(std::string_view name);
uint8_t GetSoundGroupId(std::string_view name, const CCustomSoundGroups& custom);
// The name of a group number. Any other number logs "Can not find specified sound group num '%d'" and gives
// "other".
IdString GetSoundGroupName(uint8_t number);
IdString GetSoundGroupName(uint8_t number, const CCustomSoundGroups& custom);
// Whether the name is a built-in or a custom group; nothing is logged.
bool IsSoundGroup(std::string_view name);
bool IsSoundGroup(std::string_view name, const CCustomSoundGroups& custom);
// Reads the process's custom groups when they are not read yet.
void LoadCustomSoundGroups();

} // namespace vx::sound
