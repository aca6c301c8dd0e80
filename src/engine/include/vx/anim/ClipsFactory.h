#pragma once

#include "vx/res/factories/FileDataMapFactory.h"

namespace vx::anim
{

// Assets of type "Clip": one flat clip block per asset, compiled from clip XML or taken as delivered
// when prebuilt.
class CClipsFactory final : public res::CFileDataMapFactory
{
public:
    // The factory in g_ClipsFactory, created when there is none.
    static CClipsFactory* Instance();

    CClipsFactory();
    ~CClipsFactory() override;

    // The clip block (its first u32 is its size), or null; valid until the asset is released.
    const uint8_t* GetClip(const IdString& assetId) const;

    // The assets the clip's objects need; ResNotLoaded for an empty id.
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;
    res::Result OnNewResource(const res::CAssetRecordView& record,
                              std::unique_ptr<res::CAssetData> data) override;
    // An owned "Clip" descriptor, whatever type is asked.
    std::unique_ptr<res::CXmlAssetDesc> CreateAssetDesc(const IdString& assetId, const IdString& profile,
                                                        const IdString& typeName) override;
};

} // namespace vx::anim

extern vx::anim::CClipsFactory* g_ClipsFactory;
