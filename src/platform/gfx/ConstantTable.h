#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx::platform::gfx
{

class Shader;

// The named uniforms of one GLSL stage, read from its top-level `uniform` declarations (samplers are
// not constants). Values written here are latched and survive the device objects; an attached device
// shader receives every write, and all latched values when it is attached.
class ConstantTable
{
public:
    enum class Type
    {
        Float,
        Int,
        Vec2,
        Vec3,
        Vec4,
        Mat3,
    };

    struct Constant
    {
        std::string name;
        Type type = Type::Float;
        uint32_t elements = 1; // array length, 1 for a single value
        std::vector<float> floats;
        std::vector<int32_t> ints;
    };

    // Null when a declaration names a type the table does not hold.
    static std::unique_ptr<ConstantTable> Parse(std::string_view glsl, std::string* error);

    const Constant* GetConstantByName(std::string_view name) const;
    // Each refuses (false) an unknown name or a constant of another type: float, int, vec4, and for
    // SetFloatArray float, vec2 and vec3 arrays (whole elements, at most the array) and mat3 (9 floats).
    bool SetFloat(std::string_view name, float value);
    bool SetInt(std::string_view name, int32_t value);
    bool SetVector(std::string_view name, const float (&value)[4]);
    bool SetFloatArray(std::string_view name, std::span<const float> values);
    // Back to the values of a freshly linked program: zeros.
    void SetDefaults();

    void Attach(Shader* target);

    const std::vector<Constant>& Constants() const { return m_Constants; }

private:
    Constant* Find(std::string_view name);
    bool Write(Constant& constant, std::span<const float> values);

    std::vector<Constant> m_Constants;
    Shader* m_Target = nullptr;
};

} // namespace vx::platform::gfx
