#pragma once

namespace vx::gui
{

// Registers the engine's widget kinds with the widget factory; called once by the application's Init.
void RegisterEngineWidgets();

} // namespace vx::gui
