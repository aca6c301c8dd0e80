#pragma once

#include "vx/graphics/shaders/Shader.h"

#include "platform/gfx/ConstantTable.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/Shader.h"

#include <memory>
#include <string>

namespace vx::graphics
{

// A shader on the device layer: the kept code of each stage (GLSL text, empty for none), its constant
// table, and the device objects made from the code, which a device reset or a graphics release drops and
// the next bind makes again. Compiling needs no device; a stage the device refuses is logged once and not
// tried again until the next compile.
class CD3D9Shader : public CShader
{
public:
    using CShader::CShader;
    ~CD3D9Shader() override;

    void SetDefaultConstants(bool vertex) override;
    void Release() override;
    void CreateDeviceObjects() override;
    void ReleaseDeviceObjects() override;
    bool Compile(const char* vertexSource, const char* fragmentSource, const char* vertexEntry,
                 const char* vertexProfile, const char* fragmentEntry, const char* fragmentProfile) override;
    platform::gfx::ConstantTable* GetPixelConstantTable() const override { return m_PixelConstants.get(); }

    platform::gfx::VertexShader* GetVertexShaderObject() const { return m_VertexShader.Get(); }
    platform::gfx::PixelShader* GetPixelShaderObject() const { return m_PixelShader.Get(); }
    bool HasVertexCode() const { return !m_VertexCode.empty(); }
    bool HasPixelCode() const { return !m_PixelCode.empty(); }
    // True when a stage has code but no device object yet, and the device has not refused it.
    bool MissesDeviceObjects() const
    {
        return (!m_VertexCode.empty() && !m_VertexShader && !m_VertexRefused) ||
               (!m_PixelCode.empty() && !m_PixelShader && !m_PixelRefused);
    }

private:
    bool CompileStage(const char* source, const char* entry, const char* profile, bool pixel);

    std::string m_VertexCode;
    std::unique_ptr<platform::gfx::ConstantTable> m_VertexConstants;
    std::string m_PixelCode;
    std::unique_ptr<platform::gfx::ConstantTable> m_PixelConstants;
    platform::gfx::Ref<platform::gfx::VertexShader> m_VertexShader;
    platform::gfx::Ref<platform::gfx::PixelShader> m_PixelShader;
    bool m_VertexRefused = false;
    bool m_PixelRefused = false;
};

} // namespace vx::graphics
