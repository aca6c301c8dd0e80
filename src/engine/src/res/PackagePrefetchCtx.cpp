#include "vx/res/PackagePrefetchCtx.h"

#include "vx/core/Assert.h"
#include "vx/core/Log.h"
#include "vx/res/Package.h"
#include "vx/res/ResourceNames.h"

namespace vx::res
{

namespace
{
void ReportDeadLink()
{
    VX_LOG(
        ResLog, core::LogError,
        "Abnormal usage of resources subsystem. One of your objects has link to the package which had been "
        "deleted");
}
} // namespace

CPackagePrefetchCtx::~CPackagePrefetchCtx()
{
    for (const std::weak_ptr<CPackage>& link : m_Packages)
    {
        if (const std::shared_ptr<CPackage> package = link.lock())
            package->Unload(false, true);
    }
}

void CPackagePrefetchCtx::FinishAll()
{
    for (auto i = m_Packages.begin(); i != m_Packages.end(); ++i)
    {
        VX_ASSERT(!i->expired() &&
                  "Abnormal usage of resources subsystem. One of your objects has link to the "
                  "package which had been deleted");
        const std::shared_ptr<CPackage> package = i->lock();
        if (!package)
        {
            ReportDeadLink();
            continue;
        }
        const CPackage::EState state = package->GetState();
        VX_ASSERT(((state == CPackage::PackageStateLoading) || (state == CPackage::PackageStateLoaded)) &&
                  "Abnormal usage of resources subsystem. Package has wrong state");
        package->FinishLoading();
    }
}

bool CPackagePrefetchCtx::AreAllLoaded() const
{
    for (auto i = m_Packages.begin(); i != m_Packages.end(); ++i)
    {
        VX_ASSERT(!i->expired() &&
                  "Abnormal usage of resources subsystem. One of your objects has link to the "
                  "package which had been deleted");
        const std::shared_ptr<CPackage> package = i->lock();
        if (!package)
        {
            ReportDeadLink();
            continue;
        }
        if (package->GetState() != CPackage::PackageStateLoaded)
            return false;
    }
    return true;
}

} // namespace vx::res
