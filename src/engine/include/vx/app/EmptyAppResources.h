#pragma once

#include "vx/app/AppResources.h"

namespace vx::app
{

// A resource system without packages: nothing to load, texts stay as they are.
class CEmptyAppResources final : public IAppResources
{
public:
    void CreateResourceManager() override {}
    void InitResourceManager(const vx::IdString& /*profile*/) override {}
    void CreateFactories() override {}
    fs::IPackageRegistrar* GetPackageRegistrar() override { return nullptr; }
    void PrefetchMainPackage() override {}
    std::u16string ExpandText(const std::u16string& text) override { return text; }
    void Update() override {}
    void ReleaseMainPackage() override {}
    void UnloadAll() override {}
    void DeleteFactories() override {}
    void DeleteResourceManager() override {}
};

} // namespace vx::app
