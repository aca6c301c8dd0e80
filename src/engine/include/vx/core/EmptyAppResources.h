#pragma once

#include "vx/core/AppResources.h"

namespace vx::core
{

// A resource system without packages: nothing to load, texts stay as they are.
class CEmptyAppResources final : public IAppResources
{
public:
    void CreateResourceManager() override {}
    void InitResourceManager(const vx::IdString& /*profile*/) override {}
    void CreateFactories() override {}
    void RegisterGamePackages() override {}
    void PrefetchMainPackage() override {}
    std::u16string ExpandText(const std::u16string& text) override { return text; }
    void Update() override {}
    void ReleaseMainPackage() override {}
    void UnloadAll() override {}
    void UnregisterGamePackages() override {}
    void DeleteFactories() override {}
    void DeleteResourceManager() override {}
};

} // namespace vx::core
