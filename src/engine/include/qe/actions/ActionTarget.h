#pragma once

#include "vx/core/Vector2.h"
#include "vx/gui/BaseWidget.h"
#include "vx/misc/Ptr.h"
#include "vx/misc/WatchPtr.h"

namespace vx::core
{
class CTimeGroup;
}

namespace qe
{
class CSceneObject;
}

namespace qe::actions
{

// What alpha and move actions change: a scene object (timed by its level's clock) or a widget (timed by the
// actions group). The widget is held; the scene object is watched, and once it has gone the target changes
// nothing.
class CActionTarget
{
public:
    explicit CActionTarget(CSceneObject& object);
    explicit CActionTarget(vx::gui::CBaseWidget& widget) : m_Widget(&widget) {}

    // True once the scene object has gone.
    bool IsGone() const { return m_Object.IsGone(); }

    // The object's level clock (the actions group for an object outside a level), or the actions group.
    vx::core::CTimeGroup& GetGroup() const;
    // 0..1; a widget's colour keeps its other components.
    void SetAlpha(float alpha) const;
    void SetPosition(const vx::core::CVector2& position) const;

private:
    vx::misc::CWatchPtr<CSceneObject> m_Object;
    vx::misc::CPtr<vx::gui::CBaseWidget> m_Widget;
};

} // namespace qe::actions
