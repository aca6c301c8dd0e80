#pragma once

#include "vx/gui/BaseWidget.h"
#include "vx/gui/BaseWindow.h"
#include "vx/misc/Ptr.h"

#include <string>

namespace vx::gui
{

// A top-level widget: the root of the tree or a modal child of another window. It has no layer, event
// mask, anchors or focus flag of its own, and is not copied through Clone.
class CWindow : public CBaseWindow, public CBaseWidget
{
public:
    // false: (0, 0), so that the widgets' absolute positions are relative to their window; true: the
    // position plus the parent window's.
    core::CVector2 GetAbsolutePosition(bool acrossWindows) const override;
    CWidget* Clone() const override { return nullptr; }

    // Called on the new root after it replaced the old one.
    virtual void Open() {}
    // Called on the old root before it is replaced; false when it refuses.
    virtual bool Close() { return true; }
    // The tool-tip asked for by a widget of this window, at a point of the window's coordinates.
    virtual void ShowToolTip(const Point& /*point*/, const std::u16string& /*text*/) {}
    virtual void HideToolTip() {}

    // The current modal child window, null when there is none.
    misc::CPtr<CWindow> GetModal() const { return m_Modal; }

    CWindow* m_ParentWindow = nullptr; // the window that shows this one modally; not a holder
    misc::CPtr<CWindow> m_Modal;
};

} // namespace vx::gui
