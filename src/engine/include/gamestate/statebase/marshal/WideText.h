#pragma once

#include "vx/misc/String.h"

namespace gamestate::marshal
{

// The wide text of saved states: at most 123 UTF-16 units and the terminator.
using WideText = vx::String<char16_t, 124>;

} // namespace gamestate::marshal
