/*
 * Owns the packages, maps asset types to factories and drives packages, factories and holders from
 * Update. Init picks the profile and then opens the package files, or switches the packages it
 * already has. Prefetching starts a package's load and ties it to a context, while new asset data
 * goes by type to a factory. Holders ask to start or stop polling through two queues that Update
 * works off, so their start and stop hooks run outside the request itself.
 */
#include "vx/res/ResourceManager.h"

#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"
#include "vx/res/Package.h"
#include "vx/res/PackageList.h"
#include "vx/res/PackagePrefetchCtx.h"
#include "vx/res/PackagesHolder.h"
#include "vx/res/ProjectProfiles.h"
#include "vx/res/ResourceEnvironment.h"
#include "vx/res/ResourceFactory.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/XmlAssetDesc.h"

#include <algorithm>

vx::res::CResourceManager* g_ResourceManager = nullptr;

namespace vx::res
{
namespace
{

void LogDuplicateId(const IdString& packageId)
{
    VX_LOG(ResLog, misc::LogError, "Package '%s' has non unique id", packageId.CStr());
}

void LogNotRegistered(const IdString& packageId)
{
    VX_LOG(ResLog, misc::LogError, "Package '%s' is not registered", packageId.CStr());
}

// A kept buffer lent to one snapshot and given back empty; a snapshot taken while the buffer is lent (a
// call from inside the walk over another) finds it empty and grows one of its own.
template <typename T> class CSnapshot
{
public:
    explicit CSnapshot(std::vector<T>& kept) : m_Kept(kept), m_Items(std::move(kept)) {}
    ~CSnapshot()
    {
        // Clearing first drops the copied items, so the kept buffer holds no package alive between
        // updates; only its capacity goes back.
        m_Items.clear();
        m_Kept = std::move(m_Items);
    }
    CSnapshot(const CSnapshot&) = delete;
    CSnapshot& operator=(const CSnapshot&) = delete;

    std::vector<T>& Items() { return m_Items; }

private:
    std::vector<T>& m_Kept;
    std::vector<T> m_Items;
};

} // namespace

CResourceManager::CResourceManager() = default;

CResourceManager::~CResourceManager()
{
    ReleaseAllResources();
    // Packages were built with a reference to this manager, so they are destroyed while its other
    // members still exist.
    m_Packages.clear();
}

Result CResourceManager::Init(const IdString& profile)
{
    // Comes first so that packages are asked to unload under the old profile before they are
    // switched to the new one.
    ReleaseAllResources();
    m_Profile = CProjectProfiles::Instance().ChooseProfile(
        profile, GetResourceEnvironment().GetDefaultResourceProfile());
    VX_LOG(ResLog, misc::LogInfo, "Init resource system for profile '%s'.", m_Profile.CStr());
    SearchForPackages();
    VX_LOG(ResLog, misc::LogInfo, "SearchForPackages returned: 0x%08X", 0u);
    return ResOk;
}

void CResourceManager::SearchForPackages()
{
    VX_LOG(ResLog, misc::LogInfo, "CResourceManager::SearchForPackages()");
    // Files are searched for only while the list is empty. A package added by RegisterPackage
    // counts too, and a repeated Init changes the profile of the known packages without looking
    // for new files.
    if (m_Packages.empty())
    {
        SearchForBinPackages();
        return;
    }
    for (const std::shared_ptr<CPackage>& package : m_Packages)
        package->ChangeProfile(m_Profile);
}

void CResourceManager::SearchForBinPackages()
{
    VX_LOG(ResLog, misc::LogInfo, "CResourceManager::SearchForBinPackages()");
    const std::u16string mask = std::u16string(u"*") + PackageExtension;
    for (const CPathString& path : GetResourceEnvironment().FindFiles(CPathString(PackagesFolder), mask))
    {
        auto package = std::make_shared<CPackage>(*this, m_Profile, CPathString());
        if (package->Open(path) != ResOk)
        {
            VX_LOG(ResLog, misc::LogError, "Can not load package from '%s'",
                   misc::ToUtf8(path.Text()).c_str());
            continue;
        }
        // The first package with an id wins. FindPackage and UnregisterPackage stop at the first
        // match, so they rely on ids being unique.
        if (HasPackage(package->GetId()))
        {
            LogDuplicateId(package->GetId());
            continue;
        }
        m_Packages.push_back(std::move(package));
    }
}

bool CResourceManager::HasPackage(const IdString& packageId) const
{
    return FindPackage(packageId, false) != nullptr;
}

Result CResourceManager::RegisterPackage(const fs::CFileData& mapping, IdString& packageId)
{
    auto package = std::make_shared<CPackage>(*this, m_Profile, CPathString());
    if (package->LoadHeader(mapping) != ResOk)
    {
        VX_LOG(ResLog, misc::LogError, "Can not register package");
        return ResRefused;
    }
    if (HasPackage(package->GetId()))
    {
        LogDuplicateId(package->GetId());
        return ResAlreadyPresent;
    }
    // Written on success only; the early returns leave the caller's id as it was.
    packageId = package->GetId();
    m_Packages.push_back(std::move(package));
    return ResOk;
}

Result CResourceManager::UnregisterPackage(const IdString& packageId)
{
    if (packageId.IsEmpty())
        return ResNotRegistered;
    const auto found =
        std::find_if(m_Packages.begin(), m_Packages.end(),
                     [&](const std::shared_ptr<CPackage>& package) { return package->GetId() == packageId; });
    if (found == m_Packages.end())
    {
        LogNotRegistered(packageId);
        return ResNotRegistered;
    }
    CPackage& package = **found;
    if (package.GetState() == CPackage::PackageStateLoaded)
    {
        // A refused unload returns before the erase, so the package stays registered and the call
        // can be repeated.
        const Result result = package.Unload(false, false);
        if (result != ResOk)
        {
            VX_LOG(ResLog, misc::LogError, "Can not unregister package '%s'", packageId.CStr());
            return result;
        }
    }
    else
    {
        package.FinishLoading();
    }
    // Contexts hold weak links, so theirs go dead once no other shared owner, such as a running
    // Update, is left.
    m_Packages.erase(found);
    return ResOk;
}

Result CResourceManager::PrefetchPackage(const IdString& packageId,
                                         const std::shared_ptr<CPackagePrefetchCtx>& context)
{
    // The context is what later unloads the package, so a prefetch without one is refused.
    if (!context)
        return ResNotLoaded;
    const std::shared_ptr<CPackage> package = FindPackage(packageId, false);
    if (!package)
    {
        LogNotRegistered(packageId);
        return ResNotRegistered;
    }
    const Result result = package->Load(true);
    if (result != ResOk)
        return result;
    // Added only after Load has accepted the request, so the context's destructor never unloads a
    // package on behalf of a failed prefetch.
    context->AddPackage(package);
    return ResOk;
}

Result CResourceManager::GetAssetData(const CXmlAssetDesc& desc, std::unique_ptr<CAssetData>& out)
{
    out.reset();
    // An unknown package and one that is not yet loaded give the same ResNoProfile; out has been
    // emptied before, so no older data is left in it.
    const std::shared_ptr<CPackage> package = FindPackage(desc.GetPackageId(), true);
    if (!package)
        return ResNoProfile;
    return package->GetAssetData(desc.GetId(), out);
}

Result CResourceManager::DispatchNewResource(const CAssetRecordView& record, std::unique_ptr<CAssetData> data)
{
    // Ownership of the data passes to the factory whatever it returns; with no factory for the
    // type, the data is destroyed here.
    if (CResourceFactory* factory = FindFactory(record.GetType()))
        return factory->OnNewResource(record, std::move(data));
    CAssetData::Destroy(std::move(data), false);
    return ResNotFound;
}

std::shared_ptr<CPackage> CResourceManager::FindPackage(const IdString& packageId, bool loadedOnly) const
{
    for (const std::shared_ptr<CPackage>& package : m_Packages)
    {
        if (package->GetId() == packageId)
        {
            const bool usable = !loadedOnly || package->GetState() == CPackage::PackageStateLoaded;
            // A match in the wrong state ends the search with null, as no other package can have
            // this id.
            return usable ? package : nullptr;
        }
    }
    return nullptr;
}

template <typename Call> void CResourceManager::ForEachFactory(Call call)
{
    // A snapshot: a factory's call may register or remove names.
    CSnapshot snapshot(m_FactoriesToCall);
    std::vector<CResourceFactory*>& factories = snapshot.Items();
    for (const auto& [typeName, factory] : m_Factories)
    {
        // A factory that serves several types appears under several names; the search keeps it to
        // one call per round.
        if (factory && std::find(factories.begin(), factories.end(), factory) == factories.end())
            factories.push_back(factory);
    }
    for (CResourceFactory* factory : factories)
        call(*factory);
}

// The order lets news travel in one call: packages advance first, so a holder whose poll is due
// sees a package that has just finished loading.
void CResourceManager::Update()
{
    {
        // The shared pointers keep a package alive if it is unregistered during the walk. The
        // block ends early so that they are dropped before the factories run.
        CSnapshot packages(m_PackagesToUpdate);
        packages.Items().assign(m_Packages.begin(), m_Packages.end());
        for (const std::shared_ptr<CPackage>& package : packages.Items())
            package->Update();
    }

    ForEachFactory([](CResourceFactory& factory) { factory.Update(); });

    // Hooks may start, stop or destroy holders: take one at a time from the live sets.
    while (!m_HoldersToAdd.empty())
    {
        CPackagesHolder* holder = *m_HoldersToAdd.begin();
        // Erased before the hook, which may queue this holder again or destroy it.
        m_HoldersToAdd.erase(m_HoldersToAdd.begin());
        // A holder that is already active gets no second OnPollingStarted.
        if (m_ActiveHolders.insert(holder).second)
            holder->OnPollingStarted();
    }
    while (!m_HoldersToRemove.empty())
    {
        CPackagesHolder* holder = *m_HoldersToRemove.begin();
        m_HoldersToRemove.erase(m_HoldersToRemove.begin());
        if (m_ActiveHolders.erase(holder) != 0)
            holder->OnPollingStopped();
    }

    CSnapshot holders(m_HoldersToPoll);
    holders.Items().assign(m_ActiveHolders.begin(), m_ActiveHolders.end());
    for (CPackagesHolder* holder : holders.Items())
    {
        // An earlier Poll may have removed or destroyed this holder. Only the pointer's value is
        // compared, so the check does not touch the object.
        if (m_ActiveHolders.count(holder) != 0)
            holder->Poll();
    }
}

// Goes from users to resources: the release hook, then holders and packages, then the factories'
// own resources. Packages stay registered, so they can be prefetched again.
Result CResourceManager::ReleaseAllResources()
{
    VX_LOG(ResLog, misc::LogInfo, "CResourceManager::ReleaseAllResources()");
    if (m_ReleaseHook)
        m_ReleaseHook();
    UnloadAll();
    while (!m_ActiveHolders.empty())
    {
        CPackagesHolder* holder = *m_ActiveHolders.begin();
        // The holder may also sit in the removal queue, put there by ReleasePackages. As it is no
        // longer active, the next Update finds nothing to erase and does not call OnPollingStopped
        // twice.
        m_ActiveHolders.erase(m_ActiveHolders.begin());
        holder->OnPollingStopped();
    }
    ForEachFactory([](CResourceFactory& factory) { factory.ReleaseAll(); });
    return ResOk;
}

Result CResourceManager::UnloadAll()
{
    // A copy, because the release hooks may change the set; the test in the loop skips holders
    // removed meanwhile.
    const std::vector<CPackagesHolder*> active(m_ActiveHolders.begin(), m_ActiveHolders.end());
    for (CPackagesHolder* holder : active)
    {
        if (m_ActiveHolders.count(holder) != 0)
            holder->ReleasePackages();
    }
    // Holders have let go by now; this pass also reaches packages that no active holder claimed.
    // The copy keeps the walk valid if the list changes during an unload.
    const std::vector<std::shared_ptr<CPackage>> packages = m_Packages;
    for (const std::shared_ptr<CPackage>& package : packages)
        package->Unload(true, false);
    return ResOk;
}

void CResourceManager::AddPackagesHolder(CPackagesHolder* holder)
{
    // Cancels a pending stop: an active holder that stops and starts again between two updates
    // stays active and gets neither hook.
    m_HoldersToRemove.erase(holder);
    m_HoldersToAdd.insert(holder);
}

void CResourceManager::RemovePackagesHolder(CPackagesHolder* holder, bool immediately)
{
    // Cancels a pending start in the same way, so a holder that never became active gets no
    // OnPollingStopped.
    m_HoldersToAdd.erase(holder);
    if (immediately)
    {
        // Leaves the pointer in none of the three sets and calls no hook, as a holder under
        // destruction needs.
        m_ActiveHolders.erase(holder);
        m_HoldersToRemove.erase(holder);
    }
    else
    {
        m_HoldersToRemove.insert(holder);
    }
}

bool CResourceManager::IsHolderActive(const CPackagesHolder* holder) const
{
    return m_ActiveHolders.count(holder) != 0;
}

Result CResourceManager::LoadAsset(const IdString&)
{
    return ResNotLoaded;
}

Result CResourceManager::FindAssetCollection(const IdString&, IdString&)
{
    return ResNotLoaded;
}

void CResourceManager::RegisterFactory(const IdString& typeName, CResourceFactory* factory)
{
    // One factory per type: a later registration under the same name replaces the earlier one.
    m_Factories[typeName] = factory;
}

void CResourceManager::UnregisterFactory(const IdString& typeName)
{
    m_Factories.erase(typeName);
}

CResourceFactory* CResourceManager::FindFactory(const IdString& typeName) const
{
    const auto found = m_Factories.find(typeName);
    return found != m_Factories.end() ? found->second : nullptr;
}

Result PrefetchPackages(std::string_view packageList, const std::shared_ptr<CPackagePrefetchCtx>& context)
{
    if (!context)
        return ResNotLoaded;
    // Empty pieces are kept, so "a  b" with two spaces also asks for an empty id, which is logged
    // as not registered unless some package has it.
    return PrefetchPackages(SplitPackageList(packageList, true), context);
}

Result PrefetchPackages(const std::vector<IdString>& packageIds,
                        const std::shared_ptr<CPackagePrefetchCtx>& context)
{
    if (!context)
        return ResNotLoaded;
    VX_ASSERT(g_ResourceManager != 0);
    if (!g_ResourceManager)
        return ResNotLoaded;
    // One failed id does not stop the others; it is just left out of the context. ResOk therefore
    // says that the requests were made, not that they succeeded.
    for (const IdString& packageId : packageIds)
        g_ResourceManager->PrefetchPackage(packageId, context);
    return ResOk;
}

} // namespace vx::res
