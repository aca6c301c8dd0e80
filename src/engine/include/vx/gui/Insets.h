#pragma once

namespace vx::gui
{

// Inner margins of a widget or layout box, in the widget's units.
struct CInsets
{
    float m_Left = 0.0f;
    float m_Right = 0.0f;
    float m_Top = 0.0f;
    float m_Bottom = 0.0f;

    bool operator==(const CInsets&) const = default;
};

} // namespace vx::gui
