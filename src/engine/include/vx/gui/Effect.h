#pragma once

#include "vx/misc/RefCountedObj.h"

namespace vx::graphics
{
class CRenderer;
}

namespace vx::gui
{

class CBaseWidget;

// A small object attached to one widget that runs every frame with it and wraps its drawing: it can change
// the widget over time or route the drawing through a pass. Effects nest: the first added is the outermost.
// A finished effect is dropped at the widget's next Update, before any effect is updated.
class CEffect : public misc::CRefCountedObj
{
public:
    CEffect() = default;
    ~CEffect() override = default;

    // Once, when added to a widget (also to a copy of its widget).
    virtual void Start(CBaseWidget& /*widget*/) {}
    virtual void Update(CBaseWidget& /*widget*/) {}
    // Around the widget's Render, inside its transform, colour, clip and render effect.
    virtual void BeforeRender(CBaseWidget& /*widget*/, graphics::CRenderer& /*renderer*/) {}
    virtual void AfterRender(CBaseWidget& /*widget*/, graphics::CRenderer& /*renderer*/) {}
    // A new copy for a copied widget, or null: an effect that is not copied is left out of copies.
    virtual CEffect* Clone() const { return nullptr; }
    // On the new copy, right after Clone.
    virtual void CopyFrom(const CEffect& /*source*/) {}

    bool IsFinished() const { return m_Finished; }
    void Finish() { m_Finished = true; }

protected:
    CEffect(const CEffect&) = default;
    CEffect& operator=(const CEffect&) = delete;

    bool m_Finished = false;
};

} // namespace vx::gui
