#pragma once

#include "qe/actions/Action.h"
#include "vx/misc/Ptr.h"

namespace vx::gui
{
class CBaseWidget;
}

namespace game
{

class CDarkWidget;

// Lays a darkening layer of its own over a widget while it runs: the layer joins the widget when the action
// starts and leaves it when the action ends, which is as soon as the layer runs no fade. Both are held.
class CDarkAction : public qe::actions::CAction
{
public:
    explicit CDarkAction(vx::gui::CBaseWidget& parent);
    ~CDarkAction() override;

    void Start(int32_t time) override;
    void Update() override;
    // The layer leaves the widget at the widget's next update.
    void ApplyFinalState() override;

    CDarkWidget& GetDarkWidget() const { return *m_Dark; }

private:
    vx::misc::CPtr<vx::gui::CBaseWidget> m_Parent;
    vx::misc::CPtr<CDarkWidget> m_Dark;
};

} // namespace game
