#pragma once

#include "vx/gui/Effect.h"

#include <memory>

namespace vx::graphics
{
class CRenderPipelineControl;
}

namespace vx::gui
{

// An effect that draws its widget through a render pass of its own control: the pass begins before the
// widget's Render and ends after it. It never finishes.
class CPassEffect : public CEffect
{
public:
    explicit CPassEffect(std::unique_ptr<graphics::CRenderPipelineControl> control);
    ~CPassEffect() override;

    void BeforeRender(CBaseWidget& widget, graphics::CRenderer& renderer) override;
    void AfterRender(CBaseWidget& widget, graphics::CRenderer& renderer) override;

    const graphics::CRenderPipelineControl* GetControl() const { return m_Control.get(); }
    graphics::CRenderPipelineControl* GetControl() { return m_Control.get(); }

protected:
    // The control is copied through its own Clone.
    CPassEffect(const CPassEffect& other);

private:
    std::unique_ptr<graphics::CRenderPipelineControl> m_Control;
};

} // namespace vx::gui
