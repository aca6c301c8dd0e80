/*
 * Routes a read or a listing to one provider, or goes through several when nothing in the request
 * picks one. The shared instance holds a table of providers indexed by location number and a short
 * search list drawn from it. ReadFile and FindFiles both leave the choice to SelectProvider and
 * turn to the search list only when it reports no decision. Listed entries are stamped with the
 * number of the provider that found them.
 */
#include "vx/fs/FileAccessProviders.h"

#include "vx/fs/ApplicationInfo.h"
#include "vx/fs/FapAndroid.h"
#include "vx/fs/FapFileManager.h"
#include "vx/fs/FapGamePackManager.h"
#include "vx/fs/GamePackManager.h"

namespace vx::fs
{
namespace
{

bool IsAbsolute(const CPathString& path)
{
    return !path.IsEmpty() && (path.Text().front() == u'/' || path.Text().front() == u'\\');
}

} // namespace

CFileAccessProviders& CFileAccessProviders::Instance()
{
    // Built on first use and never deleted, so it stays usable while other static objects are
    // being destroyed.
    static CFileAccessProviders* s_Providers = []
    {
        const CApplicationInfo& info = CApplicationInfo::Instance();
        SRoots roots;
        roots.userData = info.GetUserDataFolder();
        roots.commonData = info.GetCommonDataFolder();
        return new CFileAccessProviders(roots, CGamePackManager::Instance());
    }();
    return *s_Providers;
}

CFileAccessProviders::CFileAccessProviders(const SRoots& roots, CGamePackManager& packs)
{
    // The order matters: location numbers are used directly as indexes into this table, both below
    // and in GetProviderByNumber.
    m_Providers = {
        std::make_shared<CFapFileManager>(LocationUnspecified, CPathString()),
        std::make_shared<CFapFileManager>(LocationWorkingDir, roots.workingDir),
        std::make_shared<CFapGamePackManager>(LocationGamePacks, packs),
        std::make_shared<CFapFileManager>(LocationUserData, roots.userData),
        std::make_shared<CFapFileManager>(LocationCommonData, roots.commonData),
        // The second unspecified provider answers like the first, under number 0.
        std::make_shared<CFapFileManager>(LocationUnspecified, CPathString()),
        std::make_shared<CFapAndroid>(LocationMobilePackage, 0),
        std::make_shared<CFapAndroid>(LocationMobileMainExpansion, 1),
        std::make_shared<CFapAndroid>(LocationMobilePatchExpansion, 2),
    };
    // Without a root the common provider would resolve against the working directory and find
    // everything twice.
    if (!roots.commonData.IsEmpty())
        m_SearchList.push_back(m_Providers[LocationCommonData]);
    // The working directory comes last, so ReadFile prefers a file from the common data folder
    // over one with the same relative path here.
    m_SearchList.push_back(m_Providers[LocationWorkingDir]);
}

// An absolute path wins over position, and position wins over the path's own location. A position
// outside the search list, such as -1, is no error and passes the choice on to the location. When
// decided is true and the result is null, the location has no provider and callers must not search
// elsewhere.
CFileAccessProviders::ProviderPtr CFileAccessProviders::SelectProvider(const CPathString& path, int position,
                                                                       bool& decided) const
{
    decided = true;
    if (IsAbsolute(path))
        return m_Providers[LocationUnspecified];
    if (ProviderPtr listed = GetProvider(position))
        return listed;
    if (path.Location() != LocationUnspecified)
        return GetProviderByNumber(path.Location());
    decided = false;
    return nullptr;
}

bool CFileAccessProviders::ReadFile(const CPathString& path, CFileData& out, int position) const
{
    bool decided = false;
    const ProviderPtr provider = SelectProvider(path, position, decided);
    if (decided)
        return provider != nullptr && provider->Read(path, out);
    for (const ProviderPtr& candidate : m_SearchList)
    {
        if (candidate->Read(path, out))
            return true;
    }
    return false;
}

void CFileAccessProviders::FindFiles(std::vector<CFileEntry>& out, const CPathString& folder,
                                     const CPathString& mask, bool recursive, int position) const
{
    bool decided = false;
    const ProviderPtr provider = SelectProvider(folder, position, decided);
    if (decided)
    {
        if (provider != nullptr)
            ListWithProvider(*provider, out, folder, mask, recursive);
        return;
    }
    // A read stops at the first hit, but a listing visits the whole search list, so a name present
    // in two places can appear twice.
    for (const ProviderPtr& candidate : m_SearchList)
        ListWithProvider(*candidate, out, folder, mask, recursive);
}

// Searches recursively and appends the results in the order of positions, without removing
// duplicates.
void CFileAccessProviders::FindFilesIn(std::vector<CFileEntry>& out, const CPathString& folder,
                                       const CPathString& mask, const std::vector<int>& positions) const
{
    for (const int position : positions)
        FindFiles(out, folder, mask, true, position);
}

CFileAccessProviders::ProviderPtr CFileAccessProviders::GetProvider(int position) const
{
    if (position < 0 || position >= GetSearchListSize())
        return nullptr;
    return m_SearchList[position];
}

CFileAccessProviders::ProviderPtr CFileAccessProviders::GetProviderByNumber(int number) const
{
    if (number < 0 || number >= ProviderCount)
        return nullptr;
    return m_Providers[number];
}

void CFileAccessProviders::ListWithProvider(CFileAccessProxy& provider, std::vector<CFileEntry>& out,
                                            const CPathString& folder, const CPathString& mask,
                                            bool recursive)
{
    // out may already hold entries of earlier providers, so only those appended from this index on
    // get this provider's number.
    const std::size_t first = out.size();
    provider.List(out, folder, mask, recursive);
    for (std::size_t i = first; i < out.size(); ++i)
        out[i].path.SetLocation(provider.GetNumber());
}

} // namespace vx::fs
