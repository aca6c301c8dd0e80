#include "vx/graphics/shaders/D3D9Shader.h"

#include "vx/core/Log.h"
#include "vx/graphics/D3D9DeviceHolder.h"

namespace vx::graphics
{
namespace gfx = platform::gfx;

CD3D9Shader::~CD3D9Shader()
{
    ReleaseDeviceObjects();
}

void CD3D9Shader::CreateDeviceObjects()
{
    gfx::Device* device = CD3D9DeviceHolder::Instance().m_Device.Get();
    if (!device)
    {
        return;
    }
    if (!m_VertexCode.empty() && !m_VertexShader &&
        gfx::Failed(device->CreateVertexShader(m_VertexCode, &m_VertexShader)))
    {
        VX_LOG("graphics", core::LogError, "CreateVertexShader failed");
        return;
    }
    if (!m_PixelCode.empty() && !m_PixelShader &&
        gfx::Failed(device->CreatePixelShader(m_PixelCode, &m_PixelShader)))
    {
        VX_LOG("graphics", core::LogError, "CreatePixelShader failed");
    }
}

void CD3D9Shader::ReleaseDeviceObjects()
{
    CShader::ReleaseDeviceObjects();
    m_VertexShader = nullptr;
    m_PixelShader = nullptr;
}

} // namespace vx::graphics
