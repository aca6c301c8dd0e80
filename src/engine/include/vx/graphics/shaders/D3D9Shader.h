#pragma once

#include "vx/graphics/shaders/Shader.h"

#include "platform/gfx/Ref.h"
#include "platform/gfx/Shader.h"

#include <string>

namespace vx::graphics
{

// A shader on the device layer: the kept code of each stage (GLSL text, empty for none) and the device
// objects made from it, which a device reset or a graphics release drops and the next bind makes again.
class CD3D9Shader : public CShader
{
public:
    using CShader::CShader;
    ~CD3D9Shader() override;

    void CreateDeviceObjects() override;
    void ReleaseDeviceObjects() override;

    platform::gfx::VertexShader* GetVertexShaderObject() const { return m_VertexShader.Get(); }
    platform::gfx::PixelShader* GetPixelShaderObject() const { return m_PixelShader.Get(); }
    // True when a stage has code but no device object yet.
    bool MissesDeviceObjects() const
    {
        return (!m_VertexCode.empty() && !m_VertexShader) || (!m_PixelCode.empty() && !m_PixelShader);
    }

protected:
    std::string m_VertexCode;
    std::string m_PixelCode;

private:
    platform::gfx::Ref<platform::gfx::VertexShader> m_VertexShader;
    platform::gfx::Ref<platform::gfx::PixelShader> m_PixelShader;
};

} // namespace vx::graphics
