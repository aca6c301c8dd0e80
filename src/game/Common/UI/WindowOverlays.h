#pragma once

#include "vx/core/Vector2.h"
#include "vx/gui/Widget.h"
#include "vx/misc/Ptr.h"

#include <vector>

namespace game
{

// The overlays every game window puts over its own layout in its set-up, made by the folders that define
// them (the tutorial's hints, the dialogue bubble) in the order installed. The application installs the
// makers at start-up and takes them away at its end; without them a window has no overlay.
class CWindowOverlays
{
public:
    // A new overlay for a window of that size.
    using Maker = vx::misc::CPtr<vx::gui::CWidget> (*)(const vx::core::CVector2& windowSize);

    // Replaces the makers.
    static void Install(std::vector<Maker> makers);
    // One overlay of each maker joins the window.
    static void AddTo(vx::gui::CBaseWidget& window);
};

} // namespace game
