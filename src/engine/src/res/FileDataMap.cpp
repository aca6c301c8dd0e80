/*
 * Keeps file records by asset id and releases their file data when they are removed.
 */
#include "vx/res/FileDataMap.h"

#include "vx/fs/ReleaseFileData.h"

namespace vx::res
{

void CFileDataMap::Insert(const IdString& assetId, const CFileRecord& record)
{
    // emplace does not replace a record already stored under this id.
    m_Records.emplace(assetId, record);
}

const CFileRecord* CFileDataMap::Find(const IdString& assetId) const
{
    const auto it = m_Records.find(assetId);
    return it == m_Records.end() ? nullptr : &it->second;
}

Result CFileDataMap::Release(const IdString& assetId)
{
    const auto it = m_Records.find(assetId);
    if (it == m_Records.end())
        return ResNotFound;
    // The data must be released before erase destroys the record that refers to it.
    fs::ReleaseFileData(&it->second.data);
    m_Records.erase(it);
    return ResOk;
}

Result CFileDataMap::ReleaseAll()
{
    for (auto& [id, record] : m_Records)
        fs::ReleaseFileData(&record.data);
    m_Records.clear();
    return ResOk;
}

} // namespace vx::res
