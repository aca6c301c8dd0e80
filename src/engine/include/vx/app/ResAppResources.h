#pragma once

#include "vx/app/AppResources.h"

#include <memory>

namespace vx::res
{
class CPackagePrefetchCtx;
class CResourceManager;
} // namespace vx::res

namespace vx::app
{

// The application's resource steps on the resource manager and the factories: the manager and the
// factories it creates are deleted at shutdown (the files factory lives to the end of the process), and
// "main_package" stays loaded from start-up to ReleaseMainPackage.
class CAppResources final : public IAppResources
{
public:
    CAppResources();
    ~CAppResources() override;

    void CreateResourceManager() override;
    void InitResourceManager(const IdString& profile) override;
    void CreateFactories() override;
    fs::IPackageRegistrar* GetPackageRegistrar() override;
    void PrefetchMainPackage() override;
    std::u16string ExpandText(const std::u16string& text) override;
    void Update() override;
    void ReleaseMainPackage() override;
    void UnloadAll() override;
    void DeleteFactories() override;
    void DeleteResourceManager() override;

private:
    std::unique_ptr<res::CResourceManager> m_Manager;
    std::shared_ptr<res::CPackagePrefetchCtx> m_MainPackage;
};

} // namespace vx::app
