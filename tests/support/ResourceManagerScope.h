#pragma once

#include "vx/anim/ClipsFactory.h"
#include "vx/res/ResourceManager.h"
#include "vx/res/ResourceNames.h"

#include <utility>

namespace vx::test
{

// A fresh resource manager as g_ResourceManager while alive, so that resource factories made by a test
// have a manager to register with; the one installed before comes back afterwards, for the factories that
// still use it. A clips factory that a clip's load made on demand under this manager goes with it: left
// behind, it would stay installed, registered with a manager that is gone, and a later application's
// factories would take it over instead of making their own.
class CResourceManagerScope
{
public:
    CResourceManagerScope() : m_Previous(std::exchange(g_ResourceManager, &m_Manager)) {}
    ~CResourceManagerScope()
    {
        if (g_ClipsFactory && m_Manager.FindFactory(res::AssetTypeClip) == g_ClipsFactory)
            delete g_ClipsFactory;
        g_ResourceManager = m_Previous;
    }
    CResourceManagerScope(const CResourceManagerScope&) = delete;
    CResourceManagerScope& operator=(const CResourceManagerScope&) = delete;

private:
    res::CResourceManager m_Manager;
    res::CResourceManager* const m_Previous;
};

} // namespace vx::test
