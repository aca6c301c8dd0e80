#pragma once

#include "vx/misc/String.h"

#include <cstdint>

namespace vx::graphics
{

// A program pair (an optional vertex and an optional pixel program) that the renderer binds for the draws
// that follow. Held through shared pointers; CD3D9Shader is the only implementation.
class CShader
{
public:
    CShader(const IdString& id, bool isCustom) : m_Id(id), m_IsCustom(isCustom) {}
    virtual ~CShader() = default;
    CShader(const CShader&) = delete;
    CShader& operator=(const CShader&) = delete;

    // Makes the missing device objects from the kept code; nothing without a device.
    virtual void CreateDeviceObjects() = 0;
    virtual void ReleaseDeviceObjects()
    {
        m_VertexConstantsCurrent = false;
        m_PixelConstantsCurrent = false;
    }

    IdString m_Id;
    bool m_IsCustom = false;
    bool m_Loaded = false;
    bool m_UsesTexScale = false;
    bool m_VertexConstantsCurrent = false;
    bool m_PixelConstantsCurrent = false;
    uint32_t m_ConstantsVersion = 0;
};

} // namespace vx::graphics
