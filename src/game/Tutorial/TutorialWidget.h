#pragma once

#include "Common/UI/LayoutWidget.h"

#include "vx/core/SettingsKey.h"
#include "vx/core/Vector2.h"

namespace game
{

// The tutorial overlay of a game window, loaded from the template "tutorial". The guidance subsystem
// places its hints; until then it shows what its template holds.
class CTutorialWidget : public CLayoutWidget
{
public:
    // The overlay of a window of that size: the window's size, above every other child.
    static vx::misc::CPtr<vx::gui::CWidget> MakeOverlay(const vx::core::CVector2& windowSize);

    // Refreshes the overlay with its window's id.
    void OnUpdate() override;
    // Each frame of its window, with the window's id.
    void Refresh(vx::core::CSettingsKey /*windowId*/) {}
    // Whether the step shown asks the level to wait for its click; no step is shown yet.
    bool CatchesClicks() const { return false; }
};

} // namespace game
