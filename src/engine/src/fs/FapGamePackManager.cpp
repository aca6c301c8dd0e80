#include "vx/fs/FapGamePackManager.h"

#include "vx/fs/GamePackManager.h"

namespace vx::fs
{

// The manager normalises the separators of the path it is given: hand it a copy.
bool CFapGamePackManager::Exists(const CPathString& path)
{
    CPathString name = path;
    return m_Packs.IsFileExists(name);
}

bool CFapGamePackManager::Read(const CPathString& path, CFileData& out)
{
    CPathString name = path;
    return m_Packs.ReadFile(name, out);
}

void CFapGamePackManager::List(std::vector<CFileEntry>& out, const CPathString& folder,
                               const CPathString& mask, bool recursive)
{
    CPathString name = folder;
    m_Packs.FindFiles(out, name, mask, recursive);
}

} // namespace vx::fs
