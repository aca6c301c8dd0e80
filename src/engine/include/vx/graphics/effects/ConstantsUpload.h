#pragma once

#include "vx/graphics/shaders/Shader.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace vx::graphics
{

// The constant-upload protocol of an effect over a shared shader: upload again when the shader's constants
// are not current, the effect's settings changed, or someone wrote the shader's constants since (its
// version moved; 0 means never uploaded).
class CRenderer;

class CConstantsUpload
{
public:
    // The shared steps of an effect's ApplyShader: nothing without a shader; else its device objects, the
    // renderer's shader, the upload when the protocol asks for one, and its constants marked current.
    void Apply(CRenderer& renderer, const std::shared_ptr<CShader>& shader,
               const std::function<void(CShader&)>& upload);

    bool IsNeeded(const CShader& shader) const
    {
        return !shader.m_PixelConstantsCurrent || m_SettingsChanged ||
               shader.m_ConstantsVersion != m_KeptVersion || m_KeptVersion == 0;
    }
    void Done(const CShader& shader)
    {
        m_KeptVersion = shader.m_ConstantsVersion;
        m_SettingsChanged = false;
    }
    void SettingsChanged() { m_SettingsChanged = true; }

private:
    uint32_t m_KeptVersion = 0;
    bool m_SettingsChanged = true;
};

} // namespace vx::graphics
