/*
 * Holds weak links to prefetched packages and can finish their loading, spend a time budget on it
 * or tell whether it is done. The links do not keep a package alive, so one may be unregistered
 * while a context still names it; such a link is skipped. Destroying the context asks the packages
 * that still exist to unload.
 */
#include "vx/res/PackagePrefetchCtx.h"

#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/res/Package.h"
#include "vx/res/ResourceNames.h"

namespace vx::res
{

namespace
{
// The linked package; a dead link (its package was unregistered) is asserted and logged, and gives null.
std::shared_ptr<CPackage> Follow(const std::weak_ptr<CPackage>& link)
{
    const auto i = &link;
    // clang-format off
    VX_ASSERT(!i->expired() && "Abnormal usage of resources subsystem. One of your objects has link to the package which had been deleted");
    // clang-format on
    std::shared_ptr<CPackage> package = link.lock();
    if (!package)
        VX_LOG(ResLog, misc::LogError,
               "Abnormal usage of resources subsystem. One of your objects has link to the package which had "
               "been "
               "deleted");
    return package;
}
} // namespace

CPackagePrefetchCtx::~CPackagePrefetchCtx()
{
    for (const std::weak_ptr<CPackage>& link : m_Packages)
    {
        // A package that is already gone needs no unload, so a dead link is passed over here
        // without the report Follow makes.
        if (const std::shared_ptr<CPackage> package = link.lock())
            package->Unload(false, true);
    }
}

void CPackagePrefetchCtx::FinishAll()
{
    for (const std::weak_ptr<CPackage>& link : m_Packages)
    {
        const std::shared_ptr<CPackage> package = Follow(link);
        if (!package)
            continue;
        const CPackage::EState state = package->GetState();
        VX_ASSERT(((state == CPackage::PackageStateLoading) || (state == CPackage::PackageStateLoaded)) &&
                  "Abnormal usage of resources subsystem. Package has wrong state");
        package->FinishLoading();
    }
}

void CPackagePrefetchCtx::LoadFor(std::chrono::steady_clock::duration budget)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + budget;
    bool stepped = true;
    // Each pass gives every loading package one Update. The clock is read between passes, so a
    // zero budget still makes one pass and a long pass may overrun the deadline. A pass that finds
    // nothing loading ends the loop early.
    for (bool first = true; stepped && (first || Clock::now() < deadline); first = false)
    {
        stepped = false;
        for (const std::weak_ptr<CPackage>& link : m_Packages)
        {
            // Dead links are AreAllLoaded's to report.
            const std::shared_ptr<CPackage> package = link.lock();
            if (package && package->GetState() == CPackage::PackageStateLoading)
            {
                package->Update();
                stepped = true;
            }
        }
    }
}

bool CPackagePrefetchCtx::AreAllLoaded() const
{
    for (const std::weak_ptr<CPackage>& link : m_Packages)
    {
        const std::shared_ptr<CPackage> package = Follow(link);
        // A dead link does not hold the answer back, so an empty context counts as loaded.
        if (package && package->GetState() != CPackage::PackageStateLoaded)
            return false;
    }
    return true;
}

} // namespace vx::res
