/*
 * Caches sound types by asset id, loads them on a miss and drops the least recently used when
 * there are too many or their data grows too large. m_Types owns the entries and m_RecentlyUsed
 * orders them, newest first; each entry holds its place in that list, so both must change
 * together. Entries leave through Retire(), whether trimmed or released. A pointer from
 * GetSoundType() is valid only until then.
 */
#include "vx/sound/SoundsFactory.h"

#include "vx/misc/Log.h"
#include "vx/res/LoadOnMiss.h"
#include "vx/res/ResourceNames.h"
#include "vx/sound/BaseAudioManager.h"
#include "vx/sound/SoundAssetDesc.h"

vx::sound::CSoundsFactory* g_SoundsFactory = nullptr;

namespace vx::sound
{

CSoundsFactory::CSoundsFactory() : res::CResourceFactory(res::AssetTypeSound) {}

CSoundsFactory::~CSoundsFactory()
{
    // The resource manager must still exist while entries remain, as Retire() asserts it.
    ReleaseAll();
}

CSoundType* CSoundsFactory::GetSoundType(const IdString& assetId)
{
    if (assetId.IsEmpty())
        return nullptr;
    const auto find = [&]() -> SEntry*
    {
        const auto it = m_Types.find(assetId);
        return it == m_Types.end() ? nullptr : &it->second;
    };
    SEntry* entry = find();
    if (!entry)
    {
        // Trimming comes before the load, so a new asset is not evicted by its own arrival. The
        // cache can therefore stay above its limits until the next miss.
        TrimCache();
        entry = res::FindOrLoad(assetId, find);
        if (!entry)
            return nullptr;
    }
    // Splicing relinks the node without copying it, so entry->use stays valid.
    m_RecentlyUsed.splice(m_RecentlyUsed.begin(), m_RecentlyUsed, entry->use);
    return &entry->type;
}

void CSoundsFactory::TrimCache()
{
    // The id is copied because Retire() erases the list node that holds it.
    while (m_Types.size() > MaxSoundTypes || m_TotalDataSize > MaxDataBytes)
        ReleaseResource(IdString(m_RecentlyUsed.back().assetId));
}

res::Result CSoundsFactory::OnNewResource(const res::CAssetRecordView& record,
                                          std::unique_ptr<res::CAssetData> data)
{
    return HandleNewResource(
        record, std::move(data), "CCSoundsFactory::OnNewResource called with invalid asset: ",
        [&](size_t, std::unique_ptr<res::CAssetData>& taken)
        {
            // The description reads at fixed offsets, so the length has to be checked before it is
            // built.
            if (!record.Bytes().Contains(0, CSoundAssetDesc::RecordSize))
            {
                VX_LOG(res::ResLog, misc::LogError, "Sound asset '%s' has a short record",
                       record.GetId().CStr());
                return res::ResNotFound;
            }
            const CSoundAssetDesc desc(record);
            SEntry& entry = m_Types[record.GetId()];
            entry.type.SetGroup(desc.GetGroup());
            entry.type.SetVolume(desc.GetVolume(), 0.0f, 0.0f);
            entry.type.SetRepeatCount(desc.GetRepeatCount());
            entry.type.m_MaxConcurrentPlays = desc.GetMaxConcurrentPlays();
            entry.type.m_ConcurrentPlayDelay = desc.GetConcurrentPlayDelay();
            if (taken && taken->blockCount > 0)
                entry.type.m_FileData = taken->blocks[0];
            // The data stays with the entry so that the block m_FileData refers to lives as long
            // as the type.
            entry.data = std::move(taken);
            const uint32_t size = entry.type.m_FileData.size;
            entry.use = m_RecentlyUsed.insert(m_RecentlyUsed.begin(), SUse{record.GetId(), size});
            m_TotalDataSize += size;
            return res::ResOk;
        });
}

std::unique_ptr<res::CXmlAssetDesc> CSoundsFactory::CreateAssetDesc(const IdString& assetId,
                                                                    const IdString& profile, const IdString&)
{
    return std::make_unique<CSoundAssetDesc>(res::AssetTypeSound, assetId, profile);
}

void CSoundsFactory::Retire(SEntry& entry)
{
    // Playing sounds are stopped before the data they read from is destroyed.
    if (g_AudioManager)
        g_AudioManager->StopAllOfType(entry.type);
    VX_ASSERT(g_ResourceManager != 0);
    res::CAssetData::Destroy(std::move(entry.data), true);
    entry.type.m_FileData = fs::CFileData();
    // The size comes from the list node, since m_FileData has just been reset.
    m_TotalDataSize -= entry.use->dataSize;
    m_RecentlyUsed.erase(entry.use);
}

const IdString* CSoundsFactory::FindName(const CSoundType& type) const
{
    for (const auto& [id, entry] : m_Types)
    {
        // Matches by address, so a type that is not held in this cache gives null.
        if (&entry.type == &type)
            return &id;
    }
    return nullptr;
}

void CSoundsFactory::ForEachType(const std::function<void(const IdString&, const CSoundType&)>& visit) const
{
    for (const auto& [id, entry] : m_Types)
        visit(id, entry.type);
}

res::Result CSoundsFactory::ReleaseResource(const IdString& assetId)
{
    const auto it = m_Types.find(assetId);
    if (it == m_Types.end())
        return res::ResNotFound;
    Retire(it->second);
    m_Types.erase(it);
    return res::ResOk;
}

res::Result CSoundsFactory::ReleaseAll()
{
    // Retire() leaves m_Types itself alone, so the loop can run over it and the map is cleared
    // afterwards.
    for (auto& [id, entry] : m_Types)
        Retire(entry);
    m_Types.clear();
    return res::ResOk;
}

} // namespace vx::sound
