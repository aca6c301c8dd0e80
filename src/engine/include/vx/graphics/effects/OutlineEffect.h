#pragma once

#include "vx/graphics/effects/ConstantsUpload.h"
#include "vx/graphics/effects/RenderPipelineControl.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vx::graphics
{

// Class "outline": draws the content and surrounds its opaque texels with an outline of 1 ... 6 texels
// ("radius"), solid or growing with the distance ("outline_mode" "gradient"), in "outline_color". Texels
// whose alpha is at most "threshold" (0 ... 255) count as outside. The outline grows into the transparent
// margins of each drawn texture.
class COutlineEffect final : public CRenderPipelineControl
{
public:
    enum OutlineMode : int32_t
    {
        OutlineSolid = 0,
        OutlineGradient = 1,
    };
    static constexpr uint32_t MaxRadius = 6;

    COutlineEffect();
    COutlineEffect(const COutlineEffect& other);
    std::unique_ptr<CRenderPipelineControl> Clone() const override;
    void LoadEffectSettings(const core::CSettingsGroup& group) override;
    void ApplyShader(CRenderer& renderer) override;

    // (x offset, y offset, weight) per tap, (2 radius + 1)^2 taps; a gradient's weights add up to 4.
    static std::vector<float> BuildWeights(int32_t outlineMode, uint32_t radius);
    // 1 ... 6, tested as unsigned: a negative radius gives 6.
    static uint32_t LimitRadius(int32_t radius);

    uint32_t GetRadius() const { return m_Radius; }
    uint8_t GetThreshold() const { return m_Threshold; }
    int32_t GetOutlineMode() const { return m_OutlineMode; }
    const std::shared_ptr<CShader>& GetEffectShader() const { return m_EffectShader; }

private:
    void LoadShader();

    std::shared_ptr<CShader> m_EffectShader;
    int32_t m_OutlineMode = OutlineSolid;
    uint32_t m_Radius = 1;
    uint8_t m_Threshold = 0;
    core::CColor m_OutlineColor = core::CColor(255, 255, 255, 255);
    CConstantsUpload m_Upload;
};

} // namespace vx::graphics
