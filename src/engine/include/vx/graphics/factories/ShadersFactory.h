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

namespace vx::res
{

// Assets of type "Shader" and the owner of every shader program: asset shaders, the custom shaders the
// render effects compile from built-in sources, and the two default shaders. Shaders are handed out as
// shared pointers; the factory keeps one reference to each until it releases them. Main thread only.
class CShadersFactory final : public CResourceFactory
{
public:
    CShadersFactory();
    ~CShadersFactory() override;

    // Empty for the empty id; on a miss the resource manager is asked to load the asset.
    std::shared_ptr<graphics::CShader> GetShader(const IdString& id);
    // The shader of that id, or one compiled from the source and kept under the id (custom); empty when
    // it does not compile. A found shader ignores the source.
    std::shared_ptr<graphics::CShader> LoadCustomShader(const IdString& id,
                                                        const graphics::CShaderSource& source);
    // Made on first use; each call makes its missing device objects.
    std::shared_ptr<graphics::CShader> GetDefaultTexturedShader();
    std::shared_ptr<graphics::CShader> GetDefaultSimpleShader();
    // keepDevice: the constants of every shader are uploaded again; otherwise the device objects go and
    // the next bind makes them from the kept code.
    void ReleaseShaders(bool keepDevice);

    Result OnNewResource(const CAssetRecordView& record, std::unique_ptr<CAssetData> data) override;
    bool HasResource(const IdString& assetId) const override { return Find(assetId) != nullptr; }
    std::unique_ptr<CXmlAssetDesc> CreateAssetDesc(const IdString& assetId, const IdString& profile,
                                                   const IdString& typeName) override;
    // Refuses (ResNotFound) a missing or custom shader.
    Result ReleaseResource(const IdString& assetId) override;
    Result ReleaseAll() override;

    const std::vector<std::shared_ptr<graphics::CD3D9Shader>>& GetShaders() const { return m_Shaders; }

    static std::shared_ptr<graphics::CD3D9Shader> MakeShader(const IdString& name, bool isCustom);

private:
    graphics::CD3D9Shader* Find(const IdString& id) const;
    std::shared_ptr<graphics::CShader> GetDefaultShader(std::shared_ptr<graphics::CD3D9Shader>& slot,
                                                        const IdString& name, bool textured);

    std::vector<std::shared_ptr<graphics::CD3D9Shader>> m_Shaders; // creation order
    std::shared_ptr<graphics::CD3D9Shader> m_DefaultTextured;
    std::shared_ptr<graphics::CD3D9Shader> m_DefaultSimple;
};

} // namespace vx::res

extern vx::res::CShadersFactory* g_ShadersFactory;
