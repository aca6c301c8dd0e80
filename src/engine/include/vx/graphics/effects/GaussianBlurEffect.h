#pragma once

#include "vx/graphics/effects/ConstantsUpload.h"
#include "vx/graphics/effects/RenderPipelineControl.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vx::graphics
{

// Class "gaussian_blur": draws through a square kernel of "size" (2 ... 13) taps a side with spread "k".
// On-start blurs each drawn texture by itself; a capturing mode blurs the whole capture as one image.
class CGaussianBlurEffect final : public CRenderPipelineControl
{
public:
    static constexpr uint32_t MinSize = 2;
    static constexpr uint32_t MaxSize = 13;

    CGaussianBlurEffect();
    CGaussianBlurEffect(const CGaussianBlurEffect& other);
    std::unique_ptr<CRenderPipelineControl> Clone() const override;
    void LoadEffectSettings(const core::CSettingsGroup& group) override;
    void ApplyShader(CRenderer& renderer) override;

    // (x offset, y offset, weight) per tap, size^2 taps, offsets i - size / 2 in texels, weights adding up
    // to 1. A k that is not a positive finite number, or weights that vanish, give the taps nearest the
    // centre equal weights.
    static std::vector<float> BuildWeights(uint32_t size, float k);
    // 2 ... 13, tested as unsigned: a negative size gives 13.
    static uint32_t LimitSize(int32_t size);

    float GetK() const { return m_K; }
    uint32_t GetSize() const { return m_Size; }
    const std::shared_ptr<CShader>& GetEffectShader() const { return m_EffectShader; }

private:
    void LoadShader();

    std::shared_ptr<CShader> m_EffectShader;
    float m_K = 0.5f;
    uint32_t m_Size = 3;
    CConstantsUpload m_Upload;
};

} // namespace vx::graphics
