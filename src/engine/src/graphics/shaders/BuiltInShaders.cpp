/*
 * Holds the GLSL fragment texts of the built-in effects and wraps them as shader sources without a
 * vertex stage. CShader::LoadBuiltIn takes such a source and passes its text, entry and profile on
 * to Compile. The uniform names in the texts are the names a caller has to use when setting
 * constants.
 */
#include "vx/graphics/shaders/BuiltInShaders.h"

namespace vx::graphics
{
namespace
{

// Every target, the back buffer included, is an unflipped framebuffer, so the device position of a pixel
// is gl_FragCoord.xy - 0.5 without a mirror: the mask is sampled on texel corners.
constexpr const char* s_Mask = R"(#version 330 core
in vec4 vColor;
in vec2 tex;
uniform sampler2D sam0;
uniform sampler2D sam1;
uniform mat3 mask_view;
out vec4 fragColor;
void main()
{
    vec4 src = texture(sam0, tex) * vColor;
    vec2 vPos = gl_FragCoord.xy - vec2(0.5);
    vec3 p = vec3(vPos, 1.0) * mask_view;
    src.a *= texture(sam1, p.xy).a;
    fragColor = clamp(src, 0.0, 1.0);
}
)";

// Alpha is compared in 8-bit steps so that a texel exactly at the threshold is outside on any driver.
constexpr const char* s_Outline = R"(#version 330 core
in vec4 vColor;
in vec2 tex;
uniform sampler2D sam0;
uniform vec3 weights[169];
uniform int size;
uniform vec2 tex_scale;
uniform vec4 outline_color;
uniform float threshold;
out vec4 fragColor;
void main()
{
    vec4 t = texture(sam0, tex);
    if (round(t.a * 255.0) > round(threshold * 255.0))
    {
        fragColor = clamp(t * vColor, 0.0, 1.0);
        return;
    }
    float a = 0.0;
    int n = min(size, 169);
    for (int i = 0; i < n; ++i)
    {
        a += texture(sam0, tex + weights[i].xy * tex_scale).a * weights[i].z;
    }
    fragColor = clamp(outline_color * vec4(1.0, 1.0, 1.0, a), 0.0, 1.0);
}
)";

// Gray is the plain mean of red, green and blue after the vertex colour: (0.9, 0.3, 0.3) gives
// 0.5. Alpha is left out of the mean and is changed only by the vertex and blend colours.
constexpr const char* s_Grayscale = R"(#version 330 core
in vec4 vColor;
in vec2 tex;
uniform sampler2D sam0;
uniform vec4 blend_color;
out vec4 fragColor;
void main()
{
    vec4 src = texture(sam0, tex) * vColor;
    float g = dot(src, vec4(1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 0.0));
    fragColor = clamp(vec4(g, g, g, src.a) * blend_color, 0.0, 1.0);
}
)";

// Moves each channel away from the gray mean by the saturation factor: 0 changes nothing and -1
// gives gray. For (0.8, 0.2, 0.2) the mean is 0.4, so a factor of 0.5 gives (1.0, 0.1, 0.1). Alpha
// takes part as well, so saturation.a must be 0 to keep it.
constexpr const char* s_Saturation = R"(#version 330 core
in vec4 vColor;
in vec2 tex;
uniform sampler2D sam0;
uniform vec4 blend_color;
uniform vec4 saturation;
out vec4 fragColor;
void main()
{
    vec4 src = texture(sam0, tex) * vColor;
    float g = dot(src, vec4(1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 0.0));
    vec4 d = src - vec4(g);
    fragColor = clamp((src + d * saturation) * blend_color, 0.0, 1.0);
}
)";

// Each weight holds an offset in xy and a factor in z. The sum is not normalised, so the factors
// must add up to 1 to keep the brightness. The loop is capped at the array length, and a size of 0
// gives transparent black.
constexpr const char* s_Blur = R"(#version 330 core
in vec4 vColor;
in vec2 tex;
uniform sampler2D sam0;
uniform vec3 weights[169];
uniform int size;
uniform vec2 tex_scale;
out vec4 fragColor;
void main()
{
    vec4 c = vec4(0.0);
    int n = min(size, 169);
    for (int i = 0; i < n; ++i)
    {
        c += texture(sam0, tex + weights[i].xy * tex_scale) * weights[i].z;
    }
    fragColor = clamp(c * vColor, 0.0, 1.0);
}
)";

// The texture supplies only its alpha, which scales all four channels of the blend colour: alpha
// 0.5 with (1, 0, 0, 1) gives (0.5, 0, 0, 0.5).
constexpr const char* s_Colorize = R"(#version 330 core
in vec4 vColor;
in vec2 tex;
uniform sampler2D sam0;
uniform vec4 blend_color;
out vec4 fragColor;
void main()
{
    vec4 src = texture(sam0, tex) * vColor;
    fragColor = clamp(src.a * blend_color, 0.0, 1.0);
}
)";

CShaderSource PixelOnly(const char* text, const char* profile)
{
    return CShaderSource("", text, "", "", "main", profile);
}

} // namespace

// With both texts empty, LoadBuiltIn returns before it compiles anything. CShader returns this
// source for its two defaults.
const CShaderSource g_EmptyShaderSource("", "", "", "", "", "");

// The position multiplies mask_view from the left, so each column of the matrix yields one
// component of the mask coordinate.
const CShaderSource g_MaskShaderSource = PixelOnly(s_Mask, "ps_3_0");
// With a threshold of 0.2 the limit is step 51: alpha 51 gets the outline colour and alpha 52
// keeps the texture. The weighted alpha of the neighbours sets the outline's opacity.
const CShaderSource g_OutlineShaderSource = PixelOnly(s_Outline, "ps_3_0");
const CShaderSource g_GrayscaleShaderSource = PixelOnly(s_Grayscale, "ps_2_0");
const CShaderSource g_SaturationShaderSource = PixelOnly(s_Saturation, "ps_2_0");
const CShaderSource g_BlurShaderSource = PixelOnly(s_Blur, "ps_3_0");
const CShaderSource g_ColorizeShaderSource = PixelOnly(s_Colorize, "ps_2_0");

} // namespace vx::graphics
