#pragma once

#include "vx/graphics/shaders/Shader.h"

#include <cstdint>

namespace vx::graphics
{

// The constant-upload protocol of an effect over a shared shader: upload again when the shader's constants
// are not current, the effect's settings changed, or someone wrote the shader's constants since (its
// version moved; 0 means never uploaded).
class CConstantsUpload
{
public:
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
