#pragma once

#include "qe/actions/Action.h"
#include "vx/core/Vector2.h"

#include <cstdint>

namespace qe
{
class CSceneObject;
}

namespace game
{

// Where a predator's throw carries something off the farm: up to a peak over the half of the scene it lies
// in, then down to the scene's top line (y 100), in two legs of half the throw's time each.
struct SThrowPath
{
    vx::core::CVector2 m_From;
    vx::core::CVector2 m_Peak; // y from 26 to 50
    vx::core::CVector2 m_End;  // m_Peak's x, y 100
    uint32_t m_LegTime = 0;    // ms per leg
    float m_RiseAcceleration = 0.0f;
    float m_FallAcceleration = 0.0f;
};

// Draws the path from the point in a scene of the width: the offset from the middle, a number from
// [width / 6, width / 4), then the peak's drop, a draw modulo 25. A throw time of 0 or less makes both legs
// instant, without acceleration, so the throw ends at once at its end point.
SThrowPath DrawThrowPath(const vx::core::CVector2& from, int sceneWidth, int throwTime);

// The throw of the object from where it stands, drawn as DrawThrowPath does: the two legs in sequence,
// beside a shrink to 0.01 of its size and a turn of 1600 degrees over the throw time. The caller runs it
// and removes the object when it ends.
qe::actions::ActionPtr ThrowArc(qe::CSceneObject& object, int sceneWidth, int throwTime);

} // namespace game
