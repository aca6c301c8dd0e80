#pragma once

namespace vx::gui
{
class CBaseWidget;
}

namespace game
{

class CGameObject;

// What an event record is about: a level object or a widget, the other one null.
class CGameEventTarget
{
public:
    explicit CGameEventTarget(CGameObject* object) : m_Object(object) {}
    explicit CGameEventTarget(vx::gui::CBaseWidget* widget) : m_Widget(widget) {}

    CGameObject* GetObject() const { return m_Object; }
    vx::gui::CBaseWidget* GetWidget() const { return m_Widget; }

    // Both name the same object or the same widget.
    bool DenotesSame(const CGameEventTarget& other) const
    {
        return (m_Object && m_Object == other.m_Object) || (m_Widget && m_Widget == other.m_Widget);
    }

private:
    CGameObject* m_Object = nullptr;
    vx::gui::CBaseWidget* m_Widget = nullptr;
};

} // namespace game
