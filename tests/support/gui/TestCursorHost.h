#pragma once

#include "vx/gui/CursorManager.h"

namespace vx::test
{

// The process-wide cursor manager, which widgets set their cursor through, over a fake host installed at
// the first call; both live until the process ends.
gui::CCursorManager& TestCursors();

} // namespace vx::test
