#pragma once

namespace vx::gui
{

// Marks the windows among the widgets: a widget's own window is its nearest ancestor of this kind.
class CBaseWindow
{
};

} // namespace vx::gui
