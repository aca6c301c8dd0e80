#pragma once

#include "vx/misc/String.h"

namespace qe::scripts
{

class CMinigameBlock;

// A minigame a minigame block starts once its inputs are in. The block completes after it has been
// activated (a finished minigame's host, or a developer marker, activates it).
class IMinigame
{
public:
    virtual ~IMinigame() = default;

    // Called once, right after creation, with the block that started it.
    virtual void Start(CMinigameBlock& block) = 0;
    virtual void OnBlockActivated() = 0;
    // The top-level scene object the block's developer marker stands on; empty for none.
    virtual vx::IdString GetMarkedObjectId() const = 0;
};

} // namespace qe::scripts
