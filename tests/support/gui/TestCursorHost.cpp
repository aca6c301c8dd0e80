#include "support/gui/TestCursorHost.h"

#include "support/FakeInputHost.h"

namespace vx::test
{

gui::CCursorManager& TestCursors()
{
    // Never deleted: the process-wide manager keeps the host until the end.
    static CFakeInputHost* s_Host = []
    {
        auto* host = new CFakeInputHost();
        gui::CCursorManager::SetInstanceHost(*host);
        return host;
    }();
    (void)s_Host;
    return gui::CCursorManager::Instance();
}

} // namespace vx::test
