#pragma once

#include "vx/misc/String.h"

namespace vx::gui
{

// Plays a GUI sound with the sound asset's own pan, volume, priority and repeat count. The empty id is
// passed on like any other; nothing plays without an audio manager.
void PlayGuiSound(const IdString& sound);

} // namespace vx::gui
