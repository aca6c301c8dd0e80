#pragma once

#include "vx/core/TimeGroup.h"
#include "vx/misc/String.h"

namespace qe
{

// The log category of the scene and script engine.
inline constexpr char QeLog[] = "qe";
// The time group timed actions run in by default.
inline const vx::core::TimeGroupName ActionsTimeGroup("qe_actions");
// The folder of the levels, found through the file-access providers.
inline constexpr char16_t LevelsFolder[] = u"levels";
inline constexpr char16_t LevelSourceName[] = u"level.xml";
inline constexpr char16_t PrebuiltLevelMask[] = u"_b_*.xml";
// The object property that names a render effect.
inline const vx::IdString RenderEffectProperty("render_effect");
// The registered classes of the mask markers.
inline constexpr char MaskBeginClass[] = "mask_begin";
inline constexpr char MaskEndClass[] = "mask_end";

} // namespace qe
