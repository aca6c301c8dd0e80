#pragma once

#include "vx/gui/GuiHost.h"
#include "vx/gui/Window.h"

namespace vx::test
{

// The widget tree's host for one test: its top window is whatever the test sets.
class CFakeGuiHost final : public gui::IGuiHost
{
public:
    CFakeGuiHost() : m_Previous(gui::SetGuiHost(this)) {}
    ~CFakeGuiHost() override { gui::SetGuiHost(m_Previous); }
    CFakeGuiHost(const CFakeGuiHost&) = delete;
    CFakeGuiHost& operator=(const CFakeGuiHost&) = delete;

    misc::CPtr<gui::CWindow> GetTopWindow() override { return m_TopWindow; }

    misc::CPtr<gui::CWindow> m_TopWindow;

private:
    gui::IGuiHost* m_Previous;
};

} // namespace vx::test
