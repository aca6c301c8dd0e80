/*
 * Keeps blocks of alpha mask data in memory and tells what a given pixel of an image counts as in
 * a hit test. OnNewResource validates a block and moves it into m_Bindumps; HitTest later searches
 * the stored blocks for the image id and takes the answer from the first one that lists it. Since
 * nothing enters the map unvalidated, HitTest reads the bytes without checking them again. The map
 * owns a block until it is released or the factory is destroyed.
 */
#include "vx/graphics/factories/AlphamasksFactory.h"

#include "vx/graphics/Texture.h"
#include "vx/res/AssetRecordView.h"
#include "vx/res/CommonAssetDesc.h"
#include "vx/res/ResourceNames.h"

vx::graphics::CAlphamasksFactory* g_AlphamasksFactory = nullptr;

namespace vx::graphics
{

CAlphamasksFactory& CAlphamasksFactory::Instance()
{
    if (!g_AlphamasksFactory)
        g_AlphamasksFactory = new CAlphamasksFactory();
    return *g_AlphamasksFactory;
}

CAlphamasksFactory::CAlphamasksFactory() : res::CResourceFactory(res::AssetTypeAlphamasks) {}

// The map releases every block.
CAlphamasksFactory::~CAlphamasksFactory()
{
    // Destroying some other instance must leave the global alone, so only the object it points to
    // clears it.
    if (g_AlphamasksFactory == this)
        g_AlphamasksFactory = nullptr;
}

res::Result CAlphamasksFactory::OnNewResource(const res::CAssetRecordView& record,
                                              std::unique_ptr<res::CAssetData> data)
{
    return HandleNewResource(record, std::move(data),
                             "CAlphamasksFactory::OnNewResource called with invalid asset: ",
                             [&](size_t, std::unique_ptr<res::CAssetData>& held)
                             {
                                 // The tests run left to right: held and blockCount have to pass
                                 // before blocks[0] may be read.
                                 if (!IsPrebuilt(record.Head().firstFile) || !held || held->blockCount < 1 ||
                                     !held->blocks[0].data)
                                     return res::ResNotFound;
                                 fs::CFileData& block = held->blocks[0];
                                 if (!res::CAlphaBindump::Validate({block.data, block.size}))
                                     return res::ResNotFound;
                                 m_Bindumps.Insert(record.GetId(), {block, record.Head().firstFile});
                                 // The map now owns the bytes. Blanking the record's entry first
                                 // keeps Destroy from freeing memory that m_Bindumps still points
                                 // at.
                                 block = fs::CFileData();
                                 // Only the first block is kept; anything else the record carries is freed.
                                 res::CAssetData::Destroy(std::move(held), true);
                                 return res::ResOk;
                             });
}

bool CAlphamasksFactory::HasResource(const IdString& assetId) const
{
    return m_Bindumps.Contains(assetId);
}

std::unique_ptr<res::CXmlAssetDesc> CAlphamasksFactory::CreateAssetDesc(const IdString& assetId,
                                                                        const IdString& profile,
                                                                        const IdString& typeName)
{
    if (!(typeName == res::AssetTypeAlphamasks))
        return nullptr;
    return std::make_unique<res::CCommonAssetDesc>(typeName, assetId, profile);
}

res::Result CAlphamasksFactory::ReleaseResource(const IdString& assetId)
{
    return m_Bindumps.Release(assetId);
}

res::Result CAlphamasksFactory::ReleaseAll()
{
    return m_Bindumps.ReleaseAll();
}

res::AlphaHit CAlphamasksFactory::HitTest(const IdString& imageId, uint32_t x, uint32_t y) const
{
    for (const auto& [id, record] : m_Bindumps.GetRecords())
    {
        const res::CAlphaBindump bindump({record.data.data, record.data.size});
        // A negative entry means this block does not list the image and the search goes on. The
        // first block that lists it decides, even if its answer is AlphaHitNone.
        const int entry = bindump.Find(imageId);
        if (entry >= 0)
            return bindump.HitTest(entry, x, y);
    }
    return res::AlphaHitNone;
}

res::AlphaHit CAlphamasksFactory::HitTest(const CTexture* texture, uint32_t x, uint32_t y) const
{
    if (!texture || !texture->m_Data)
        return res::AlphaHitNone;
    // Masks are looked up by the id in the texture's descriptor; x and y are passed on unchanged.
    return HitTest(texture->m_Data->GetId(), x, y);
}

} // namespace vx::graphics
