#pragma once

#include "vx/gui/Widget.h"
#include "vx/misc/Assert.h"
#include "vx/misc/String.h"

namespace game
{

// The root's descendant of that id as a T; null, after an assertion, when missing or of another kind.
template <typename T> T* FindDescendantAs(const vx::gui::CBaseWidget& root, const vx::IdString& name)
{
    const vx::misc::CPtr<vx::gui::CWidget> widget = root.FindChild(name, true);
    VX_ASSERT_MSG(widget, u"widget");
    T* const typed = dynamic_cast<T*>(widget.Get());
    VX_ASSERT_MSG(!widget || typed, u"dynamic_cast<T *>(widget.get())");
    return typed;
}

} // namespace game
