/*
 * Skips a write when path and text equal those of the last successful one and the file still
 * exists.
 */
#include "profiles/LastSave.h"

#include "vx/fs/FileManager.h"
#include "vx/fs/SaveFileAtomically.h"

namespace game
{

bool CLastSave::Save(const vx::CPathString& path, std::string text, const char* logCategory)
{
    if (path == m_Path && text == m_Text && vx::fs::CFileManager::Instance().isPathExists(path))
        return true;
    // Forgotten before writing, so a failed write cannot match next time.
    m_Path = vx::CPathString();
    if (!vx::fs::SaveFileAtomically(path, text.data(), text.size(), logCategory))
        return false;
    m_Path = path;
    m_Text = std::move(text);
    return true;
}

} // namespace game
