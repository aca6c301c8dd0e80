/*
 * Draws a random path for a thrown object and turns it into one action. ThrowArc reads the
 * object's position once, while building, so the action should be built when the throw starts.
 */
#include "Game/ThrowArc.h"

#include "Misc/GameMath.h"

#include "qe/actions/MoveAction.h"
#include "qe/actions/ParallelAction.h"
#include "qe/actions/RotateAction.h"
#include "qe/actions/ScaleAction.h"
#include "qe/actions/SequenceAction.h"
#include "qe/objects/SceneObject.h"
#include "vx/misc/Random.h"

namespace game
{

namespace
{
constexpr float TopLine = 100.0f;
constexpr int32_t TurnDegrees = 1600;
constexpr float ShrinkFactor = 0.01f;
} // namespace

SThrowPath DrawThrowPath(const vx::core::CVector2& from, int sceneWidth, int throwTime)
{
    const int half = sceneWidth / 2;
    const int offset = RandomRange(sceneWidth / 6, sceneWidth / 4);
    // With a width of 800 the offset is 133 to 199, so an object at x 500 goes to between 533 and
    // 599; one exactly at 400 goes left.
    const int x = from.X > static_cast<float>(half) ? half + offset : half - offset;
    const int drop = vx::misc::Rand() % 25 + 50;

    SThrowPath path;
    path.m_From = from;
    path.m_Peak = {static_cast<float>(x), TopLine - static_cast<float>(drop)};
    path.m_End = {static_cast<float>(x), TopLine};
    // Leaving here keeps the zero leg time and accelerations, and avoids dividing by zero below.
    if (throwTime <= 0)
        return path;
    path.m_LegTime = static_cast<uint32_t>(static_cast<double>(throwTime) * 0.5);
    const double legTime = static_cast<double>(throwTime) / 2.0;
    // For a throw of 1000 ms a leg is 500 ms and this is 500000; a start at y 600 then gives a
    // rise of 500 / 500000 = 0.001.
    const double twiceSquare = 2.0 * legTime * legTime;
    path.m_RiseAcceleration = static_cast<float>((static_cast<double>(from.Y) - TopLine) / twiceSquare);
    path.m_FallAcceleration = static_cast<float>(static_cast<double>(drop) / twiceSquare);
    return path;
}

qe::actions::ActionPtr ThrowArc(qe::CSceneObject& object, int sceneWidth, int throwTime)
{
    using namespace qe::actions;
    const SThrowPath path = DrawThrowPath(object.GetPosition(), sceneWidth, throwTime);
    // A negative time cast to unsigned would become a huge duration.
    const uint32_t time = throwTime > 0 ? static_cast<uint32_t>(throwTime) : 0;
    const ActionPtr legs(new CSequenceAction(
        ActionPtr(new CMoveAction(object, path.m_From, path.m_Peak, path.m_LegTime, path.m_RiseAcceleration)),
        ActionPtr(new CMoveAction(object, path.m_Peak, path.m_End, path.m_LegTime, path.m_FallAcceleration))));
    return ActionPtr(new CParallelAction(ActionPtr(new CScaleAction(object, ShrinkFactor, time)),
                                         ActionPtr(new CRotateAction(object, TurnDegrees, time)), legs));
}

} // namespace game
