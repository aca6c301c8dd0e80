#pragma once

#include "vx/res/ResourceManager.h"

#include <utility>

namespace vx::test
{

// A fresh resource manager as g_ResourceManager while alive, so that resource factories made by a test
// have a manager to register with; the one installed before comes back afterwards, for the factories that
// still use it.
class CResourceManagerScope
{
public:
    CResourceManagerScope() : m_Previous(std::exchange(g_ResourceManager, &m_Manager)) {}
    ~CResourceManagerScope() { g_ResourceManager = m_Previous; }
    CResourceManagerScope(const CResourceManagerScope&) = delete;
    CResourceManagerScope& operator=(const CResourceManagerScope&) = delete;

private:
    res::CResourceManager m_Manager;
    res::CResourceManager* const m_Previous;
};

} // namespace vx::test
