/*
 * Blurs with a shader that sums weighted samples from a square grid around each pixel. The
 * settings give the grid's side and the falloff k. BuildWeights turns them into a table of offsets
 * and weights, which ApplyShader rebuilds and sends only when the shader's constants need it.
 */
#include "vx/graphics/effects/GaussianBlurEffect.h"

#include "vx/core/SettingsGroup.h"
#include "vx/graphics/effects/BuiltInShader.h"
#include "vx/graphics/shaders/BuiltInShaders.h"
#include "vx/graphics/shaders/PixelConstants.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vx::graphics
{

CGaussianBlurEffect::CGaussianBlurEffect()
{
    LoadShader();
}

CGaussianBlurEffect::CGaussianBlurEffect(const CGaussianBlurEffect& other)
    : CRenderPipelineControl(other), m_K(other.m_K), m_Size(std::clamp(other.m_Size, MinSize, MaxSize))
{
    LoadShader();
}

std::unique_ptr<CRenderPipelineControl> CGaussianBlurEffect::Clone() const
{
    return std::make_unique<CGaussianBlurEffect>(*this);
}

void CGaussianBlurEffect::LoadShader()
{
    m_EffectShader = LoadBuiltInShader(BlurShaderId, g_BlurShaderSource, true);
}

uint32_t CGaussianBlurEffect::LimitSize(int32_t size)
{
    // A negative size wraps to a huge unsigned value, so -1 ends up as MaxSize, while 0 is raised
    // to MinSize.
    return std::clamp(static_cast<uint32_t>(size), MinSize, MaxSize);
}

void CGaussianBlurEffect::LoadEffectSettings(const core::CSettingsGroup& group)
{
    group.ReadFloat(IdString("k"), m_K);
    int32_t size = 0;
    if (group.ReadInt(IdString("size"), size))
        m_Size = LimitSize(size);
    m_Upload.SettingsChanged();
}

// Returns size * size taps of three floats each: the two offsets from the centre and the weight.
// Size 2 gives offsets -1 and 0 on each axis, so an even size has a tap exactly at the centre and
// an odd one does not.
std::vector<float> CGaussianBlurEffect::BuildWeights(uint32_t size, float k)
{
    const uint32_t n = size;
    const float half = static_cast<float>(n) / 2.0f;
    std::vector<float> taps(static_cast<size_t>(n) * n * 3);
    std::vector<double> weights(static_cast<size_t>(n) * n);
    const double k2 = static_cast<double>(k) * k;
    const double divisor = std::sqrt(2.0 * std::numbers::pi * k2);
    double sum = 0.0;
    double nearest = INFINITY;
    for (uint32_t i = 0; i < n; ++i)
    {
        for (uint32_t j = 0; j < n; ++j)
        {
            const size_t index = j + static_cast<size_t>(i) * n;
            const float x = static_cast<float>(i) - half;
            const float y = static_cast<float>(j) - half;
            taps[index * 3] = x;
            taps[index * 3 + 1] = y;
            const double distance = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y);
            nearest = std::min(nearest, distance);
            weights[index] = std::exp(-distance / (2.0 * k2)) / divisor;
            sum += weights[index];
        }
    }
    // With k = 0 the divisions above leave no finite sum, and a tiny k can round the weights down
    // to 0; both cases take the equal shares below.
    const bool usable = std::isfinite(k) && k2 > 0.0 && std::isfinite(sum) && sum > 0.0;
    if (!usable)
    {
        // The taps nearest the centre share the weight equally.
        sum = 0.0;
        for (size_t index = 0; index < weights.size(); ++index)
        {
            const double x = taps[index * 3];
            const double y = taps[index * 3 + 1];
            // The distance is worked out from the same values as before, so the nearest taps
            // compare equal. For size 3 they are the four at ±0.5, each ending with a weight of
            // 0.25.
            weights[index] = std::sqrt(x * x + y * y) <= nearest ? 1.0 : 0.0;
            sum += weights[index];
        }
    }
    // Dividing by the sum makes the weights add up to 1, which keeps the picture's overall
    // brightness.
    for (size_t index = 0; index < weights.size(); ++index)
        taps[index * 3 + 2] = static_cast<float>(weights[index] / sum);
    return taps;
}

void CGaussianBlurEffect::ApplyShader(CRenderer& renderer)
{
    m_Upload.Apply(renderer, m_EffectShader,
                   [this](CShader& shader)
                   {
                       const std::vector<float> weights = BuildWeights(m_Size, m_K);
                       // The shader gets the number of taps, not the side: size 5 means 25 taps
                       // and 75 floats.
                       SetPixelConstant(&shader, "size", static_cast<int32_t>(m_Size * m_Size));
                       SetPixelConstant(&shader, "weights", std::span<const float>(weights));
                   });
}

} // namespace vx::graphics
