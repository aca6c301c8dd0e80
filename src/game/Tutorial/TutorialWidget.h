#pragma once

#include "Common/UI/LayoutWidget.h"

#include "vx/core/SettingsKey.h"

namespace game
{

// The tutorial overlay of a game window, loaded from the template "tutorial". The guidance subsystem
// places its hints; until then it shows what its template holds.
class CTutorialWidget : public CLayoutWidget
{
public:
    // Each frame of its window, with the window's id.
    void Refresh(vx::core::CSettingsKey /*windowId*/) {}
};

} // namespace game
