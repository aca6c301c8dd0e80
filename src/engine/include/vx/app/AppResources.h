#pragma once

#include "vx/misc/String.h"

#include <string>

namespace vx::fs
{
class IPackageRegistrar;
}

namespace vx::app
{

// What the application needs of the resource system, one call per step of its construction, update and
// shutdown, in that order.
class IAppResources
{
public:
    virtual ~IAppResources() = default;

    // Construction.
    virtual void CreateResourceManager() = 0; // only when none exists
    virtual void InitResourceManager(const vx::IdString& profile) = 0;
    virtual void CreateFactories() = 0; // each only when it does not exist yet
    // Where "game.pack" hands its packages; null when nothing takes them.
    virtual fs::IPackageRegistrar* GetPackageRegistrar() = 0;
    // Loads "main_package" completely and keeps it loaded until ReleaseMainPackage.
    virtual void PrefetchMainPackage() = 0;
    // Replaces "$" string references by their texts.
    virtual std::u16string ExpandText(const std::u16string& text) = 0;

    // Once per update step.
    virtual void Update() = 0;

    // Shutdown.
    virtual void ReleaseMainPackage() = 0;
    virtual void UnloadAll() = 0;
    virtual void DeleteFactories() = 0;
    virtual void DeleteResourceManager() = 0;
};

} // namespace vx::app
