#pragma once

#include "Common/UI/NormalEffectConfig.h"
#include "Common/UI/ScaleEffectConfig.h"

#include <memory>
#include <string_view>

namespace game
{

// The button tweens' configurations: the "effect" elements of the application settings' "config" /
// "tween_effects", found by "id". Absent numbers read 0. An id that is not there gives null, so the
// button goes without that effect; it is logged, as is a missing "tween_effects".
std::unique_ptr<CNormalEffectConfig> LoadNormalEffectConfig(std::string_view id);
std::unique_ptr<CScaleEffectConfig> LoadScaleEffectConfig(std::string_view id);

} // namespace game
