#pragma once

#include "vx/res/FileDataMap.h"
#include "vx/res/FileRecord.h"
#include "vx/res/ResourceFactory.h"

namespace vx::res
{

// Base of the factories that keep one data block per asset in a CFileDataMap: files and clips.
class CFileDataMapFactory : public CResourceFactory
{
public:
    bool HasResource(const IdString& assetId) const override { return m_Records.Contains(assetId); }
    Result ReleaseResource(const IdString& assetId) override { return m_Records.Release(assetId); }
    Result ReleaseAll() override { return m_Records.ReleaseAll(); }

protected:
    explicit CFileDataMapFactory(const IdString& typeName) : CResourceFactory(typeName) {}
    ~CFileDataMapFactory() override { m_Records.ReleaseAll(); }

    // The asset's record, asking the resource manager to load the asset once on a miss; null when absent.
    const CFileRecord* FindRecord(const IdString& assetId) const;

    CFileDataMap m_Records;
};

} // namespace vx::res
