#pragma once

#include "vx/app/InputHost.h"

namespace vx::app
{

// The input host of the running game: g_Application, its shell and renderer, and the process-wide cursor
// manager. Holds nothing itself.
class CApplicationInputHost final : public IInputHost
{
public:
    static CApplicationInputHost& Instance();

    CSystemIntegration& GetShell() override;
    const graphics::CRenderer& GetRenderer() override;
    gui::CCursorManager& GetCursorManager() override;
    bool IsShowing() override;
};

} // namespace vx::app
