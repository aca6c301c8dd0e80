#pragma once

namespace vx::test
{

// Points XDG_DATA_HOME at a temporary folder that lives as long as the process, so that the application
// information makes its user data folder (and the application its log) there and not in the user's home.
// Call it before the first use of the application information.
void UsePrivateDataHome();

} // namespace vx::test
