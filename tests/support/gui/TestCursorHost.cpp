#include "support/gui/TestCursorHost.h"

#include "support/FakeInputHost.h"

namespace vx::test
{

// Never deleted: the process-wide manager keeps the host until the end. A global of its own keeps it
// reachable for the leak check after an application installed its own host.
CFakeInputHost* g_TestCursorHost = nullptr;

gui::CCursorManager& TestCursors()
{
    if (!g_TestCursorHost)
    {
        g_TestCursorHost = new CFakeInputHost();
        gui::CCursorManager::SetInstanceHost(*g_TestCursorHost);
    }
    return gui::CCursorManager::Instance();
}

} // namespace vx::test
