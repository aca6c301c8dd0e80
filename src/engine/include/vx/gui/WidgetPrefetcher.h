#pragma once

#include "vx/misc/Ptr.h"

#include <cstddef>
#include <vector>

namespace vx::gui
{

class CBaseWidget;

// Asks the visible widgets of a tree, one per step, to make their textures resident. Its owner steps it
// once per frame; nothing starts one by itself.
class CWidgetPrefetcher
{
public:
    // Collects the tree: the root, then depth first each child that is neither hidden nor detached.
    void Start(CBaseWidget& root);
    // Asks the current widget; a widget that is not ready yet is asked again at the next step. The list
    // is released once every widget was ready.
    void Step();
    bool IsDone() const { return m_Done; }

private:
    void CollectWidgets(CBaseWidget& widget);

    std::vector<misc::CPtr<CBaseWidget>> m_Widgets; // in visiting order
    size_t m_Cursor = 0;
    bool m_Done = true;
};

} // namespace vx::gui
