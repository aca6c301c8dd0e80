#pragma once

#include "vx/core/Color.h"
#include "vx/gui/LabelWidget.h"

namespace game
{

// The engine's label drawn over a shadow of itself, optionally turned and scaled about the middle of its
// text rectangle. A clone is a plain engine label.
class CLabelExtWidget : public vx::gui::CLabelWidget
{
public:
    // The engine label's attributes, then "shadow_color", "shadow_x", "shadow_y", "angle" (degrees), "scale"
    // and "color", each from the label's template and then from the element.
    void LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates) override;
    // Nothing at alpha 0. The shadow always draws, in its colour with the alpha of what the label is drawn
    // in, then the text in the label's colour.
    void Render(vx::graphics::CRenderer& renderer) override;

private:
    void LoadLook(const vx::core::CSettingsGroup& group);

    vx::core::CColor m_ShadowColor{255, 255, 255, 255};
    float m_ShadowX = 0.0f;
    float m_ShadowY = 0.0f;
    float m_Angle = 0.0f; // degrees, clockwise on the screen
    float m_Scale = 1.0f;
};

} // namespace game
