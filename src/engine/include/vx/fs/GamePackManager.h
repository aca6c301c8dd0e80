#pragma once

#include "vx/fs/FileData.h"
#include "vx/fs/FileEntry.h"
#include "vx/fs/GamePack.h"
#include "vx/fs/PackageRegistrar.h"
#include "vx/misc/PathString.h"
#include "vx/misc/String.h"

#include <map>
#include <memory>
#include <vector>

namespace vx::fs
{

class CFileAccessProviders;

// The game packs found at start-up, filed by id (their file name). Only mapped packs answer lookups and
// listings; the application maps "game.pack" by registering its packages.
class CGamePackManager
{
public:
    // The process-wide manager (created on first use, never destroyed).
    static CGamePackManager& Instance();

    CGamePackManager() = default;

    // Opens every "*.pack" below the search list's folders (common data folder first); a second pack with
    // an id already filed is logged and dropped. The packs of an earlier Init go first, so an application
    // started again in the same process finds each pack once; none of their packages may be registered.
    void Init();
    void Init(const CFileAccessProviders& providers);

    // Null: packs are mapped but no package is registered.
    void SetPackageRegistrar(IPackageRegistrar* registrar) { m_Registrar = registrar; }

    // Maps the pack and registers its "*.pkg" entries; false when the pack is unknown or cannot be mapped.
    bool RegisterPackages(const IdString& packId);
    // Unregisters the pack's packages, oldest first, and unmaps it once none is left registered.
    void UnregisterPackages(const IdString& packId);

    // The first mapped pack, in id order, holding an entry named `name`.
    CGamePack* FindPackWith(const GamePackName& name) const;
    const CGamePack* GetPack(const IdString& packId) const;

    // The operations of the game-pack file-access provider. `path` and `folder` have their '\' turned into
    // '/'; paths of 112 or more units are never found.
    bool IsFileExists(CPathString& path) const;
    bool ReadFile(CPathString& path, CFileData& out) const;
    void FindFiles(std::vector<CFileEntry>& out, CPathString& folder, const CPathString& mask,
                   bool recursive) const;

private:
    // The first mapped pack holding an entry named `name`, and that entry; or null.
    CGamePack* FindEntryInPacks(const GamePackName& name, uint32_t& entry) const;
    // The same for a provider path, after its checks.
    CGamePack* Lookup(CPathString& path, uint32_t& entry) const;

    std::map<IdString, std::unique_ptr<CGamePack>, StringLess> m_Packs;
    IPackageRegistrar* m_Registrar = nullptr;
};

} // namespace vx::fs
