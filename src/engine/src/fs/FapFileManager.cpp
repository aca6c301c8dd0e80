/*
 * Serves files from disk by joining the incoming path or folder to m_Root before the file manager
 * sees it; listings leave directories out, as the last argument to FindFiles is true.
 */
#include "vx/fs/FapFileManager.h"

#include "vx/fs/FileManager.h"

namespace vx::fs
{

bool CFapFileManager::Exists(const CPathString& path)
{
    return CFileManager::Instance().isPathExists(m_Root.Join(path.Text()));
}

bool CFapFileManager::Read(const CPathString& path, CFileData& out)
{
    return CFileManager::Instance().MapFile(m_Root.Join(path.Text()), out);
}

void CFapFileManager::List(std::vector<CFileEntry>& out, const CPathString& folder, const CPathString& mask,
                           bool recursive)
{
    CFileManager::Instance().FindFiles(out, m_Root.Join(folder.Text()), mask.Text(), recursive, true);
}

} // namespace vx::fs
