#pragma once

#include "qe/actions/Action.h"
#include "vx/core/Vector2.h"
#include "vx/misc/WatchPtr.h"

namespace qe
{
class CSceneObject;
}

namespace qe::actions
{

// Scales a scene object's size linearly over a duration.
class CScaleAction : public CAction
{
public:
    // From the current size to factor × it.
    CScaleAction(CSceneObject& object, float factor, uint32_t duration);
    // From S × from to S × to, S the current size.
    CScaleAction(CSceneObject& object, float from, float to, uint32_t duration);

    // Applies the start size.
    void Start(int32_t time) override;
    void Update() override;
    void ApplyFinalState() override;
    bool IsTargetGone() const override { return m_Object.IsGone(); }

private:
    CScaleAction(CSceneObject& object, const vx::core::CVector2& start, const vx::core::CVector2& end,
                 uint32_t duration);
    void Apply(const vx::core::CVector2& size) const;
    vx::core::CVector2 SizeAt(float elapsed) const;

    vx::misc::CWatchPtr<CSceneObject> m_Object;
    vx::core::CVector2 m_StartSize;
    vx::core::CVector2 m_EndSize;     // reached at once for a duration of 0
    vx::core::CVector2 m_ShrinkSpeed; // size units per ms
};

} // namespace qe::actions
