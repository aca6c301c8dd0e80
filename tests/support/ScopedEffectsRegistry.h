#pragma once

#include "vx/graphics/effects/RenderEffectsRegistry.h"

#include <string>

namespace vx::test
{

// A registry read from a file of the test's, standing in for the process's one while it lives.
class CScopedEffectsRegistry
{
public:
    explicit CScopedEffectsRegistry(const std::u16string& path)
        : m_Registry(path), m_Previous(graphics::CRenderEffectsRegistry::ReplaceInstance(&m_Registry))
    {
    }
    ~CScopedEffectsRegistry() { graphics::CRenderEffectsRegistry::ReplaceInstance(m_Previous); }
    CScopedEffectsRegistry(const CScopedEffectsRegistry&) = delete;
    CScopedEffectsRegistry& operator=(const CScopedEffectsRegistry&) = delete;

    graphics::CRenderEffectsRegistry& Registry() { return m_Registry; }

private:
    graphics::CRenderEffectsRegistry m_Registry;
    graphics::CRenderEffectsRegistry* m_Previous;
};

} // namespace vx::test
