#pragma once

#include "qe/actions/Action.h"
#include "vx/core/Vector2.h"

#include <cstdint>

namespace qe
{
class CSceneObject;
}

namespace vx::core
{
class CTimeGroup;
}

namespace game
{

// A round trip of the truck or the airplane. The trip time falls into fifths: the traveller drives from home
// to the turning point over the first, waits there three and comes back over the last. A trip resumed after
// some time has gone keeps what is left of each leg (at least 1 ms each) and starts each leg where the
// traveller would stand by then.
struct TripPlan
{
    // The legs of a trip of tripTime ms (below 0 counts as 0) of which elapsed ms (below 0 counts as 0) have
    // gone.
    static TripPlan Make(int tripTime, int elapsed, const vx::core::CVector2& home,
                         const vx::core::CVector2& turn);

    // Where the traveller shows when the trip starts: the out leg's start while that leg has time left, else
    // the back leg's.
    const vx::core::CVector2& StartPoint() const;
    // The trip as one sequence moving the object: out, the wait on the clock (the level's), back.
    qe::actions::ActionPtr MakeAction(qe::CSceneObject& object, vx::core::CTimeGroup* clock) const;

    uint32_t m_Out = 1;  // ms
    uint32_t m_Away = 1; // ms
    uint32_t m_Back = 1; // ms
    vx::core::CVector2 m_Home;
    vx::core::CVector2 m_Turn;
    vx::core::CVector2 m_OutStart;
    vx::core::CVector2 m_BackStart;
};

} // namespace game
