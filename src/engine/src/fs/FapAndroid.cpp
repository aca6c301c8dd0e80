/*
 * Forwards existence checks, reads and listings to the file manager's package functions, passing
 * m_PackageKind along each time, so that one class can serve several packages that differ only in
 * that number.
 */
#include "vx/fs/FapAndroid.h"

#include "vx/fs/FileManager.h"

namespace vx::fs
{

bool CFapAndroid::Exists(const CPathString& path)
{
    return CFileManager::Instance().IsPackagePathExists(path, m_PackageKind);
}

bool CFapAndroid::Read(const CPathString& path, CFileData& out)
{
    return CFileManager::Instance().MapPackageFile(path, out, m_PackageKind);
}

void CFapAndroid::List(std::vector<CFileEntry>& out, const CPathString& folder, const CPathString& mask,
                       bool recursive)
{
    CFileManager::Instance().FindPackageFiles(out, m_PackageKind, folder, mask.Text(), recursive);
}

} // namespace vx::fs
