/*
 * Keeps file records by asset id and hands out copies, through a global instance created on first
 * use. OnNewResource fills m_Records from delivered asset data, and GetFileData reads them back
 * through FindRecord of the base class.
 */
#include "vx/res/factories/FilesFactory.h"

#include "vx/res/CommonAssetDesc.h"
#include "vx/res/ResourceNames.h"

vx::res::CFilesFactory* g_FilesFactory = nullptr;

namespace vx::res
{

CFilesFactory* CFilesFactory::Instance()
{
    if (!g_FilesFactory)
        g_FilesFactory = new CFilesFactory();
    return g_FilesFactory;
}

CFilesFactory::CFilesFactory() : CFileDataMapFactory(AssetTypeFile) {}

CFilesFactory::~CFilesFactory()
{
    // Only the registered instance clears the global; destroying another one leaves it set.
    if (g_FilesFactory == this)
        g_FilesFactory = nullptr;
}

Result CFilesFactory::GetFileData(const IdString& assetId, CFileRecord& out) const
{
    const CFileRecord* found = FindRecord(assetId);
    if (!found)
        return ResNotFound;
    // Written only on success, so after ResNotFound the caller's record is unchanged.
    out = *found;
    return ResOk;
}

Result CFilesFactory::OnNewResource(const CAssetRecordView& record, std::unique_ptr<CAssetData> data)
{
    return HandleNewResource(record, std::move(data),
                             "CFilesFactory::OnNewResource called with invalid asset: ",
                             [&](size_t, std::unique_ptr<CAssetData>& taken)
                             {
                                 CFileRecord file{fs::CFileData(), record.Head().firstFile};
                                 // An asset without blocks still gets a record, with default file
                                 // data beside its firstFile.
                                 if (taken && taken->blockCount > 0)
                                     file.data = taken->blocks[0];
                                 m_Records.Insert(record.GetId(), file);
                                 CAssetData::Destroy(std::move(taken), false); // the block stays
                                 return ResOk;
                             });
}

std::unique_ptr<CXmlAssetDesc>
CFilesFactory::CreateAssetDesc(const IdString& assetId, const IdString& profile, const IdString& typeName)
{
    if (!(typeName == AssetTypeFile))
        return nullptr;
    return std::make_unique<CCommonAssetDesc>(AssetTypeFile, assetId, profile);
}

} // namespace vx::res
