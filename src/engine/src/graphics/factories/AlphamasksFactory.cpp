#include "vx/graphics/factories/AlphamasksFactory.h"

#include "vx/graphics/Texture.h"
#include "vx/res/AssetRecordView.h"
#include "vx/res/CommonAssetDesc.h"
#include "vx/res/ResourceNames.h"

vx::res::CAlphamasksFactory* g_AlphamasksFactory = nullptr;

namespace vx::res
{

CAlphamasksFactory& CAlphamasksFactory::Instance()
{
    if (!g_AlphamasksFactory)
        g_AlphamasksFactory = new CAlphamasksFactory();
    return *g_AlphamasksFactory;
}

CAlphamasksFactory::CAlphamasksFactory() : CResourceFactory(AssetTypeAlphamasks) {}

// The map releases every block.
CAlphamasksFactory::~CAlphamasksFactory()
{
    if (g_AlphamasksFactory == this)
        g_AlphamasksFactory = nullptr;
}

Result CAlphamasksFactory::OnNewResource(const CAssetRecordView& record, std::unique_ptr<CAssetData> data)
{
    return HandleNewResource(record, std::move(data),
                             "CAlphamasksFactory::OnNewResource called with invalid asset: ",
                             [&](size_t, std::unique_ptr<CAssetData>& held)
                             {
                                 if (!IsPrebuilt(record.Head().firstFile) || !held || held->blockCount < 1 ||
                                     !held->blocks[0].data)
                                     return ResNotFound;
                                 fs::CFileData& block = held->blocks[0];
                                 if (!CAlphaBindump::Validate({block.data, block.size}))
                                     return ResNotFound;
                                 m_Bindumps.Insert(record.GetId(), {block, record.Head().firstFile});
                                 block = fs::CFileData();
                                 // Only the first block is kept; anything else the record carries is freed.
                                 CAssetData::Destroy(std::move(held), true);
                                 return ResOk;
                             });
}

bool CAlphamasksFactory::HasResource(const IdString& assetId) const
{
    return m_Bindumps.Contains(assetId);
}

std::unique_ptr<CXmlAssetDesc> CAlphamasksFactory::CreateAssetDesc(const IdString& assetId,
                                                                   const IdString& profile,
                                                                   const IdString& typeName)
{
    if (!(typeName == AssetTypeAlphamasks))
        return nullptr;
    return std::make_unique<CCommonAssetDesc>(typeName, assetId, profile);
}

Result CAlphamasksFactory::ReleaseResource(const IdString& assetId)
{
    return m_Bindumps.Release(assetId);
}

Result CAlphamasksFactory::ReleaseAll()
{
    return m_Bindumps.ReleaseAll();
}

AlphaHit CAlphamasksFactory::HitTest(const IdString& imageId, uint32_t x, uint32_t y) const
{
    for (const auto& [id, record] : m_Bindumps.GetRecords())
    {
        const CAlphaBindump bindump({record.data.data, record.data.size});
        const int entry = bindump.Find(imageId);
        if (entry >= 0)
            return bindump.HitTest(entry, x, y);
    }
    return AlphaHitNone;
}

AlphaHit CAlphamasksFactory::HitTest(const graphics::CTexture* texture, uint32_t x, uint32_t y) const
{
    if (!texture || !texture->m_Data)
        return AlphaHitNone;
    return HitTest(texture->m_Data->GetId(), x, y);
}

} // namespace vx::res
