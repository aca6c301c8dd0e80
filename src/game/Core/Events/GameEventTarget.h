#pragma once

#include "vx/core/Vector2.h"
#include "vx/misc/Liveness.h"

namespace qe
{
class CSceneObject;
}

namespace vx::gui
{
class CBaseWidget;
}

namespace game
{

// What an event record is about: a level object or a widget, the other one null. Neither is owned: the
// target watches its object's liveness token, so a target whose object is gone reads nothing of it.
class CGameEventTarget
{
public:
    // Watches the scene object's own token.
    explicit CGameEventTarget(const qe::CSceneObject& object);
    // Watches the token its owner gives for the widget.
    CGameEventTarget(const vx::gui::CBaseWidget& widget, vx::misc::CLiveness::Token token);

    // False from the moment its object is destroyed.
    bool IsAlive() const { return !m_Alive.expired(); }
    // A scene object's position; a widget's position in its parent plus half its size (a detached widget
    // has size 0); (-1, -1) once the object is gone.
    vx::core::CVector2 GetPosition() const;

    // Both watch the same token: the same object, never a later one made at a gone one's address.
    bool DenotesSame(const CGameEventTarget& other) const
    {
        return !m_Alive.owner_before(other.m_Alive) && !other.m_Alive.owner_before(m_Alive);
    }

private:
    const qe::CSceneObject* m_Object = nullptr;
    const vx::gui::CBaseWidget* m_Widget = nullptr;
    vx::misc::CLiveness::Token m_Alive;
};

} // namespace game
