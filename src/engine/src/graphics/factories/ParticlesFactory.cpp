#include "vx/graphics/factories/ParticlesFactory.h"

#include "vx/core/TimeSystem.h"
#include "vx/graphics/ParticleSystem.h"
#include "vx/graphics/ParticleXml.h"
#include "vx/misc/Log.h"
#include "vx/res/CommonAssetDesc.h"
#include "vx/res/LoadOnMiss.h"
#include "vx/res/ResourceNames.h"

vx::res::CParticlesFactory* g_ParticlesFactory = nullptr;

namespace vx::res
{

CParticlesFactory::CParticlesFactory() : CResourceFactory(AssetTypeParticlesSystem) {}

CParticlesFactory::~CParticlesFactory()
{
    ReleaseAll();
}

const graphics::CParticleEmitterDesc* CParticlesFactory::GetParticleSystem(const IdString& assetId) const
{
    return FindOrLoad(assetId,
                      [&]() -> const graphics::CParticleEmitterDesc*
                      {
                          const auto it = m_Templates.find(assetId);
                          return it == m_Templates.end() ? nullptr : &it->second;
                      });
}

Result CParticlesFactory::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (assetId.IsEmpty())
        return ResNotLoaded;
    core::CTimeSystem& time = core::CTimeSystem::Instance();
    graphics::CParticleSystem system(time.CreateTimer(nullptr));
    system.Load(assetId);
    if (!system.GetEmitter().texId.IsEmpty())
        out.push_back(system.GetEmitter().texId);
    return ResOk;
}

Result CParticlesFactory::OnNewResource(const CAssetRecordView& record, std::unique_ptr<CAssetData> data)
{
    const IdString& assetId = record.GetId();
    return HandleNewResource(
        record, std::move(data), "CCParticlesFactory::OnNewResource called with invalid asset: ",
        [&](size_t, std::unique_ptr<CAssetData>& taken)
        {
            const fs::CFileData block = taken && taken->blockCount > 0 ? taken->blocks[0] : fs::CFileData();
            graphics::CParticleEmitterDesc emitter;
            if (IsPrebuilt(record.Head().firstFile))
            {
                if (!block.data || !emitter.Read(block.data, block.size))
                {
                    VX_LOG(ResLog, misc::LogError, "Particle system '%s' has a malformed prebuilt template",
                           assetId.CStr());
                    return ResNotFound;
                }
            }
            else
            {
                misc::anim::CParticleReading reading;
                if (!misc::ParseXml(reinterpret_cast<const char*>(block.data), block.size, &reading,
                                    &misc::anim::OnParticleElement, &misc::anim::OnParticleAttribute, nullptr,
                                    nullptr, nullptr) ||
                    !reading.current)
                    return ResRefused;
                emitter = *reading.current;
                emitter.id = assetId;
                emitter.id.UpdateHash();
                emitter.texId.UpdateHash();
            }
            m_Templates.emplace(assetId, emitter);
            CAssetData::Destroy(std::move(taken), true); // the template is a copy
            return ResOk;
        });
}

std::unique_ptr<CXmlAssetDesc> CParticlesFactory::CreateAssetDesc(const IdString& assetId,
                                                                  const IdString& profile, const IdString&)
{
    return std::make_unique<CCommonAssetDesc>(AssetTypeParticlesSystem, assetId, profile);
}

Result CParticlesFactory::ReleaseResource(const IdString& assetId)
{
    return m_Templates.erase(assetId) != 0 ? ResOk : ResNotFound;
}

Result CParticlesFactory::ReleaseAll()
{
    m_Templates.clear();
    return ResOk;
}

} // namespace vx::res
