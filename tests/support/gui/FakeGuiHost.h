#pragma once

#include "vx/gui/GuiHost.h"
#include "vx/gui/Window.h"

namespace vx::test
{

// The widget tree's host for one test: its top window and virtual screen are whatever the test sets.
class CFakeGuiHost : public gui::IGuiHost
{
public:
    CFakeGuiHost() : m_Previous(gui::SetGuiHost(this)) {}
    ~CFakeGuiHost() override { gui::SetGuiHost(m_Previous); }
    CFakeGuiHost(const CFakeGuiHost&) = delete;
    CFakeGuiHost& operator=(const CFakeGuiHost&) = delete;

    misc::CPtr<gui::CWindow> GetTopWindow() override { return m_TopWindow; }
    core::CVector2 GetVirtualScreenSize() const override { return m_ScreenSize; }

    misc::CPtr<gui::CWindow> m_TopWindow;
    core::CVector2 m_ScreenSize{1024.0f, 768.0f};

private:
    gui::IGuiHost* m_Previous;
};

} // namespace vx::test
