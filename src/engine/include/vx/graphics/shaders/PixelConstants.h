#pragma once

#include "vx/core/Color.h"

#include <cstdint>
#include <span>

namespace vx::graphics
{

class CShader;

// Named pixel-constant writes. Each answers false without effect for a null shader, a shader without
// pixel constants, or without a device; otherwise the shader's constants version counts the write, and the
// answer says whether the table took it (an unknown name or another type is refused).
bool SetPixelConstant(CShader* shader, const char* name, float value);
bool SetPixelConstant(CShader* shader, const char* name, int32_t value);
bool SetPixelConstant(CShader* shader, const char* name, const float (&vector)[4]);
// A colour as its four components / 255.
bool SetPixelConstant(CShader* shader, const char* name, const core::CColor& color);
// Arrays ("weights", 3 floats a tap), "mask_view" (9 floats, row-major), "tex_scale" (2 floats).
bool SetPixelConstant(CShader* shader, const char* name, std::span<const float> values);

} // namespace vx::graphics
