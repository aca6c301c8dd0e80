/*
 * Gives access to one shared environment, provider-backed by default.
 */
#include "vx/res/ResourceEnvironment.h"

#include "vx/res/ProvidersEnvironment.h"

namespace vx::res
{

namespace
{
IResourceEnvironment* s_Environment = nullptr;
}

IResourceEnvironment& GetResourceEnvironment()
{
    static CProvidersEnvironment s_Providers;
    return s_Environment ? *s_Environment : s_Providers;
}

void SetResourceEnvironment(IResourceEnvironment* environment)
{
    // Not owned: it must outlive its use. Null restores the default.
    s_Environment = environment;
}

} // namespace vx::res
