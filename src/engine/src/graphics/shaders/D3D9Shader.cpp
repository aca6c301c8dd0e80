/*
 * Compiles vertex and pixel shader texts and manages the device objects made from them. Compile
 * stores code and a constant table per stage, and CreateDeviceObjects turns the code into objects
 * once a device exists. ReleaseDeviceObjects undoes just that second step, so the objects can be
 * made again from the kept code. Release drops everything, including the memory of a refused
 * stage.
 */
#include "vx/graphics/shaders/D3D9Shader.h"

#include "vx/graphics/D3D9DeviceHolder.h"
#include "vx/misc/Log.h"

#include "platform/gfx/Device.h"
#include "platform/gfx/ShaderCompiler.h"

#include <cstring>

namespace vx::graphics
{
namespace gfx = platform::gfx;

namespace
{

gfx::Device* CurrentDevice()
{
    return CD3D9DeviceHolder::Instance().m_Device.Get();
}

// Makes one stage's device object from its code; a refusal is logged and remembered.
template <typename T>
void CreateStageObject(gfx::Device& device, const std::string& code, gfx::ConstantTable* constants,
                       gfx::Ref<T>& object, bool& refused, const char* failure)
{
    // Makes the call repeatable: a stage without code has nothing to make, an existing object is
    // kept, and refused code is not tried and logged again at each call.
    if (code.empty() || object || refused)
    {
        return;
    }
    gfx::HResult result;
    if constexpr (std::is_same_v<T, gfx::PixelShader>)
        result = device.CreatePixelShader(code, &object);
    else
        result = device.CreateVertexShader(code, &object);
    if (gfx::Failed(result))
    {
        VX_LOG("graphics", misc::LogError, "%s", failure);
        refused = true;
        return;
    }
    // The table exists whenever the code does, because CompileStage stores both together.
    constants->Attach(object.Get());
}

} // namespace

CD3D9Shader::~CD3D9Shader()
{
    Release();
}

void CD3D9Shader::SetDefaultConstants(bool vertex)
{
    // Both stages are marked out of date whichever one is asked for, and even without a device;
    // only the chosen stage's table gets its defaults.
    m_VertexConstantsCurrent = false;
    m_PixelConstantsCurrent = false;
    if (!CurrentDevice())
    {
        return;
    }
    if (gfx::ConstantTable* table = vertex ? m_VertexConstants.get() : m_PixelConstants.get())
    {
        table->SetDefaults();
    }
}

void CD3D9Shader::Release()
{
    // Comes first because it detaches the constant tables, which must still exist at that point.
    ReleaseDeviceObjects();
    m_VertexConstants.reset();
    m_VertexCode.clear();
    m_PixelConstants.reset();
    m_PixelCode.clear();
    m_VertexRefused = m_PixelRefused = false;
}

void CD3D9Shader::CreateDeviceObjects()
{
    gfx::Device* device = CurrentDevice();
    if (!device)
    {
        return;
    }
    CreateStageObject(*device, m_VertexCode, m_VertexConstants.get(), m_VertexShader, m_VertexRefused,
                      "CreateVertexShader failed");
    // Once the vertex stage is refused, no pixel object is made.
    if (m_VertexRefused)
    {
        return;
    }
    CreateStageObject(*device, m_PixelCode, m_PixelConstants.get(), m_PixelShader, m_PixelRefused,
                      "CreatePixelShader failed");
}

void CD3D9Shader::ReleaseDeviceObjects()
{
    // The tables are detached before the shader references are dropped, so they do not keep
    // pointing at a released object.
    CShader::ReleaseDeviceObjects();
    for (gfx::ConstantTable* table : {m_VertexConstants.get(), m_PixelConstants.get()})
    {
        if (table)
        {
            table->Attach(nullptr);
        }
    }
    m_VertexShader = nullptr;
    m_PixelShader = nullptr;
}

bool CD3D9Shader::CompileStage(const char* source, const char* entry, const char* profile, bool pixel)
{
    gfx::CompiledShader compiled;
    // The source has to end with a null, as its length is measured here. The device may be null,
    // so compiling also works before one exists.
    if (!gfx::CompileShader(source, std::strlen(source), entry ? entry : "main", profile, CurrentDevice(),
                            &compiled))
    {
        VX_LOG("graphics", misc::LogError,
               pixel ? "(fragment) LoadShader failed: %s" : "(vertex) LoadShader failed: %s",
               compiled.error.c_str());
        return false;
    }
    (pixel ? m_PixelCode : m_VertexCode) = std::move(compiled.code);
    (pixel ? m_PixelConstants : m_VertexConstants) = std::move(compiled.constants);
    return true;
}

bool CD3D9Shader::Compile(const char* vertexSource, const char* fragmentSource, const char* vertexEntry,
                          const char* vertexProfile, const char* fragmentEntry, const char* fragmentProfile)
{
    // The previous code, objects and refusals go before the new texts are looked at, so a failed
    // call does not keep the old shader.
    Release();
    if (!vertexSource && !fragmentSource)
    {
        return false;
    }
    if (vertexSource &&
        !CompileStage(vertexSource, vertexEntry, vertexProfile ? vertexProfile : "vs_3_0", false))
    {
        return false;
    }
    if (fragmentSource &&
        !CompileStage(fragmentSource, fragmentEntry, fragmentProfile ? fragmentProfile : "ps_3_0", true))
    {
        return false;
    }
    // With a device the objects come now, as the device's own compile would make them; without one, at
    // the first bind.
    CreateDeviceObjects();
    // Without a device nothing has been refused yet, so true then means that the texts compiled,
    // not that objects exist.
    return !m_VertexRefused && !m_PixelRefused;
}

} // namespace vx::graphics
