/*
 * Finds a file record by asset id, handing the m_Records lookup to FindOrLoad as a callable.
 */
#include "vx/res/factories/FileDataMapFactory.h"

#include "vx/res/LoadOnMiss.h"

namespace vx::res
{

const CFileRecord* CFileDataMapFactory::FindRecord(const IdString& assetId) const
{
    return FindOrLoad(assetId, [&] { return m_Records.Find(assetId); });
}

} // namespace vx::res
