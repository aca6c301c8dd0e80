/*
 * Holds a file's bytes for the lifetime of one object; a failed read leaves empty data, which the
 * destructor can still release.
 */
#include "gamestate/statebase/FileContents.h"

#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/ReleaseFileData.h"

namespace gamestate
{

CFileContents::CFileContents(const vx::CPathString& path)
{
    if (!vx::fs::CFileAccessProviders::Instance().ReadFile(path, m_Data))
        m_Data = vx::fs::CFileData();
}

CFileContents::~CFileContents()
{
    vx::fs::ReleaseFileData(&m_Data);
}

} // namespace gamestate
