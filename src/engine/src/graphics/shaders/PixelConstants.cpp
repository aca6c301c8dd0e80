/*
 * Sets named constants of a shader's pixel stage, with one overload per value type. They all go
 * through WriteConstant, which checks that a write is possible and returns the table's own answer.
 */
#include "vx/graphics/shaders/PixelConstants.h"

#include "vx/graphics/D3D9DeviceHolder.h"
#include "vx/graphics/shaders/Shader.h"

#include "platform/gfx/ConstantTable.h"

namespace vx::graphics
{
namespace gfx = platform::gfx;

namespace
{

// The shared steps of every write: refusals, the version count, then the table's own write.
template <typename Write> bool WriteConstant(CShader* shader, const Write& write)
{
    // A null shader, a shader without a pixel table and a missing device all give false and leave
    // the version unchanged.
    gfx::ConstantTable* table = shader ? shader->GetPixelConstantTable() : nullptr;
    if (!table || !CD3D9DeviceHolder::Instance().m_Device)
    {
        return false;
    }
    // Counted before the write and whatever its result, so a higher version does not prove that a
    // value changed.
    ++shader->m_ConstantsVersion;
    return write(*table);
}

} // namespace

bool SetPixelConstant(CShader* shader, const char* name, float value)
{
    return WriteConstant(shader, [&](gfx::ConstantTable& table) { return table.SetFloat(name, value); });
}

bool SetPixelConstant(CShader* shader, const char* name, int32_t value)
{
    return WriteConstant(shader, [&](gfx::ConstantTable& table) { return table.SetInt(name, value); });
}

bool SetPixelConstant(CShader* shader, const char* name, const float (&vector)[4])
{
    return WriteConstant(shader, [&](gfx::ConstantTable& table) { return table.SetVector(name, vector); });
}

bool SetPixelConstant(CShader* shader, const char* name, const core::CColor& color)
{
    // Brings colour channels from 0..255 to 0..1 in the order r, g, b, a: 255 becomes 1.0 and 51
    // becomes 0.2.
    constexpr float scale = 1.0f / 255.0f;
    const float vector[4] = {color.r * scale, color.g * scale, color.b * scale, color.a * scale};
    return SetPixelConstant(shader, name, vector);
}

bool SetPixelConstant(CShader* shader, const char* name, std::span<const float> values)
{
    return WriteConstant(shader,
                         [&](gfx::ConstantTable& table) { return table.SetFloatArray(name, values); });
}

} // namespace vx::graphics
