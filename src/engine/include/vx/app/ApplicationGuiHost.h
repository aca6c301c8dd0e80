#pragma once

#include "vx/gui/GuiHost.h"

namespace vx::app
{

// The widget tree's host in the running game: the top window of g_Application, none without one. Holds
// nothing itself; the application installs it while it lives.
class CApplicationGuiHost final : public gui::IGuiHost
{
public:
    static CApplicationGuiHost& Instance();

    misc::CPtr<gui::CWindow> GetTopWindow() override;
    // The renderer's source size; (0, 0) without an application.
    core::CVector2 GetVirtualScreenSize() const override;
};

} // namespace vx::app
