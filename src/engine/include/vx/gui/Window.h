#pragma once

#include "vx/gui/BaseWidget.h"
#include "vx/misc/Ptr.h"

namespace vx::gui
{

// A top-level widget: the root of the tree or a modal child of another window.
class CWindow : public CBaseWidget
{
public:
    // Called on the new root after it replaced the old one.
    virtual void Open() {}
    // Called on the old root before it is replaced; false when it refuses.
    virtual bool Close() { return true; }
    // The current modal child window, null when there is none.
    vx::misc::CPtr<CWindow> GetModal() const { return m_Modal; }

    vx::misc::CPtr<CWindow> m_Modal;
};

} // namespace vx::gui
