#pragma once

#include "vx/graphics/shaders/ShaderSource.h"
#include "vx/misc/String.h"

namespace vx::graphics
{

// The pixel programs of the render effects, with the ids the effects ask the shaders factory for. Each
// reads `vColor` and `tex`, samples the drawn texture as `sam0` and addresses its constants by name.
extern const CShaderSource g_MaskShaderSource;
extern const CShaderSource g_OutlineShaderSource;
extern const CShaderSource g_GrayscaleShaderSource;
extern const CShaderSource g_SaturationShaderSource;
extern const CShaderSource g_BlurShaderSource;
extern const CShaderSource g_ColorizeShaderSource;

inline const IdString MaskShaderId("__default_mask_shader__");
inline const IdString OutlineShaderId("__default_outline_shader__");
inline const IdString GrayscaleShaderId("__default_grayscale_shader__");
inline const IdString SaturationShaderId("__default_saturation_shader__");
inline const IdString BlurShaderId("__default_blur_shader__");
inline const IdString ColorizeShaderId("__default_colorize_shader__");

// Taps of the outline and blur kernels: 13 x 13.
constexpr int MaxKernelTaps = 169;

} // namespace vx::graphics
