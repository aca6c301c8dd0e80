#pragma once

#include "vx/graphics/Video.h"
#include "vx/res/ResourceFactory.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>

namespace vx::graphics
{

// Assets of type "Video": one video per asset, decoding from the asset's data blocks for its whole life.
// Videos are kept in fetch order; past maxVideos loaded videos or maxBytes of their streams, the least
// recently fetched are unloaded at the next miss, and load again when fetched.
class CVideosFactory final : public res::CResourceFactory
{
public:
    static constexpr size_t DefaultMaxVideos = 1000;
    static constexpr uint64_t DefaultMaxBytes = 0x40000000;

    // pool: the application's worker pool for decoding ahead, or null to decode on the main thread.
    explicit CVideosFactory(mt::CThreadPool* pool, size_t maxVideos = DefaultMaxVideos,
                            uint64_t maxBytes = DefaultMaxBytes);
    ~CVideosFactory() override;

    // The asset's video rewound to 0; null when no loaded package delivers the id or its format is not
    // supported. A video whose streams did not load is returned unloaded.
    CVideo* GetVideo(const IdString& assetId);
    void TrimCache();

    res::Result OnNewResource(const res::CAssetRecordView& record,
                              std::unique_ptr<res::CAssetData> data) override;
    bool HasResource(const IdString& assetId) const override { return m_Videos.count(assetId) != 0; }
    // Always an owned, empty "Video" descriptor.
    std::unique_ptr<res::CXmlAssetDesc> CreateAssetDesc(const IdString& assetId, const IdString& profile,
                                                        const IdString& typeName) override;
    res::Result ReleaseResource(const IdString& assetId) override;
    res::Result ReleaseAll() override;

    // Videos in the fetch order and the bytes of their streams.
    size_t GetHeldCount() const { return m_RecentlyUsed.size(); }
    uint64_t GetTotalBytes() const { return m_TotalBytes; }

private:
    struct SUse
    {
        IdString assetId;
        uint64_t bytes;
    };
    struct SEntry
    {
        std::unique_ptr<CVideo> video; // null for a format that is not supported
        std::unique_ptr<res::CAssetData> data;
        std::list<SUse>::iterator use;
        bool held = false; // in the fetch order; false once trimmed
    };

    void Hold(const IdString& assetId, SEntry& entry, bool mostRecent);
    void Drop(SEntry& entry);
    // Loads a trimmed video again from its blocks.
    void Reload(SEntry& entry);

    mt::CThreadPool* const m_Pool;
    const size_t m_MaxVideos;
    const uint64_t m_MaxBytes;
    std::map<IdString, SEntry, StringLess> m_Videos;
    std::list<SUse> m_RecentlyUsed; // front: most recently fetched
    uint64_t m_TotalBytes = 0;
};

// The factory in g_VideosFactory; asserts that there is one.
CVideosFactory* GetVideosFactory();

} // namespace vx::graphics

// Created and deleted by the application with the other resource factories.
extern vx::graphics::CVideosFactory* g_VideosFactory;
