#include "vx/gui/EngineWidgets.h"

namespace vx::gui
{

void RegisterEngineWidgets() {}

} // namespace vx::gui
