#pragma once

#include "vx/graphics/ParticleEmitterDesc.h"
#include "vx/res/ResourceFactory.h"

#include <map>

namespace vx::graphics
{

// Assets of type "ParticlesSystem": one emitter template per asset, compiled from particle XML or copied
// out of a prebuilt 384-byte record.
class CParticlesFactory final : public res::CResourceFactory
{
public:
    CParticlesFactory();
    ~CParticlesFactory() override;

    // Null when no loaded package delivered the asset; valid until it is released.
    const CParticleEmitterDesc* GetParticleSystem(const IdString& assetId) const;

    // Appends the texture of the asset's template, if it names one; ResNotLoaded for an empty id.
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;
    res::Result OnNewResource(const res::CAssetRecordView& record,
                              std::unique_ptr<res::CAssetData> data) override;
    bool HasResource(const IdString& assetId) const override { return m_Templates.count(assetId) != 0; }
    // An owned "ParticlesSystem" descriptor, whatever type is asked.
    std::unique_ptr<res::CXmlAssetDesc> CreateAssetDesc(const IdString& assetId, const IdString& profile,
                                                        const IdString& typeName) override;
    res::Result ReleaseResource(const IdString& assetId) override;
    res::Result ReleaseAll() override;

private:
    std::map<IdString, CParticleEmitterDesc, StringLess> m_Templates;
};

} // namespace vx::graphics

extern vx::graphics::CParticlesFactory* g_ParticlesFactory;
