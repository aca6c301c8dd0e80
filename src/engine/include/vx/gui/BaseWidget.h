#pragma once

#include "vx/core/Matrix3.h"
#include "vx/core/Point.h"
#include "vx/core/Vector2.h"
#include "vx/misc/Ptr.h"
#include "vx/misc/RefCountedObj.h"

#include <cstdint>
#include <vector>

namespace vx::graphics
{
class CRenderer;
}

namespace vx::gui
{

class CWidget;

// A node of the widget tree: geometry, state flags and children.
//
// Input slots answer true when the widget took the event. Their last argument `listener` is false for the
// hit-tested delivery and true for the delivery to subscribed listeners. Points are integer points in the
// receiving widget's own coordinates.
class CBaseWidget : public vx::misc::CRefCountedObj
{
public:
    using Point = core::CPoint;

    static constexpr uint32_t FlagHidden = 0x1;
    static constexpr uint32_t FlagDisabled = 0x2; // no OnUpdate, no input for the subtree
    static constexpr uint32_t FlagClip = 0x4;
    static constexpr uint32_t FlagDetached = 0x8; // removed at the parent's next update
    static constexpr uint32_t FlagSubPixel = 0x10;

    CBaseWidget();
    ~CBaseWidget() override;

    virtual bool OnChar(uint16_t character, uint32_t modifiers, uint32_t keyData, bool listener);
    virtual bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener);
    virtual bool OnKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener);
    virtual bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener);
    virtual bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener);
    virtual bool OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener);
    virtual bool OnDoubleClick(const Point& point, uint32_t modifiers, bool listener);
    virtual bool OnMouseWheel(const Point& point, int steps, uint32_t modifiers, bool listener);
    virtual bool OnTap(const Point& point, bool listener);
    virtual bool OnPointGesture(const Point& point, bool listener);
    virtual bool OnPointValueGestureA(const Point& point, int32_t value, bool listener);
    virtual bool OnPointValueGestureB(const Point& point, int32_t value, bool listener);
    virtual bool OnPinch(const Point& point, float scale, float velocity, int state, bool listener);
    virtual bool OnPointPairGesture(const Point& point, float value, float secondValue, int state,
                                    bool listener);
    // state: 1 began, 2 moved, 3 ended, 0 otherwise.
    virtual bool OnDrag(const Point& point, float speed, int state, bool listener);

    // The per-frame hook of the widget itself.
    virtual void OnUpdate() {}
    // Draws the widget and its visible children; here only the widget's own picture.
    virtual void Draw(graphics::CRenderer& renderer) { Render(renderer); }
    // The widget's own picture, in its coordinates.
    virtual void Render(graphics::CRenderer& /*renderer*/) {}

    // Drops the detached children, updates the others, then runs OnUpdate unless disabled.
    void Update();
    // A point of the parent's coordinates in this widget's own: the inverse of the position and the
    // transform, rounded half away from zero.
    Point ToLocal(const Point& point) const;
    // Neither disabled nor detached: the widget may be drawn and receive input.
    bool IsEnabledAndAttached() const { return (m_Flags & (FlagDisabled | FlagDetached)) == 0; }

    core::CVector2 m_Position;
    core::CVector2 m_Size;
    core::CMatrix3 m_Transform;
    uint32_t m_Flags = 0;
    std::vector<vx::misc::CPtr<CWidget>> m_Children; // top-most first
    CBaseWidget* m_Parent = nullptr;                 // not a holder
};

} // namespace vx::gui
