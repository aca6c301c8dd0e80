// A package from any bytes, registered with a resource manager that has every factory of the application:
// loaded at once (each asset handed to its factory), kept for a few frames, unloaded and unregistered. The
// package lies in read-only pages, as a mapped pack entry does.
#include "FuzzTarget.h"
#include "ReadOnlyCopy.h"

#include "vx/app/ResAppResources.h"
#include "vx/fs/FileData.h"
#include "vx/res/PackagePrefetchCtx.h"
#include "vx/res/ResourceManager.h"
#include "vx/res/factories/FilesFactory.h"

#include <memory>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vx;
    const fuzz::CReadOnlyCopy bytes(data, size);
    app::CAppResources resources;
    resources.CreateResourceManager();
    resources.CreateFactories();

    IdString id;
    const fs::CFileData mapping{bytes.Data(), static_cast<uint32_t>(size), fs::FileDataView};
    if (g_ResourceManager->RegisterPackage(mapping, id) == res::ResOk)
    {
        auto context = std::make_shared<res::CPackagePrefetchCtx>();
        if (g_ResourceManager->PrefetchPackage(id, context) == res::ResOk)
            context->FinishAll();
        for (int frame = 0; frame < 3; ++frame)
            resources.Update();
        context.reset();
        g_ResourceManager->UnregisterPackage(id);
    }

    resources.DeleteFactories();
    delete std::exchange(g_FilesFactory, nullptr); // outlives the others in the application
    resources.DeleteResourceManager();
    return 0;
}
