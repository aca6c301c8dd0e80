#pragma once

#include "vx/fs/FileAccessProxy.h"
#include "vx/fs/FileData.h"
#include "vx/fs/FileEntry.h"
#include "vx/misc/PathString.h"

#include <array>
#include <memory>
#include <vector>

namespace vx::fs
{

class CGamePackManager;

// Resolves data paths to providers: absolute paths go to the disk (provider 0); relative ones with a
// location go to the provider of that number; relative ones without are looked for in the search list,
// the common data folder (provider 4, only when it has a root) before the working directory (provider 1).
class CFileAccessProviders
{
public:
    using ProviderPtr = std::shared_ptr<CFileAccessProxy>;
    static constexpr int ProviderCount = 9;
    static constexpr int NoPosition = -1;

    // The roots of the folder providers.
    struct SRoots
    {
        CPathString workingDir = CPathString(u"./");
        CPathString userData;
        CPathString commonData; // empty: provider 4 stays out of the search list
    };

    // The process-wide resolver over the application information's folders and the game-pack manager.
    static CFileAccessProviders& Instance();

    CFileAccessProviders(const SRoots& roots, CGamePackManager& packs);

    // `position` picks a provider of the search list; NoPosition resolves by the path.
    bool ReadFile(const CPathString& path, CFileData& out, int position = NoPosition) const;
    void FindFiles(std::vector<CFileEntry>& out, const CPathString& folder, const CPathString& mask,
                   bool recursive, int position = NoPosition) const;
    // FindFiles (recursive) at each position in turn, results concatenated.
    void FindFilesIn(std::vector<CFileEntry>& out, const CPathString& folder, const CPathString& mask,
                     const std::vector<int>& positions) const;

    // The provider at a position of the search list, or null.
    ProviderPtr GetProvider(int position) const;
    int GetSearchListSize() const { return static_cast<int>(m_SearchList.size()); }
    // The provider of a number 0 to 8, or null.
    ProviderPtr GetProviderByNumber(int number) const;

    // The provider's listing with each entry's location set to the provider's number.
    static void ListWithProvider(CFileAccessProxy& provider, std::vector<CFileEntry>& out,
                                 const CPathString& folder, const CPathString& mask, bool recursive);

private:
    // The one provider that answers for `path` at `position`, or null when the search list decides.
    ProviderPtr SelectProvider(const CPathString& path, int position, bool& decided) const;

    std::array<ProviderPtr, ProviderCount> m_Providers;
    std::vector<ProviderPtr> m_SearchList;
};

} // namespace vx::fs
