#pragma once

#include "platform/gfx/DeviceChild.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx::platform::gfx
{

// A shader object made from GLSL text. A pixel shader replaces the fixed fragment stage: it reads
// `in vec4 vColor; in vec2 tex;`, writes location 0, and its samplers sam0 and sam1 use stages 0 and 1.
// A vertex shader replaces the fixed vertex stage: it reads `inPosition` (x, y, z, rhw), `inDiffuse` and
// `inTexCoord`, and writes vColor and tex.
//
// Named uniform values are latched here and uploaded when a program with this shader is used.
class Shader : public DeviceChild
{
public:
    struct Uniform
    {
        std::vector<float> floats;
        std::vector<int32_t> ints;
    };

    const std::string& Code() const { return m_Code; }
    bool IsPixelShader() const { return m_Pixel; }

    void SetUniform(std::string_view name, std::span<const float> values);
    void SetUniform(std::string_view name, std::span<const int32_t> values);
    // Drops the latched values: programs go back to the values they had when linked.
    void RestoreDefaultUniforms();

    const std::map<std::string, Uniform, std::less<>>& Uniforms() const { return m_Uniforms; }
    // Changes with every write or restore; programs compare it with what they uploaded.
    uint32_t UniformVersion() const { return m_UniformVersion; }
    uint32_t DefaultsVersion() const { return m_DefaultsVersion; }

protected:
    Shader(Device& device, std::string code, bool pixel);

private:
    std::string m_Code;
    bool m_Pixel;
    std::map<std::string, Uniform, std::less<>> m_Uniforms;
    uint32_t m_UniformVersion = 1;
    uint32_t m_DefaultsVersion = 0;
};

class VertexShader final : public Shader
{
private:
    friend class Device;
    VertexShader(Device& device, std::string code) : Shader(device, std::move(code), false) {}
};

class PixelShader final : public Shader
{
private:
    friend class Device;
    PixelShader(Device& device, std::string code) : Shader(device, std::move(code), true) {}
};

} // namespace vx::platform::gfx
