/*
 * Changes an object's size evenly between two sizes, computed from the elapsed time at each
 * update. The constructors taking factors turn them into sizes first, so the rest of the code
 * knows only sizes.
 */
#include "qe/actions/ScaleAction.h"

#include "qe/actions/ActionTarget.h"
#include "qe/objects/SceneObject.h"

namespace qe::actions
{

namespace
{

vx::core::CVector2 Scaled(const vx::core::CVector2& size, float factor)
{
    return {size.X * factor, size.Y * factor};
}

} // namespace

CScaleAction::CScaleAction(CSceneObject& object, const vx::core::CVector2& start,
                           const vx::core::CVector2& end, uint32_t duration)
    : CAction(duration, &CActionTarget(object).GetGroup()), m_Object(object), m_StartSize(start),
      m_EndSize(end)
{
    // Positive while shrinking, negative while growing: 100 to 50 in 200 gives 0.25, so
    // SizeAt(100) is 100 - 25 = 75.
    if (duration != 0)
        m_ShrinkSpeed = {(start.X - end.X) / static_cast<float>(duration),
                         (start.Y - end.Y) / static_cast<float>(duration)};
}

CScaleAction::CScaleAction(CSceneObject& object, float factor, uint32_t duration)
    : CScaleAction(object, object.GetSize(), Scaled(object.GetSize(), factor), duration)
{
}

// Both factors apply to the size at construction; a size change between then and Start() is not
// taken into account.
CScaleAction::CScaleAction(CSceneObject& object, float from, float to, uint32_t duration)
    : CScaleAction(object, Scaled(object.GetSize(), from), Scaled(object.GetSize(), to), duration)
{
}

void CScaleAction::Apply(const vx::core::CVector2& size) const
{
    if (CSceneObject* const object = m_Object.Get())
        object->SetSize(size.X, size.Y);
}

vx::core::CVector2 CScaleAction::SizeAt(float elapsed) const
{
    return {m_StartSize.X - m_ShrinkSpeed.X * elapsed, m_StartSize.Y - m_ShrinkSpeed.Y * elapsed};
}

void CScaleAction::Start(int32_t time)
{
    CAction::Start(time);
    Apply(m_StartSize);
}

void CScaleAction::Update()
{
    int32_t elapsed = 0;
    if (Step(elapsed))
        Apply(SizeAt(static_cast<float>(elapsed)));
}

void CScaleAction::ApplyFinalState()
{
    // No speed is computed for a zero duration, so the end size is used directly; otherwise the
    // last size follows the same formula as the steps before it.
    Apply(m_Duration == 0 ? m_EndSize : SizeAt(static_cast<float>(m_Duration)));
}

} // namespace qe::actions
