#pragma once

#include "vx/fs/FileData.h"
#include "vx/fs/PackageRegistrar.h"
#include "vx/misc/String.h"
#include "vx/res/AssetData.h"
#include "vx/res/AssetRecordView.h"
#include "vx/res/ResultCodes.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace vx::res
{

class CPackage;
class CPackagePrefetchCtx;
class CPackagesHolder;
class CResourceFactory;
class CXmlAssetDesc;

// The one place assets come from: the current profile, the registered packages, the type -> factory map
// and the polled package holders. An asset exists exactly while a loaded package delivers it; there are no
// loose assets. Main thread only.
class CResourceManager final : public fs::IPackageRegistrar
{
public:
    CResourceManager();
    ~CResourceManager() override;
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

    // Chooses the profile; registered packages switch to it, else loose packages are looked for.
    Result Init(const IdString& profile);
    // A package lying in memory that the caller keeps alive; it stays Opened.
    Result RegisterPackage(const fs::CFileData& mapping, IdString& packageId) override;
    Result UnregisterPackage(const IdString& packageId) override;
    // Starts an asynchronous load on behalf of the context, which keeps a link to the package.
    Result PrefetchPackage(const IdString& packageId, const std::shared_ptr<CPackagePrefetchCtx>& context);
    // The blocks of the descriptor's asset again, from its Loaded package.
    Result GetAssetData(const CXmlAssetDesc& desc, std::unique_ptr<CAssetData>& out);
    // Hands one asset to the factory of its type.
    Result DispatchNewResource(const CAssetRecordView& record, std::unique_ptr<CAssetData> data);
    // The first registered package with the id; with loadedOnly, only a Loaded one.
    std::shared_ptr<CPackage> FindPackage(const IdString& packageId, bool loadedOnly) const;

    void Update();
    // Runs the release hook, unloads every package, stops the holders and empties every factory.
    Result ReleaseAllResources();
    Result UnloadAll();

    // Queues a holder to become active at the next Update.
    void AddPackagesHolder(CPackagesHolder* holder);
    // Queues it to leave; immediately, it is forgotten at once without any hook.
    void RemovePackagesHolder(CPackagesHolder* holder, bool immediately);

    // No loose assets exist: these answer ResNotLoaded and change nothing.
    Result LoadAsset(const IdString& assetId);
    Result FindAssetCollection(const IdString& assetId, IdString& collectionId);

    // The type map; factories keep their own entries.
    void RegisterFactory(const IdString& typeName, CResourceFactory* factory);
    void UnregisterFactory(const IdString& typeName);
    CResourceFactory* FindFactory(const IdString& typeName) const;

    const IdString& GetProfile() const { return m_Profile; }
    const std::vector<std::shared_ptr<CPackage>>& GetPackages() const { return m_Packages; }
    bool IsHolderActive(const CPackagesHolder* holder) const;

    // Runs first in ReleaseAllResources, before any asset goes: the application stops there what plays
    // from the assets (its sounds). None by default.
    void SetReleaseHook(std::function<void()> hook) { m_ReleaseHook = std::move(hook); }

private:
    void SearchForPackages();
    void SearchForBinPackages();
    bool HasPackage(const IdString& packageId) const;
    // Calls each factory of the type map once, in the name order of its first name.
    template <typename Call> void ForEachFactory(Call call);

    IdString m_Profile;
    std::vector<std::shared_ptr<CPackage>> m_Packages;
    std::map<IdString, CResourceFactory*, StringLess> m_Factories;
    std::set<CPackagesHolder*, std::less<>> m_ActiveHolders; // transparent: looked up by const pointer
    std::set<CPackagesHolder*> m_HoldersToAdd;
    std::set<CPackagesHolder*> m_HoldersToRemove;
    std::function<void()> m_ReleaseHook;
    // Buffers of the snapshots the manager takes of the lists its calls may change, kept so that a frame
    // allocates nothing.
    std::vector<std::shared_ptr<CPackage>> m_PackagesToUpdate;
    std::vector<CResourceFactory*> m_FactoriesToCall;
    std::vector<CPackagesHolder*> m_HoldersToPoll;
};

// Splits the list at every single space and prefetches each piece, an empty one included (reported as not
// registered); pieces of 88 characters or more are logged and skipped. Results of the pieces are ignored;
// ResNotLoaded without a context.
Result PrefetchPackages(std::string_view packageList, const std::shared_ptr<CPackagePrefetchCtx>& context);
Result PrefetchPackages(const std::vector<IdString>& packageIds,
                        const std::shared_ptr<CPackagePrefetchCtx>& context);

} // namespace vx::res

// Set by the application after construction, cleared at shutdown.
extern vx::res::CResourceManager* g_ResourceManager;
