#pragma once

#include "vx/core/Vector2.h"

namespace game
{

// Where a hint goes: the direction from the overlay's centre to the target, the arrow's place and turn and
// the hint window's anchor and place, all in the overlay's coordinates.
struct SHintPlacement
{
    vx::core::CVector2 m_Direction{1.0f, 0.0f}; // unit length
    float m_ArrowAngle = 0.0f;                  // radians, without the arrow's default angle
    vx::core::CVector2 m_ArrowOffset;
    vx::core::CVector2 m_WindowAnchor{0.5f, 0.5f}; // fractions of the hint window's size
    vx::core::CVector2 m_WindowOffset;
};

// What a placement is computed from.
struct SHintGeometry
{
    vx::core::CVector2 m_Target;      // P, in the overlay's coordinates
    vx::core::CVector2 m_OverlaySize; // S
    vx::core::CVector2 m_WindowSize;  // the hint window's
    bool m_AngleGiven = false;
    float m_Angle = 0.0f; // degrees, when given
    bool m_NoArrow = false;
    float m_ArrowDistance = 40.0f;
    float m_WindowDistance = 150.0f;
};

// The window anchor is the point of the window's border that faces the target. A target at the overlay's
// centre has no direction of its own: it counts as straight to the right, so every result stays finite.
SHintPlacement PlaceHint(const SHintGeometry& geometry);

} // namespace game
