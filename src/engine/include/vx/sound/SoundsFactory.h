#pragma once

#include "vx/res/ResourceFactory.h"
#include "vx/sound/SoundType.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>

namespace vx::sound
{

// Assets of type "Sound": a sound type per asset, kept in recently-used order. More than MaxSoundTypes
// types or MaxDataBytes of encoded data are trimmed, least recently used first, at the next miss.
class CSoundsFactory final : public res::CResourceFactory
{
public:
    static constexpr size_t MaxSoundTypes = 1000;
    static constexpr uint64_t MaxDataBytes = 0x40000000;

    CSoundsFactory();
    ~CSoundsFactory() override;

    // Null for an empty id or an asset no loaded package delivered; a hit becomes the most recently used.
    CSoundType* GetSoundType(const IdString& assetId);
    void TrimCache();

    res::Result OnNewResource(const res::CAssetRecordView& record,
                              std::unique_ptr<res::CAssetData> data) override;
    bool HasResource(const IdString& assetId) const override { return m_Types.count(assetId) != 0; }
    // Always an owned "Sound" descriptor with the defaults.
    std::unique_ptr<res::CXmlAssetDesc> CreateAssetDesc(const IdString& assetId, const IdString& profile,
                                                        const IdString& typeName) override;
    res::Result ReleaseResource(const IdString& assetId) override;
    res::Result ReleaseAll() override;

    // The id under which the type is held; null for a type of no asset here.
    const IdString* FindName(const CSoundType& type) const;
    // Every type with its id, in id order.
    void ForEachType(const std::function<void(const IdString&, const CSoundType&)>& visit) const;

    size_t GetLoadedCount() const { return m_Types.size(); }
    uint64_t GetTotalDataSize() const { return m_TotalDataSize; }

private:
    struct SUse
    {
        IdString assetId;
        uint32_t dataSize;
    };
    struct SEntry
    {
        CSoundType type;
        std::unique_ptr<res::CAssetData> data; // block 0 is the type's data
        std::list<SUse>::iterator use;
    };

    // Stops the type's sounds, frees its data and forgets its use; the entry itself stays.
    void Retire(SEntry& entry);

    std::map<IdString, SEntry, StringLess> m_Types;
    std::list<SUse> m_RecentlyUsed; // front: most recently used
    uint64_t m_TotalDataSize = 0;
};

} // namespace vx::sound

extern vx::sound::CSoundsFactory* g_SoundsFactory;
