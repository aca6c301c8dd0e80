#pragma once

#include "vx/res/ResourceManager.h"

namespace vx::test
{

// A fresh resource manager as g_ResourceManager while alive, so that resource factories made by a test
// have a manager to register with.
class CResourceManagerScope
{
public:
    CResourceManagerScope() { g_ResourceManager = &m_Manager; }
    ~CResourceManagerScope() { g_ResourceManager = nullptr; }
    CResourceManagerScope(const CResourceManagerScope&) = delete;
    CResourceManagerScope& operator=(const CResourceManagerScope&) = delete;

private:
    res::CResourceManager m_Manager;
};

} // namespace vx::test
