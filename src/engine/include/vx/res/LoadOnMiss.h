#pragma once

#include "vx/misc/Assert.h"
#include "vx/misc/String.h"
#include "vx/res/ResourceManager.h"

namespace vx::res
{

// The lookup of every factory getter: on a miss the manager is asked to load the asset, and when that
// answers ResOk the lookup runs once more. `find` answers a pointer, null for a miss.
template <typename Find> auto FindOrLoad(const IdString& assetId, const Find& find) -> decltype(find())
{
    if (auto found = find())
        return found;
    VX_ASSERT(g_ResourceManager != 0);
    if (g_ResourceManager && g_ResourceManager->LoadAsset(assetId) == ResOk)
        return find();
    return nullptr;
}

} // namespace vx::res
