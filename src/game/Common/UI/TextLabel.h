#pragma once

#include "vx/core/Color.h"

#include <cstdint>
#include <string>

namespace vx::core
{
class CSettingsGroup;
}

namespace vx::graphics
{
class CFont;
class CRenderer;
} // namespace vx::graphics

namespace game
{

// A text in a box of a scene object: measured with the application renderer's text renderer, justified in
// its box and drawn scaled about its drawing point. Without a font it neither measures nor draws. Owners
// set the fields and call Measure after a change.
class CTextLabel
{
public:
    static constexpr uint32_t JustifyLeft = 0x1;
    static constexpr uint32_t JustifyCenterX = 0x2;
    static constexpr uint32_t JustifyCenterY = 0x4;
    static constexpr uint32_t JustifyRight = 0x8;
    static constexpr uint32_t JustifyTop = 0x10;
    static constexpr uint32_t JustifyBottom = 0x20;

    // "text", "x", "y", "width", "height", "scale", "font" and "justification", then Measure.
    void Load(const vx::core::CSettingsGroup& group);
    // The text size times the scale, and the drawing point the justification gives.
    void Measure();
    // At the drawing point moved by the offset.
    void Draw(vx::graphics::CRenderer& renderer, float offsetX, float offsetY) const;
    void ResetToZero();
    // The font "number_font".
    void LoadNumberFont();

    // "center_x" before "right" before left; "center_y" before "bottom" before top.
    static uint32_t ParseJustification(const std::string& text);

    std::u16string m_Text;
    float m_X = 0.0f, m_Y = 0.0f; // the box's top-left in the owner's coordinates
    float m_Width = 0.0f, m_Height = 0.0f;
    float m_DrawX = 0.0f, m_DrawY = 0.0f;
    float m_TextWidth = 0.0f, m_TextHeight = 0.0f;
    uint32_t m_Justification = JustifyLeft | JustifyTop;
    float m_Scale = 1.0f;
    vx::graphics::CFont* m_Font = nullptr; // the fonts factory's
    vx::core::CColor m_Color;
};

} // namespace game
