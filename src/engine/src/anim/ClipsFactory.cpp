/*
 * Keeps the binary blocks of clip assets and hands out their bytes by id. A new asset arrives
 * either as a prebuilt block, which is checked and stored, or as XML, which is compiled into a new
 * block. Both ways end with a record in m_Records, and a failed one leaves that map untouched.
 */
#include "vx/anim/ClipsFactory.h"

#include "vx/anim/Clip.h"
#include "vx/anim/ClipBlock.h"
#include "vx/anim/ClipsXml.h"
#include "vx/misc/ByteView.h"
#include "vx/misc/Log.h"
#include "vx/res/CommonAssetDesc.h"
#include "vx/res/ResourceNames.h"

vx::anim::CClipsFactory* g_ClipsFactory = nullptr;

namespace vx::anim
{

CClipsFactory* CClipsFactory::Instance()
{
    if (!g_ClipsFactory)
        g_ClipsFactory = new CClipsFactory();
    return g_ClipsFactory;
}

CClipsFactory::CClipsFactory() : res::CFileDataMapFactory(res::AssetTypeClip) {}

CClipsFactory::~CClipsFactory()
{
    // Another instance going away must not clear the pointer to the shared one. After a reset,
    // Instance creates a new factory.
    if (g_ClipsFactory == this)
        g_ClipsFactory = nullptr;
}

const uint8_t* CClipsFactory::GetClip(const IdString& assetId) const
{
    const res::CFileRecord* clip = FindRecord(assetId);
    return clip ? clip->data.data : nullptr;
}

res::Result CClipsFactory::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (assetId.IsEmpty())
        return res::ResNotLoaded;
    // A clip made for this call alone gathers the ids and is gone on return.
    CClip clip;
    clip.Load(assetId);
    return clip.CollectDependencies(out, assetId);
}

res::Result CClipsFactory::OnNewResource(const res::CAssetRecordView& record,
                                         std::unique_ptr<res::CAssetData> data)
{
    const IdString& assetId = record.GetId();
    return HandleNewResource(
        record, std::move(data), "CClipsFactory::OnNewResource called with invalid asset: ",
        [&](size_t, std::unique_ptr<res::CAssetData>& taken)
        {
            // Only the first block counts; a delivery without one goes on as a default CFileData.
            const fs::CFileData block = taken && taken->blockCount > 0 ? taken->blocks[0] : fs::CFileData();
            if (IsPrebuilt(record.Head().firstFile))
            {
                if (const auto fault = ValidateClipBlock(block.data, block.size))
                {
                    VX_LOG(res::ResLog, misc::LogError, "Clip '%s' has a malformed prebuilt block: %s",
                           assetId.CStr(), DescribeClipBlockFault(*fault).c_str());
                    return res::ResNotFound;
                }
                m_Records.Insert(assetId, res::CFileRecord{block, record.Head().firstFile});
                res::CAssetData::Destroy(std::move(taken), false); // the block stays as delivered
                return res::ResOk;
            }
            std::unique_ptr<std::byte[]> compiled;
            if (!ParseClipsXml(reinterpret_cast<const char*>(block.data), block.size, compiled))
                return res::ResRefused;
            // ParseClipsXml returns bytes without their length, so the size is read back from the
            // block's header. A view of MinBlockSize bytes is enough to reach that field.
            const uint32_t size = misc::CByteView(reinterpret_cast<const uint8_t*>(compiled.get()),
                                                  SClipBlockLayout::MinBlockSize)
                                      .U32(SClipBlockLayout::SizeOffset);
            // After release() the array is held by the record alone.
            m_Records.Insert(
                assetId, res::CFileRecord{fs::CFileData{reinterpret_cast<const uint8_t*>(compiled.release()),
                                                        size, fs::FileDataArray},
                                          record.Head().firstFile});
            // The record points at the compiled block and not at the XML, so the delivered bytes
            // can go as well, unlike in the prebuilt case.
            res::CAssetData::Destroy(std::move(taken), true);
            return res::ResOk;
        });
}

std::unique_ptr<res::CXmlAssetDesc> CClipsFactory::CreateAssetDesc(const IdString& assetId,
                                                                   const IdString& profile, const IdString&)
{
    return std::make_unique<res::CCommonAssetDesc>(res::AssetTypeClip, assetId, profile);
}

} // namespace vx::anim
