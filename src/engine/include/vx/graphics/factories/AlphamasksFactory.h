#pragma once

#include "vx/misc/String.h"
#include "vx/res/AlphaBindump.h"
#include "vx/res/FileDataMap.h"
#include "vx/res/ResourceFactory.h"

namespace vx::graphics
{
class CTexture;
}

namespace vx::graphics
{

// Keeps the alpha bindump of every loaded "Alphamasks" asset and answers hit tests from them, so that
// exact hit tests never read pixels back from the device.
class CAlphamasksFactory final : public res::CResourceFactory
{
public:
    // The one factory, made on the first call and kept in g_AlphamasksFactory until deleted.
    static CAlphamasksFactory& Instance();

    CAlphamasksFactory();
    ~CAlphamasksFactory() override;

    // Takes over the first block of a prebuilt ("_b_") asset once it passes CAlphaBindump::Validate.
    res::Result OnNewResource(const res::CAssetRecordView& record,
                              std::unique_ptr<res::CAssetData> data) override;
    bool HasResource(const IdString& assetId) const override;
    std::unique_ptr<res::CXmlAssetDesc> CreateAssetDesc(const IdString& assetId, const IdString& profile,
                                                        const IdString& typeName) override;
    res::Result ReleaseResource(const IdString& assetId) override;
    res::Result ReleaseAll() override;

    // The first bindump in order of asset id that holds a mask for the image answers; AlphaHitNone when
    // none does. x and y are pixels of the image's frame, 0 at its top-left corner.
    res::AlphaHit HitTest(const IdString& imageId, uint32_t x, uint32_t y) const;
    // By the id of the texture's image description; AlphaHitNone without texture or description.
    res::AlphaHit HitTest(const CTexture* texture, uint32_t x, uint32_t y) const;

private:
    res::CFileDataMap m_Bindumps;
};

} // namespace vx::graphics

extern vx::graphics::CAlphamasksFactory* g_AlphamasksFactory;
