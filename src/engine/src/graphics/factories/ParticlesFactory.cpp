/*
 * Turns particle assets into emitter templates and keeps them by asset id in m_Templates.
 * OnNewResource reads a template from either a prebuilt block or XML and stores it as a value, so
 * the asset's data can be freed right away. GetParticleSystem hands out pointers to these
 * templates, going through FindOrLoad for ids that are not there yet. The pointers lead into the
 * map and end with ReleaseResource or ReleaseAll.
 */
#include "vx/graphics/factories/ParticlesFactory.h"

#include "vx/core/TimeSystem.h"
#include "vx/graphics/ParticleSystem.h"
#include "vx/graphics/ParticleXml.h"
#include "vx/misc/Log.h"
#include "vx/res/CommonAssetDesc.h"
#include "vx/res/LoadOnMiss.h"
#include "vx/res/ResourceNames.h"

vx::graphics::CParticlesFactory* g_ParticlesFactory = nullptr;

namespace vx::graphics
{

CParticlesFactory::CParticlesFactory() : res::CResourceFactory(res::AssetTypeParticlesSystem) {}

CParticlesFactory::~CParticlesFactory()
{
    ReleaseAll();
}

const CParticleEmitterDesc* CParticlesFactory::GetParticleSystem(const IdString& assetId) const
{
    return res::FindOrLoad(assetId,
                           [&]() -> const CParticleEmitterDesc*
                           {
                               // The search starts afresh on each call of the lambda, so it sees
                               // templates added since the last one.
                               const auto it = m_Templates.find(assetId);
                               return it == m_Templates.end() ? nullptr : &it->second;
                           });
}

res::Result CParticlesFactory::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (assetId.IsEmpty())
        return res::ResNotLoaded;
    // The ids are gathered by a temporary particle system that loads this asset and is gone when
    // the method returns.
    CParticleSystem system(core::CTimeSystem::Instance());
    system.Load(assetId);
    return system.CollectDependencies(out, assetId);
}

res::Result CParticlesFactory::OnNewResource(const res::CAssetRecordView& record,
                                             std::unique_ptr<res::CAssetData> data)
{
    const IdString& assetId = record.GetId();
    return HandleNewResource(
        record, std::move(data), "CCParticlesFactory::OnNewResource called with invalid asset: ",
        [&](size_t, std::unique_ptr<res::CAssetData>& taken)
        {
            // This copies the block's pointer and size, not its bytes. They still belong to taken,
            // which therefore has to live until parsing is over.
            const fs::CFileData block = taken && taken->blockCount > 0 ? taken->blocks[0] : fs::CFileData();
            CParticleEmitterDesc emitter;
            if (IsPrebuilt(record.Head().firstFile))
            {
                // A prebuilt block that is missing or unreadable gives ResNotFound, XML that does
                // not parse gives ResRefused; neither leaves an entry in the map.
                if (!block.data || !emitter.Read(block.data, block.size))
                {
                    VX_LOG(res::ResLog, misc::LogError,
                           "Particle system '%s' has a malformed prebuilt template", assetId.CStr());
                    return res::ResNotFound;
                }
            }
            else if (!ParseParticleXml(reinterpret_cast<const char*>(block.data), block.size, assetId, emitter))
                return res::ResRefused;
            m_Templates.emplace(assetId, emitter);
            res::CAssetData::Destroy(std::move(taken), true); // the template is a copy
            return res::ResOk;
        });
}

std::unique_ptr<res::CXmlAssetDesc>
CParticlesFactory::CreateAssetDesc(const IdString& assetId, const IdString& profile, const IdString&)
{
    // The type name passed in is not consulted, as this factory registers a single type.
    return std::make_unique<res::CCommonAssetDesc>(res::AssetTypeParticlesSystem, assetId, profile);
}

res::Result CParticlesFactory::ReleaseResource(const IdString& assetId)
{
    return m_Templates.erase(assetId) != 0 ? res::ResOk : res::ResNotFound;
}

res::Result CParticlesFactory::ReleaseAll()
{
    m_Templates.clear();
    return res::ResOk;
}

} // namespace vx::graphics
