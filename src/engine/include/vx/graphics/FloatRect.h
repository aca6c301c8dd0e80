#pragma once

namespace vx::graphics
{

// A rectangle of the virtual screen (or of a transform's local space): position and size.
struct CFloatRect
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
};

} // namespace vx::graphics
