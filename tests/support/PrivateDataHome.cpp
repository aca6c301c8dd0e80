/*
 * Swaps the environment's data folder for a temporary one, made on the first call.
 */
#include "support/PrivateDataHome.h"

#include "support/TempDir.h"

#include <cstdlib>

namespace vx::test
{

void UsePrivateDataHome()
{
    static const CTempDir s_Home;
    setenv("XDG_DATA_HOME", s_Home.Path().c_str(), 1);
}

} // namespace vx::test
