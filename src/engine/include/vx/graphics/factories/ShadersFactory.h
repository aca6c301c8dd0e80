#pragma once

#include "vx/res/ResourceFactory.h"

#include <memory>
#include <vector>

namespace vx::graphics
{
class CD3D9Shader;
class CShader;
class CShaderSource;
} // namespace vx::graphics

namespace vx::graphics
{

// Assets of type "Shader" and the owner of every shader program: asset shaders, the custom shaders the
// render effects compile from built-in sources, and the two default shaders. Shaders are handed out as
// shared pointers; the factory keeps one reference to each until it releases them. Main thread only.
class CShadersFactory final : public res::CResourceFactory
{
public:
    CShadersFactory();
    ~CShadersFactory() override;

    // Empty for the empty id; on a miss the resource manager is asked to load the asset.
    std::shared_ptr<CShader> GetShader(const IdString& id);
    // The shader of that id, or one compiled from the source and kept under the id (custom); empty when
    // it does not compile. A found shader ignores the source.
    std::shared_ptr<CShader> LoadCustomShader(const IdString& id, const CShaderSource& source);
    // Made on first use; each call makes its missing device objects.
    std::shared_ptr<CShader> GetDefaultTexturedShader();
    std::shared_ptr<CShader> GetDefaultSimpleShader();
    // keepDevice: the constants of every shader are uploaded again; otherwise the device objects go and
    // the next bind makes them from the kept code.
    void ReleaseShaders(bool keepDevice);

    res::Result OnNewResource(const res::CAssetRecordView& record,
                              std::unique_ptr<res::CAssetData> data) override;
    bool HasResource(const IdString& assetId) const override { return Find(assetId) != nullptr; }
    std::unique_ptr<res::CXmlAssetDesc> CreateAssetDesc(const IdString& assetId, const IdString& profile,
                                                        const IdString& typeName) override;
    // Refuses (ResNotFound) a missing or custom shader.
    res::Result ReleaseResource(const IdString& assetId) override;
    res::Result ReleaseAll() override;

    const std::vector<std::shared_ptr<CD3D9Shader>>& GetShaders() const { return m_Shaders; }

    static std::shared_ptr<CD3D9Shader> MakeShader(const IdString& name, bool isCustom);

private:
    CD3D9Shader* Find(const IdString& id) const;
    std::shared_ptr<CShader> GetDefaultShader(std::shared_ptr<CD3D9Shader>& slot, const IdString& name,
                                              bool textured);

    std::vector<std::shared_ptr<CD3D9Shader>> m_Shaders; // creation order
    std::shared_ptr<CD3D9Shader> m_DefaultTextured;
    std::shared_ptr<CD3D9Shader> m_DefaultSimple;
};

} // namespace vx::graphics

extern vx::graphics::CShadersFactory* g_ShadersFactory;
