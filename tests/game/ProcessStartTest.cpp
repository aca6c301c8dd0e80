#include "ProcessStart.h"

#include "platform/ui/MessageBox.h"
#include "vx/misc/Log.h"

#include <gtest/gtest.h>

namespace
{

// The game's start-up gives message reports the platform's box, which itself stays quiet under the
// headless drivers, off the main thread and with VX_NO_MESSAGEBOX=1.
TEST(GameProcessStart, MessageReportsShowThePlatformMessageBox)
{
    game::PrepareProcess();
    EXPECT_EQ(vx::misc::SetMessageBoxHook(nullptr), &vx::platform::ShowMessageBox);
}

} // namespace
