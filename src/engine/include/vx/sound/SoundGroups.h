#pragma once

#include <cstdint>
#include <string_view>

namespace vx::sound
{

// The number of a lower-case sound group name: "other" 0, "sound" 1, "music" 2, "voice" 3. Any other
// name logs "Can not find specified sound group '%s'" and gives 0.
uint8_t GetSoundGroupId(std::string_view name);

} // namespace vx::sound
