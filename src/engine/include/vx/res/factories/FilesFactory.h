#pragma once

#include "vx/res/FileDataMap.h"
#include "vx/res/FileRecord.h"
#include "vx/res/ResourceFactory.h"

namespace vx::res
{

// Assets of type "File": opaque data blocks kept with their descriptor's first file name.
class CFilesFactory final : public CResourceFactory
{
public:
    // The factory in g_FilesFactory, created when there is none.
    static CFilesFactory* Instance();

    CFilesFactory();
    ~CFilesFactory() override;

    // A copy of the asset's record (the data stays the factory's, valid until the asset is released), or
    // ResNotFound with `out` untouched.
    Result GetFileData(const IdString& assetId, CFileRecord& out) const;

    Result OnNewResource(const CAssetRecordView& record, std::unique_ptr<CAssetData> data) override;
    bool HasResource(const IdString& assetId) const override { return m_Files.Contains(assetId); }
    std::unique_ptr<CXmlAssetDesc> CreateAssetDesc(const IdString& assetId, const IdString& profile,
                                                   const IdString& typeName) override;
    Result ReleaseResource(const IdString& assetId) override { return m_Files.Release(assetId); }
    Result ReleaseAll() override { return m_Files.ReleaseAll(); }

private:
    CFileDataMap m_Files;
};

} // namespace vx::res

// Deleted last among the factories, before the resource manager, whose type map its destructor leaves.
extern vx::res::CFilesFactory* g_FilesFactory;
