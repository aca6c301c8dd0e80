#pragma once

#include "vx/gui/ProgressBarWidget.h"

namespace game
{

// The engine's progress bar with a value read from its element and an upright form. A clone is a plain
// engine bar.
class CProgressWidget : public vx::gui::CProgressBarWidget
{
public:
    // The engine bar's attributes, "vertical" and "value" (0 to 1; beyond the range it is clamped).
    void LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates) override;
    // Upright, the bar runs from the widget's origin upward: the horizontal bar turned a quarter
    // counter-clockwise about the origin.
    void Render(vx::graphics::CRenderer& renderer) override;

private:
    bool m_Vertical = false;
};

} // namespace game
