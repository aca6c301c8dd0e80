/*
 * Keeps the list of shaders, finds them by id and builds them from three sources: shader assets,
 * custom sources and the two default names. Asset texts arrive in OnNewResource, are compiled
 * there and join m_Shaders, where GetShader and Find look them up. The default shaders are made on
 * first request and held twice, in the list and in their own slot. Callers share ownership, so a
 * shader removed from the list lives on while someone still holds it.
 */
#include "vx/graphics/factories/ShadersFactory.h"

#include "vx/graphics/AppRenderer.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/shaders/D3D9Shader.h"
#include "vx/graphics/shaders/ShaderSource.h"
#include "vx/misc/Log.h"
#include "vx/res/LoadOnMiss.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/ShaderAssetDesc.h"

#include <algorithm>

vx::graphics::CShadersFactory* g_ShadersFactory = nullptr;

namespace vx::graphics
{
namespace
{

// Turns an unset entry point or profile into null, which is how CD3D9Shader::Compile knows to use
// its own default, such as "main" or "ps_3_0".
const char* NullWhenEmpty(const IdString& id)
{
    return id.IsEmpty() ? nullptr : id.CStr();
}

// A data block as a text: null when the block is absent.
std::pair<const char*, size_t> BlockText(const res::CAssetData* data, uint32_t index)
{
    // An index past the block count and a block without bytes count as absent too. The returned
    // pointer borrows from the block, so it must be used before the data is destroyed.
    if (!data || data->blockCount <= index || !data->blocks[index].data)
        return {nullptr, 0};
    return {reinterpret_cast<const char*>(data->blocks[index].data), data->blocks[index].size};
}

} // namespace

CShadersFactory::CShadersFactory() : res::CResourceFactory(res::AssetTypeShader) {}

CShadersFactory::~CShadersFactory()
{
    ReleaseAll();
}

std::shared_ptr<CD3D9Shader> CShadersFactory::MakeShader(const IdString& name, bool isCustom)
{
    return std::make_shared<CD3D9Shader>(name, isCustom);
}

// Looks only at shaders already in the list and starts no load, unlike GetShader. The pointer does
// not own the shader, and the first match in list order wins.
CD3D9Shader* CShadersFactory::Find(const IdString& id) const
{
    for (const auto& shader : m_Shaders)
        if (shader->m_Id == id)
            return shader.get();
    return nullptr;
}

std::shared_ptr<CShader> CShadersFactory::GetShader(const IdString& id)
{
    if (id.IsEmpty())
        return {};
    // The lookup is passed as a callable so that it can run again once a load has added to
    // m_Shaders. It returns a shared pointer, so the caller keeps the shader alive.
    const auto find = [&]() -> std::shared_ptr<CShader>
    {
        for (const auto& shader : m_Shaders)
            if (shader->m_Id == id)
                return shader;
        return nullptr;
    };
    return res::FindOrLoad(id, find);
}

std::shared_ptr<CShader> CShadersFactory::LoadCustomShader(const IdString& id, const CShaderSource& source)
{
    if (id.IsEmpty())
        return {};
    // An id that is already known, or that can be loaded as an asset, wins over the given source:
    // the source is then ignored and the existing shader is returned.
    if (std::shared_ptr<CShader> found = GetShader(id))
        return found;
    std::shared_ptr<CD3D9Shader> shader = MakeShader(id, true);
    // The shader joins the list only after a successful compile, so a failed source leaves no
    // entry and the same id can be tried again.
    if (!shader->LoadBuiltIn(source))
    {
        VX_LOG(res::ResLog, misc::LogError, "Can not load custom shader");
        return {};
    }
    m_Shaders.push_back(shader);
    return shader;
}

std::shared_ptr<CShader> CShadersFactory::GetDefaultShader(std::shared_ptr<CD3D9Shader>& slot,
                                                           const IdString& name, bool textured)
{
    // The slot makes creation happen once per default shader. Adding it to m_Shaders as well lets
    // GetShader find it by name and lets ReleaseShaders reach it.
    if (!slot)
    {
        slot = MakeShader(name, false);
        // The default sources compile nothing: the fixed stages draw.
        slot->LoadBuiltIn(textured ? slot->GetDefaultTexturedSource() : slot->GetDefaultSimpleSource());
        m_Shaders.push_back(slot);
    }
    // Runs on every request, since the device objects may have been released in between. Stages
    // that have no code or already have their object are skipped, so a repeat costs little.
    slot->CreateDeviceObjects();
    return slot;
}

std::shared_ptr<CShader> CShadersFactory::GetDefaultTexturedShader()
{
    return GetDefaultShader(m_DefaultTextured, res::DefaultTexturedShaderName, true);
}

std::shared_ptr<CShader> CShadersFactory::GetDefaultSimpleShader()
{
    return GetDefaultShader(m_DefaultSimple, res::DefaultSimpleShaderName, false);
}

void CShadersFactory::ReleaseShaders(bool keepDevice)
{
    // With the device kept, just the constants are marked out of date in both stages. Without it
    // the device objects go, but the compiled code stays, so CreateDeviceObjects can rebuild them
    // without the source text.
    for (const auto& shader : m_Shaders)
    {
        if (keepDevice)
            shader->m_VertexConstantsCurrent = shader->m_PixelConstantsCurrent = false;
        else
            shader->ReleaseDeviceObjects();
    }
}

res::Result CShadersFactory::OnNewResource(const res::CAssetRecordView& record,
                                           std::unique_ptr<res::CAssetData> data)
{
    return HandleNewResource(
        record, std::move(data), "CShadersFactory::OnNewResource called with invalid asset: ",
        [&](size_t, std::unique_ptr<res::CAssetData>& taken)
        {
            // The record must hold the full fixed part before the descriptor reads its fields, so
            // this check comes ahead of building desc.
            if (!record.Bytes().Contains(0, res::CShaderAssetDesc::RecordSize))
            {
                VX_LOG(res::ResLog, misc::LogError, "Shader asset '%s' has a short record",
                       record.GetId().CStr());
                return res::ResNotFound;
            }
            const res::CShaderAssetDesc desc(record);
            std::shared_ptr<CD3D9Shader> shader = MakeShader(record.GetId(), false);
            // Block 0 is the vertex text and block 1 the fragment text. Either may be absent; with
            // neither, LoadFromMemory fails. Both pointers refer to memory owned by taken, which
            // is why it is destroyed only after the load.
            const auto [vertex, vertexLength] = BlockText(taken.get(), 0);
            const auto [fragment, fragmentLength] = BlockText(taken.get(), 1);
            const bool loaded = shader->LoadFromMemory(
                vertex, vertexLength, fragment, fragmentLength, NullWhenEmpty(desc.GetVertexEntry()),
                NullWhenEmpty(desc.GetVertexVersion()), NullWhenEmpty(desc.GetFragmentEntry()),
                NullWhenEmpty(desc.GetFragmentVersion()));
            // The texts are compiled: they are never kept.
            res::CAssetData::Destroy(std::move(taken), true);
            if (!loaded)
                return res::ResNotFound;
            m_Shaders.push_back(std::move(shader));
            return res::ResOk;
        });
}

std::unique_ptr<res::CXmlAssetDesc>
CShadersFactory::CreateAssetDesc(const IdString& assetId, const IdString& profile, const IdString& typeName)
{
    if (typeName != res::AssetTypeShader)
        return nullptr;
    return std::make_unique<res::CShaderAssetDesc>(res::AssetTypeShader, assetId, profile);
}

res::Result CShadersFactory::ReleaseResource(const IdString& assetId)
{
    const auto it = std::find_if(m_Shaders.begin(), m_Shaders.end(),
                                 [&](const auto& shader) { return shader->m_Id == assetId; });
    // The end test stands before the dereference of it. Custom shaders are refused here as if
    // unknown and stay in the list until ReleaseAll.
    if (assetId.IsEmpty() || it == m_Shaders.end() || (*it)->m_IsCustom)
        return res::ResNotFound;
    m_Shaders.erase(it);
    return res::ResOk;
}

res::Result CShadersFactory::ReleaseAll()
{
    // Clearing the list is not enough for the default shaders, because their slots hold a second
    // reference. The renderer's bindings are reset last, and a missing renderer is accepted.
    m_Shaders.clear();
    m_DefaultTextured.reset();
    m_DefaultSimple.reset();
    if (CRenderer* renderer = GetAppRenderer())
        renderer->ResetBindings();
    return res::ResOk;
}

} // namespace vx::graphics
