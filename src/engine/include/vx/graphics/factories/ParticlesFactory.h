#pragma once

#include "vx/graphics/ParticleEmitterDesc.h"
#include "vx/res/ResourceFactory.h"

#include <map>

namespace vx::res
{

// Assets of type "ParticlesSystem": one emitter template per asset, compiled from particle XML or copied
// out of a prebuilt 384-byte record.
class CParticlesFactory final : public CResourceFactory
{
public:
    CParticlesFactory();
    ~CParticlesFactory() override;

    // Null when no loaded package delivered the asset; valid until it is released.
    const graphics::CParticleEmitterDesc* GetParticleSystem(const IdString& assetId) const;

    // Appends the texture of the asset's template, if it names one; ResNotLoaded for an empty id.
    Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;
    Result OnNewResource(const CAssetRecordView& record, std::unique_ptr<CAssetData> data) override;
    bool HasResource(const IdString& assetId) const override { return m_Templates.count(assetId) != 0; }
    // An owned "ParticlesSystem" descriptor, whatever type is asked.
    std::unique_ptr<CXmlAssetDesc> CreateAssetDesc(const IdString& assetId, const IdString& profile,
                                                   const IdString& typeName) override;
    Result ReleaseResource(const IdString& assetId) override;
    Result ReleaseAll() override;

private:
    std::map<IdString, graphics::CParticleEmitterDesc, StringLess> m_Templates;
};

} // namespace vx::res

extern vx::res::CParticlesFactory* g_ParticlesFactory;
