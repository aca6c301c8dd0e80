/*
 * Implements the resource environment on top of the file access providers and the application
 * info, passing calls through and adapting their types.
 */
#include "vx/res/ProvidersEnvironment.h"

#include "vx/fs/ApplicationInfo.h"
#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/ReleaseFileData.h"

namespace vx::res
{

bool CProvidersEnvironment::ReadFile(const CPathString& path, fs::CFileData& out)
{
    return fs::CFileAccessProviders::Instance().ReadFile(path, out, fs::CFileAccessProviders::NoPosition);
}

// Takes back the data a successful ReadFile filled in; the caller must not use the bytes
// afterwards.
void CProvidersEnvironment::ReleaseFileData(fs::CFileData& data)
{
    fs::ReleaseFileData(&data);
}

std::vector<CPathString> CProvidersEnvironment::FindFiles(const CPathString& folder, std::u16string_view mask)
{
    std::vector<fs::CFileEntry> entries;
    fs::CFileAccessProviders::Instance().FindFiles(entries, folder, CPathString(std::u16string(mask)), true,
                                                   fs::CFileAccessProviders::NoPosition);
    std::vector<CPathString> files;
    for (const fs::CFileEntry& entry : entries)
    {
        // The search can return folders whose names match the mask, so entries flagged as
        // directories are left out.
        if ((entry.flags & fs::FileEntryDirectory) == 0)
            files.push_back(entry.path);
    }
    return files;
}

IdString CProvidersEnvironment::GetDefaultResourceProfile()
{
    return fs::CApplicationInfo::Instance().GetDefaultResourceProfile();
}

} // namespace vx::res
