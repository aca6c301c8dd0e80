#pragma once

#include "vx/misc/String.h"

namespace vx::gui
{
class CBaseWidget;
class CWidget;
} // namespace vx::gui

namespace game
{

// The child "amenity_icon" anywhere below the widget shows the image; null when the widget has none or it is
// no image widget.
vx::gui::CWidget* SetAmenityIconImage(vx::gui::CBaseWidget& widget, const vx::IdString& imageId);
// The child "amenity_icon" anywhere below the widget becomes visible and usable: a disabled button is
// enabled, the disabled and hidden flags are cleared. Null when the widget has none.
vx::gui::CWidget* ShowAmenityIcon(vx::gui::CBaseWidget& widget);

} // namespace game
