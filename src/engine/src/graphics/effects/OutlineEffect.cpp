/*
 * Draws an outline with a pixel shader that reads a table of neighbour offsets and weights.
 * Settings pick the mode, radius, colour and threshold, and loading them marks the uploader as out
 * of date. ApplyShader passes the uploader a callback that rebuilds the table and sends the
 * constants.
 */
#include "vx/graphics/effects/OutlineEffect.h"

#include "vx/core/SettingsGroup.h"
#include "vx/graphics/effects/BuiltInShader.h"
#include "vx/graphics/shaders/BuiltInShaders.h"
#include "vx/graphics/shaders/PixelConstants.h"

#include <algorithm>
#include <cmath>

namespace vx::graphics
{

COutlineEffect::COutlineEffect()
{
    LoadShader();
}

// The shader and upload state are not taken from the source: the body loads the shader again and
// m_Upload starts fresh.
COutlineEffect::COutlineEffect(const COutlineEffect& other)
    : CRenderPipelineControl(other), m_OutlineMode(other.m_OutlineMode),
      m_Radius(std::clamp<uint32_t>(other.m_Radius, 1, MaxRadius)), m_Threshold(other.m_Threshold),
      m_OutlineColor(other.m_OutlineColor)
{
    LoadShader();
}

std::unique_ptr<CRenderPipelineControl> COutlineEffect::Clone() const
{
    return std::make_unique<COutlineEffect>(*this);
}

void COutlineEffect::LoadShader()
{
    m_EffectShader = LoadBuiltInShader(OutlineShaderId, g_OutlineShaderSource, true);
}

// The cast comes before the clamp: 0 becomes 1, and a negative number wraps to a large unsigned
// value and ends at MaxRadius.
uint32_t COutlineEffect::LimitRadius(int32_t radius)
{
    return std::clamp<uint32_t>(static_cast<uint32_t>(radius), 1, MaxRadius);
}

void COutlineEffect::LoadEffectSettings(const core::CSettingsGroup& group)
{
    const std::string& mode = group.GetAttribute(IdString("outline_mode"));
    // A missing or unknown mode leaves the current one in place.
    if (mode == "solid")
        m_OutlineMode = OutlineSolid;
    else if (mode == "gradient")
        m_OutlineMode = OutlineGradient;
    int32_t number = 0;
    if (group.ReadInt(IdString("radius"), number))
        m_Radius = LimitRadius(number);
    group.ReadColor(IdString("outline_color"), m_OutlineColor);
    if (group.ReadInt(IdString("threshold"), number))
        m_Threshold = static_cast<uint8_t>(number);
    m_Upload.SettingsChanged();
}

// Returns (2r+1)² taps of three floats: x offset, y offset, weight. Radius 1 gives 9 taps, or 27
// floats.
std::vector<float> COutlineEffect::BuildWeights(int32_t outlineMode, uint32_t radius)
{
    const int32_t r = static_cast<int32_t>(radius);
    const int32_t n = 2 * r + 1;
    std::vector<float> taps(static_cast<size_t>(n * n) * 3);
    float sum = 0.0f;
    for (int32_t i = 0; i < n; ++i)
    {
        for (int32_t j = 0; j < n; ++j)
        {
            const int32_t x = i - r;
            const int32_t y = j - r;
            const float d = std::sqrt(static_cast<float>(x * x + y * y));
            const bool inside = static_cast<float>(r) >= d;
            float* tap = &taps[static_cast<size_t>(j + i * n) * 3];
            tap[0] = static_cast<float>(x);
            tap[1] = static_cast<float>(y);
            // Taps outside the circle weigh 0. With radius 1 the corners lie at about 1.41 and
            // drop out.
            tap[2] = inside ? (outlineMode == OutlineGradient ? d : 1.0f) : 0.0f;
            sum += tap[2];
        }
    }
    // Scales gradient weights to a total of 4 whatever the radius; radius 1 sums to 4 already, so
    // its scale is 1. The sum test avoids dividing by zero at radius 0.
    if (outlineMode == OutlineGradient && sum > 0.0f)
    {
        const float scale = 1.0f / (0.25f * sum);
        for (size_t tap = 0; tap < taps.size(); tap += 3)
            taps[tap + 2] *= scale;
    }
    return taps;
}

void COutlineEffect::ApplyShader(CRenderer& renderer)
{
    m_Upload.Apply(renderer, m_EffectShader,
                   [this](CShader& shader)
                   {
                       const std::vector<float> weights = BuildWeights(m_OutlineMode, m_Radius);
                       SetPixelConstant(&shader, "size", static_cast<int32_t>(weights.size() / 3));
                       SetPixelConstant(&shader, "weights", std::span<const float>(weights));
                       SetPixelConstant(&shader, "outline_color", m_OutlineColor);
                       SetPixelConstant(&shader, "threshold", static_cast<float>(m_Threshold) / 255.0f);
                   });
}

} // namespace vx::graphics
