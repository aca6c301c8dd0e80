#pragma once

#include "vx/res/factories/FileDataMapFactory.h"

namespace vx::res
{

// Assets of type "File": opaque data blocks kept with their descriptor's first file name.
class CFilesFactory final : public CFileDataMapFactory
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
    std::unique_ptr<CXmlAssetDesc> CreateAssetDesc(const IdString& assetId, const IdString& profile,
                                                   const IdString& typeName) override;
};

} // namespace vx::res

// Deleted last among the factories, before the resource manager, whose type map its destructor leaves.
extern vx::res::CFilesFactory* g_FilesFactory;
