/*
 * Installs the crash handler first, so it is in place before the hook is set.
 */
#include "ProcessStart.h"

#include "platform/ui/MessageBox.h"
#include "vx/misc/CrashHandler.h"
#include "vx/misc/Log.h"

namespace game
{

void PrepareProcess()
{
    vx::misc::InstallCrashHandler();
    vx::misc::SetMessageBoxHook(&vx::platform::ShowMessageBox);
}

} // namespace game
