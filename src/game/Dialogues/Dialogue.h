#pragma once

#include "vx/misc/String.h"

namespace game
{

// One character dialogue: what the windows use of it. The guidance subsystem builds its triggers and
// phrases.
class CDialogue
{
public:
    // Every trigger has reached its required quantity.
    bool m_TriggersReached = false;
    // The window it is shown in.
    vx::IdString m_WindowId;
};

} // namespace game
