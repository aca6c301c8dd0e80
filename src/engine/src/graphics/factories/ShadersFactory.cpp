#include "vx/graphics/factories/ShadersFactory.h"

#include "vx/core/Application.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/shaders/D3D9Shader.h"
#include "vx/graphics/shaders/ShaderSource.h"
#include "vx/misc/Log.h"
#include "vx/res/LoadOnMiss.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/ShaderAssetDesc.h"

#include <algorithm>

vx::res::CShadersFactory* g_ShadersFactory = nullptr;

namespace vx::res
{
namespace
{

const char* NullWhenEmpty(const IdString& id)
{
    return id.IsEmpty() ? nullptr : id.CStr();
}

// A data block as a text: null when the block is absent.
std::pair<const char*, size_t> BlockText(const CAssetData* data, uint32_t index)
{
    if (!data || data->blockCount <= index || !data->blocks[index].data)
        return {nullptr, 0};
    return {reinterpret_cast<const char*>(data->blocks[index].data), data->blocks[index].size};
}

} // namespace

CShadersFactory::CShadersFactory() : CResourceFactory(AssetTypeShader) {}

CShadersFactory::~CShadersFactory()
{
    ReleaseAll();
}

std::shared_ptr<graphics::CD3D9Shader> CShadersFactory::MakeShader(const IdString& name, bool isCustom)
{
    return std::make_shared<graphics::CD3D9Shader>(name, isCustom);
}

graphics::CD3D9Shader* CShadersFactory::Find(const IdString& id) const
{
    for (const auto& shader : m_Shaders)
        if (shader->m_Id == id)
            return shader.get();
    return nullptr;
}

std::shared_ptr<graphics::CShader> CShadersFactory::GetShader(const IdString& id)
{
    if (id.IsEmpty())
        return {};
    const auto find = [&]() -> std::shared_ptr<graphics::CShader>
    {
        for (const auto& shader : m_Shaders)
            if (shader->m_Id == id)
                return shader;
        return nullptr;
    };
    return FindOrLoad(id, find);
}

std::shared_ptr<graphics::CShader> CShadersFactory::LoadCustomShader(const IdString& id,
                                                                     const graphics::CShaderSource& source)
{
    if (id.IsEmpty())
        return {};
    if (std::shared_ptr<graphics::CShader> found = GetShader(id))
        return found;
    std::shared_ptr<graphics::CD3D9Shader> shader = MakeShader(id, true);
    if (!shader->LoadBuiltIn(source))
    {
        VX_LOG(ResLog, misc::LogError, "Can not load custom shader");
        return {};
    }
    m_Shaders.push_back(shader);
    return shader;
}

std::shared_ptr<graphics::CShader>
CShadersFactory::GetDefaultShader(std::shared_ptr<graphics::CD3D9Shader>& slot, const IdString& name,
                                  bool textured)
{
    if (!slot)
    {
        slot = MakeShader(name, false);
        // The default sources compile nothing: the fixed stages draw.
        slot->LoadBuiltIn(textured ? slot->GetDefaultTexturedSource() : slot->GetDefaultSimpleSource());
        m_Shaders.push_back(slot);
    }
    slot->CreateDeviceObjects();
    return slot;
}

std::shared_ptr<graphics::CShader> CShadersFactory::GetDefaultTexturedShader()
{
    return GetDefaultShader(m_DefaultTextured, DefaultTexturedShaderName, true);
}

std::shared_ptr<graphics::CShader> CShadersFactory::GetDefaultSimpleShader()
{
    return GetDefaultShader(m_DefaultSimple, DefaultSimpleShaderName, false);
}

void CShadersFactory::ReleaseShaders(bool keepDevice)
{
    for (const auto& shader : m_Shaders)
    {
        if (keepDevice)
            shader->m_VertexConstantsCurrent = shader->m_PixelConstantsCurrent = false;
        else
            shader->ReleaseDeviceObjects();
    }
}

Result CShadersFactory::OnNewResource(const CAssetRecordView& record, std::unique_ptr<CAssetData> data)
{
    return HandleNewResource(
        record, std::move(data), "CShadersFactory::OnNewResource called with invalid asset: ",
        [&](size_t, std::unique_ptr<CAssetData>& taken)
        {
            if (!record.Bytes().Contains(0, CShaderAssetDesc::RecordSize))
            {
                VX_LOG(ResLog, misc::LogError, "Shader asset '%s' has a short record", record.GetId().CStr());
                return ResNotFound;
            }
            const CShaderAssetDesc desc(record);
            std::shared_ptr<graphics::CD3D9Shader> shader = MakeShader(record.GetId(), false);
            const auto [vertex, vertexLength] = BlockText(taken.get(), 0);
            const auto [fragment, fragmentLength] = BlockText(taken.get(), 1);
            const bool loaded = shader->LoadFromMemory(
                vertex, vertexLength, fragment, fragmentLength, NullWhenEmpty(desc.GetVertexEntry()),
                NullWhenEmpty(desc.GetVertexVersion()), NullWhenEmpty(desc.GetFragmentEntry()),
                NullWhenEmpty(desc.GetFragmentVersion()));
            // The texts are compiled: they are never kept.
            CAssetData::Destroy(std::move(taken), true);
            if (!loaded)
                return ResNotFound;
            m_Shaders.push_back(std::move(shader));
            return ResOk;
        });
}

std::unique_ptr<CXmlAssetDesc>
CShadersFactory::CreateAssetDesc(const IdString& assetId, const IdString& profile, const IdString& typeName)
{
    if (typeName != AssetTypeShader)
        return nullptr;
    return std::make_unique<CShaderAssetDesc>(AssetTypeShader, assetId, profile);
}

Result CShadersFactory::ReleaseResource(const IdString& assetId)
{
    const auto it = std::find_if(m_Shaders.begin(), m_Shaders.end(),
                                 [&](const auto& shader) { return shader->m_Id == assetId; });
    if (assetId.IsEmpty() || it == m_Shaders.end() || (*it)->m_IsCustom)
        return ResNotFound;
    m_Shaders.erase(it);
    return ResOk;
}

Result CShadersFactory::ReleaseAll()
{
    m_Shaders.clear();
    m_DefaultTextured.reset();
    m_DefaultSimple.reset();
    if (core::g_Application)
        core::g_Application->GetRenderer().ResetBindings();
    return ResOk;
}

} // namespace vx::res
