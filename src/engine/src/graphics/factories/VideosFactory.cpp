/*
 * Owns the videos by asset id and bounds how many stay loaded, by count and by stream bytes.
 * OnNewResource creates a video and keeps its data blocks; GetVideo returns it rewound to the
 * start. The m_RecentlyUsed list runs from most to least recently used, and m_TotalBytes is the
 * sum of the bytes in it. Trimming unloads from the back of that list, while the entry and its
 * blocks stay, so a later GetVideo can reload without fetching the asset again.
 */
#include "vx/graphics/factories/VideosFactory.h"

#include "vx/graphics/CreateVideo.h"
#include "vx/misc/Assert.h"
#include "vx/res/LoadOnMiss.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/VideoAssetDesc.h"

vx::graphics::CVideosFactory* g_VideosFactory = nullptr;

namespace vx::graphics
{

namespace
{

const fs::CFileData& Block(const res::CAssetData* data, uint32_t index)
{
    // A static empty block lets the function return a reference in every case, so callers read a
    // missing mask as the default block without a null check.
    static const fs::CFileData s_None;
    return data && index < data->blockCount ? data->blocks[index] : s_None;
}

uint64_t StreamBytes(const res::CAssetData* data)
{
    // The first operand is widened before the addition, so the sum is formed in 64 bits.
    return uint64_t{Block(data, 0).size} + Block(data, 1).size;
}

} // namespace

CVideosFactory* GetVideosFactory()
{
    VX_ASSERT(g_VideosFactory != 0);
    return g_VideosFactory;
}

CVideosFactory::CVideosFactory(mt::CThreadPool* pool, size_t maxVideos, uint64_t maxBytes)
    : res::CResourceFactory(res::AssetTypeVideo), m_Pool(pool), m_MaxVideos(maxVideos), m_MaxBytes(maxBytes)
{
}

CVideosFactory::~CVideosFactory()
{
    ReleaseAll();
    // The global is cleared only if it points at this factory, so destroying a different instance
    // leaves it alone.
    if (g_VideosFactory == this)
        g_VideosFactory = nullptr;
}

// The returned pointer is owned by the entry and ends with it in ReleaseResource or ReleaseAll.
// Trimming does not invalidate it.
CVideo* CVideosFactory::GetVideo(const IdString& assetId)
{
    const auto find = [&]() -> SEntry*
    {
        const auto it = m_Videos.find(assetId);
        return it == m_Videos.end() ? nullptr : &it->second;
    };
    SEntry* entry = find();
    if (!entry)
    {
        // Room is made before the load, so the new video may exceed the bounds until the next
        // trim. With a limit of 2 and two held, nothing is trimmed here and three are held
        // afterwards; the next miss brings them back to two.
        TrimCache();
        entry = res::FindOrLoad(assetId, find);
    }
    // An entry can exist without a video when CreateVideo gave none. It still counts as found, so
    // no further load is attempted for that id.
    if (!entry || !entry->video)
        return nullptr;
    // An entry that is not held has no node in the list, so the trim cannot pick it. A held one is
    // moved to the front by splice, which keeps its stored iterator valid.
    if (!entry->held)
    {
        // A trimmed video counts as a miss: it comes back within the bounds.
        TrimCache();
        Reload(*entry);
        Hold(assetId, *entry, true);
    }
    else
        m_RecentlyUsed.splice(m_RecentlyUsed.begin(), m_RecentlyUsed, entry->use);
    entry->video->Seek(0);
    return entry->video.get();
}

void CVideosFactory::TrimCache()
{
    // A trimmed video keeps its object, entry and blocks: scenes may still point at it.
    while (m_RecentlyUsed.size() > m_MaxVideos || m_TotalBytes > m_MaxBytes)
    {
        // The lookup needs no end check, because ReleaseResource drops an entry from the list
        // before erasing it from the map.
        SEntry& entry = m_Videos.find(m_RecentlyUsed.back().assetId)->second;
        entry.video->Unload();
        Drop(entry);
    }
}

res::Result CVideosFactory::OnNewResource(const res::CAssetRecordView& record,
                                          std::unique_ptr<res::CAssetData> data)
{
    return HandleNewResource(record, std::move(data),
                             "CCVideosFactory::OnNewResource called with invalid asset: ",
                             [&](size_t, std::unique_ptr<res::CAssetData>& taken)
                             {
                                 const fs::CFileData& colour = Block(taken.get(), 0);
                                 const fs::CFileData& mask = Block(taken.get(), 1);
                                 bool loaded = false;
                                 SEntry& entry = m_Videos[record.GetId()];
                                 // The video is given pointers into the blocks. Moving taken into
                                 // the entry afterwards transfers ownership without moving those
                                 // blocks, so the pointers stay good.
                                 entry.video = CreateVideo(record.Head().firstFile.CStr(), colour.data,
                                                           colour.size, mask.data, mask.size, loaded, m_Pool);
                                 entry.data = std::move(taken);
                                 // A video that was loaded but not yet asked for goes to the back,
                                 // first in line for trimming; GetVideo moves it to the front.
                                 if (entry.video)
                                     Hold(record.GetId(), entry, false);
                                 return res::ResOk;
                             });
}

std::unique_ptr<res::CXmlAssetDesc> CVideosFactory::CreateAssetDesc(const IdString& assetId,
                                                                    const IdString& profile, const IdString&)
{
    return std::make_unique<res::CVideoAssetDesc>(res::AssetTypeVideo, assetId, profile);
}

void CVideosFactory::Hold(const IdString& assetId, SEntry& entry, bool mostRecent)
{
    // The byte count is stored with the use, so Drop subtracts exactly what was added here.
    const SUse use{assetId, StreamBytes(entry.data.get())};
    entry.use = m_RecentlyUsed.insert(mostRecent ? m_RecentlyUsed.begin() : m_RecentlyUsed.end(), use);
    entry.held = true;
    m_TotalBytes += use.bytes;
}

void CVideosFactory::Drop(SEntry& entry)
{
    // Without this test a second drop would subtract the bytes twice and erase through an iterator
    // that is no longer valid.
    if (!entry.held)
        return;
    m_TotalBytes -= entry.use->bytes;
    m_RecentlyUsed.erase(entry.use);
    entry.held = false;
}

void CVideosFactory::Reload(SEntry& entry)
{
    const fs::CFileData& colour = Block(entry.data.get(), 0);
    const fs::CFileData& mask = Block(entry.data.get(), 1);
    // Each video takes only its own kind of load.
    if (!entry.video->Load(colour.data, colour.size, mask.data, mask.size))
        entry.video->Load(colour.data, colour.size);
}

res::Result CVideosFactory::ReleaseResource(const IdString& assetId)
{
    const auto it = m_Videos.find(assetId);
    if (it == m_Videos.end())
        return res::ResNotFound;
    Drop(it->second);
    // The video decodes from the blocks: it goes first.
    it->second.video.reset();
    res::CAssetData::Destroy(std::move(it->second.data), true);
    m_Videos.erase(it);
    return res::ResOk;
}

res::Result CVideosFactory::ReleaseAll()
{
    // The id is passed as a copy, since the erase destroys the map key it was read from.
    while (!m_Videos.empty())
        ReleaseResource(IdString(m_Videos.begin()->first));
    return res::ResOk;
}

} // namespace vx::graphics
