#include "Game/TripPlan.h"

#include "Misc/GameMath.h"
#include "qe/actions/DelayAction.h"
#include "qe/actions/MoveAction.h"
#include "qe/actions/SequenceAction.h"

#include <algorithm>

namespace game
{
namespace
{

using vx::core::CVector2;

// What is left of a leg that ends at end ms into the trip, when elapsed ms have gone: at least 1 ms.
int64_t LegLeft(int64_t end, int64_t elapsed, int64_t legsBefore)
{
    return elapsed < end ? end - legsBefore - elapsed : 1;
}

// How far along its leg the traveller stands, 0 at the leg's start and 1 at its end, when left of fifth ms
// remain; a trip too short for fifths counts as done.
float DoneShare(int64_t left, int64_t fifth)
{
    if (fifth <= 0)
        return 1.0f;
    return std::clamp(1.0f - static_cast<float>(left) / static_cast<float>(fifth), 0.0f, 1.0f);
}

} // namespace

TripPlan TripPlan::Make(int tripTime, int elapsed, const CVector2& home, const CVector2& turn)
{
    const int64_t fifth = std::max(tripTime, 0) / 5;
    const int64_t gone = std::max(elapsed, 0);
    const int64_t out = LegLeft(fifth, gone, 0);
    const int64_t away = LegLeft(4 * fifth, gone, out);
    const int64_t back = LegLeft(5 * fifth, gone, out + away);

    const SDirection way = DirectionTo(home, turn);
    const float outShare = DoneShare(out, fifth);
    const float backShare = DoneShare(back, fifth);

    TripPlan plan;
    plan.m_Out = static_cast<uint32_t>(out);
    plan.m_Away = static_cast<uint32_t>(away);
    plan.m_Back = static_cast<uint32_t>(back);
    plan.m_Home = home;
    plan.m_Turn = turn;
    plan.m_OutStart = {home.X + way.m_Delta.X * outShare, home.Y + way.m_Delta.Y * outShare};
    plan.m_BackStart = {turn.X - way.m_Delta.X * backShare, turn.Y - way.m_Delta.Y * backShare};
    return plan;
}

const CVector2& TripPlan::StartPoint() const
{
    return m_Out > 1 ? m_OutStart : m_BackStart;
}

qe::actions::ActionPtr TripPlan::MakeAction(qe::CSceneObject& object, vx::core::CTimeGroup* clock) const
{
    using namespace qe::actions;
    return new CSequenceAction(new CMoveAction(object, m_OutStart, m_Turn, m_Out, 0.0f),
                               new CDelayAction(m_Away, clock),
                               new CMoveAction(object, m_BackStart, m_Home, m_Back, 0.0f));
}

} // namespace game
