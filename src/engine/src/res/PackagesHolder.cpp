/*
 * Keeps the list of packages one owner wants and loads them through a prefetch context, whose
 * lifetime is the holder's claim on them. A synchronous load finishes the context at once; an
 * asynchronous one registers the holder with the manager, whose Update then calls Poll until the
 * packages are loaded or released. Virtual hooks tell a derived class about requests, loads and
 * releases.
 */
#include "vx/res/PackagesHolder.h"

#include "vx/core/TimeSystem.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/res/Package.h"
#include "vx/res/PackageList.h"
#include "vx/res/PackagePrefetchCtx.h"
#include "vx/res/ResourceManager.h"
#include "vx/res/ResourceNames.h"

#include <algorithm>

namespace vx::res
{

namespace
{
// The manager after its assertion; null makes the holder operation do nothing.
CResourceManager* Manager()
{
    VX_ASSERT(g_ResourceManager != 0);
    return g_ResourceManager;
}

bool Contains(const std::vector<IdString>& ids, const IdString& id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
} // namespace

CPackagesHolder::~CPackagesHolder()
{
    // Immediate removal takes this pointer out of the manager's sets, so a later Update cannot
    // reach a destroyed holder.
    if (CResourceManager* manager = Manager())
        manager->RemovePackagesHolder(this, true);
    m_Context.reset();
}

void CPackagesHolder::OnPackagesRequested(bool) {}
void CPackagesHolder::OnPackagesReleased() {}
void CPackagesHolder::OnPackagesLoaded() {}
void CPackagesHolder::OnAllPackagesFound() {}
void CPackagesHolder::OnPollingStarted() {}
void CPackagesHolder::OnPollingStopped() {}

bool CPackagesHolder::SetPackages(std::string_view packageList)
{
    bool appended = false;
    for (const IdString& id : SplitPackageList(packageList, false))
    {
        // Ids are added, not replaced: with "a b" wanted, a call with "b c" appends c alone and
        // returns true.
        if (!Contains(m_Wanted, id))
        {
            m_Wanted.push_back(id);
            appended = true;
        }
    }
    if (appended)
        RefreshPackages();
    return appended;
}

std::vector<IdString> CPackagesHolder::GetPackagesToLoad() const
{
    std::vector<IdString> toLoad;
    for (const IdString& id : m_Wanted)
    {
        if (!Contains(m_Missing, id))
            toLoad.push_back(id);
    }
    return toLoad;
}

void CPackagesHolder::LoadPackages(bool asynchronous)
{
    if (!Manager())
        return;
    m_Loaded = false;
    // The old context's unloads and the new prefetches meet in the same call, so a package named by both
    // goes straight back to Loaded without losing an asset.
    m_Context = std::make_shared<CPackagePrefetchCtx>();
    PrefetchPackages(GetPackagesToLoad(), m_Context);
    OnPackagesRequested(asynchronous);
    if (asynchronous)
    {
        StartPolling();
        return;
    }
    m_Context->FinishAll();
    m_Loaded = true;
    OnPackagesLoaded();
}

void CPackagesHolder::ReleasePackages()
{
    if (!Manager())
        return;
    // The hook runs while the context is still held, before its destructor asks the packages to
    // unload.
    OnPackagesReleased();
    m_Context.reset();
    StopPollingIfDone();
}

void CPackagesHolder::WaitForPackages()
{
    if (!Manager())
        return;
    if (!m_Context)
    {
        LoadPackages(false);
        return;
    }
    m_Context->FinishAll();
    m_Loaded = true;
    OnPackagesLoaded();
    StopPollingIfDone();
}

void CPackagesHolder::RefreshPackages()
{
    CResourceManager* manager = Manager();
    if (!manager)
        return;
    // Forgets the last poll, so a new interval need not pass before the next check.
    m_LastPoll = 0;
    for (const IdString& id : m_Wanted)
    {
        const std::shared_ptr<CPackage> package = manager->FindPackage(id, false);
        if (package && package->GetState() != CPackage::PackageStateNotOpened)
            continue;
        VX_LOG(ResLog, misc::LogError, "Can not find package '%s'", id.CStr());
        m_Missing.push_back(id);
    }
    // With no context nothing has been requested yet, so the refresh only notes missing packages.
    if (m_Context)
        LoadPackages(true);
    // Packages that are loaded already are reported in this same call, and the polling
    // LoadPackages has just asked for is withdrawn.
    CheckLoaded();
    StopPollingIfDone();
}

void CPackagesHolder::CheckLoaded()
{
    m_Loaded = m_Context && m_Context->AreAllLoaded();
    // The hook fires on each check that finds everything loaded, so a refresh of a loaded holder
    // can call it again.
    if (m_Loaded)
        OnPackagesLoaded();
}

void CPackagesHolder::Poll()
{
    if (!Manager())
        return;
    const uint32_t now = static_cast<uint32_t>(core::CTimeSystem::Instance().GetRootGroup().GetTotal());
    // With the last poll at 250 and an interval of 100, a call at 349 returns and one at 350
    // checks.
    if (m_LastPoll + m_PollInterval > now)
        return;
    m_LastPoll = now;
    CheckLoaded();
    StopPollingIfDone();
}

void CPackagesHolder::StartPolling()
{
    if (CResourceManager* manager = Manager())
        manager->AddPackagesHolder(this);
}

void CPackagesHolder::StopPolling(bool immediately)
{
    if (CResourceManager* manager = Manager())
        manager->RemovePackagesHolder(this, immediately);
}

void CPackagesHolder::StopPollingIfDone()
{
    // Removal is deferred so that the manager's next Update calls OnPollingStopped; an immediate
    // removal skips that hook.
    if (!m_Context || m_Loaded)
        StopPolling(false);
}

} // namespace vx::res
