#pragma once

#include "vx/misc/String.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vx::platform::gfx
{
class ConstantTable;
}

namespace vx::graphics
{

class CShaderSource;

// A program pair (an optional vertex and an optional pixel program) that the renderer binds for the draws
// that follow. Held through shared pointers; CD3D9Shader is the only implementation.
//
// A shader that is not custom runs only its first load attempt; a custom one may be loaded again.
class CShader
{
public:
    CShader(const IdString& id, bool isCustom) : m_Id(id), m_IsCustom(isCustom) {}
    virtual ~CShader() = default;
    CShader(const CShader&) = delete;
    CShader& operator=(const CShader&) = delete;

    // Clears both "current" flags and puts the stage's constants back to their defaults.
    virtual void SetDefaultConstants(bool vertex) = 0;
    // Device objects, code and constant tables.
    virtual void Release() = 0;
    // Makes the missing device objects from the kept code; nothing without a device.
    virtual void CreateDeviceObjects() = 0;
    virtual void ReleaseDeviceObjects()
    {
        m_VertexConstantsCurrent = false;
        m_PixelConstantsCurrent = false;
    }
    virtual const CShaderSource& GetDefaultTexturedSource() const;
    virtual const CShaderSource& GetDefaultSimpleSource() const;
    virtual bool SupportsDynamicLoops() const { return true; }
    // Null arguments take their defaults; false when nothing was compiled.
    virtual bool Compile(const char* vertexSource, const char* fragmentSource, const char* vertexEntry,
                         const char* vertexProfile, const char* fragmentEntry,
                         const char* fragmentProfile) = 0;
    // The pixel stage's named constants; null without a pixel program.
    virtual platform::gfx::ConstantTable* GetPixelConstantTable() const { return nullptr; }

    // Texts are (pointer, length); the others zero-terminated or null.
    bool LoadFromMemory(const char* vertexText, size_t vertexLength, const char* fragmentText,
                        size_t fragmentLength, const char* vertexEntry, const char* vertexProfile,
                        const char* fragmentEntry, const char* fragmentProfile);
    bool LoadBuiltIn(const CShaderSource& source);

    IdString m_Id;
    bool m_IsCustom = false;
    bool m_Loaded = false; // a load was attempted, also when it failed
    bool m_UsesTexScale = false;
    bool m_VertexConstantsCurrent = false;
    bool m_PixelConstantsCurrent = false;
    uint32_t m_ConstantsVersion = 0;                // counts every named-constant write
    std::array<float, 2> m_TexScale = {0.0f, 0.0f}; // the "tex_scale" last written by the renderer

private:
    // The skip rule of both loads: true when this attempt may run (and marks it made).
    bool BeginLoad();
};

} // namespace vx::graphics
