/*
 * Draws content through a mask texture. ApplyShader puts the mask's surface into the render
 * context and sends the shader a matrix leading from screen positions to mask texture coordinates.
 * The shader is loaded while a mask is set and dropped otherwise, so an effect without a mask
 * changes nothing.
 */
#include "vx/graphics/effects/RenderMaskEffect.h"

#include "vx/core/SettingsGroup.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/effects/BuiltInShader.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/graphics/shaders/BuiltInShaders.h"
#include "vx/graphics/shaders/PixelConstants.h"
#include "vx/misc/Assert.h"

namespace vx::graphics
{
namespace
{

std::shared_ptr<CTexture> FindMask(const IdString& maskId)
{
    CGraphicsFactory* factory = GetGraphicsFactory();
    return factory ? factory->GetTextureShared(maskId) : nullptr;
}

} // namespace

CRenderMaskEffect::CRenderMaskEffect() = default;

CRenderMaskEffect::CRenderMaskEffect(const IdString& maskId) : m_Mask(FindMask(maskId))
{
    LoadShader();
}

// Shares ownership with the caller's existing shared pointer. A texture not held by one leaves the
// mask null, which the assertion reports.
CRenderMaskEffect::CRenderMaskEffect(CTexture* mask) : m_Mask(mask ? mask->weak_from_this().lock() : nullptr)
{
    VX_ASSERT_MSG(!mask || m_Mask, u"a mask texture must be owned by a shared pointer");
    LoadShader();
}

CRenderMaskEffect::CRenderMaskEffect(const CRenderMaskEffect& other)
    : CRenderPipelineControl(other), m_Mask(other.m_Mask)
{
    LoadShader();
}

std::unique_ptr<CRenderPipelineControl> CRenderMaskEffect::Clone() const
{
    return std::make_unique<CRenderMaskEffect>(*this);
}

// Ignored during a pass. The mask must be stored before LoadShader, which decides by it whether to
// load or drop the shader.
void CRenderMaskEffect::SetMask(std::shared_ptr<CTexture> mask)
{
    if (IsInPass())
        return;
    m_Mask = std::move(mask);
    m_Upload.SettingsChanged();
    LoadShader();
}

void CRenderMaskEffect::LoadShader()
{
    m_EffectShader = m_Mask ? LoadBuiltInShader(MaskShaderId, g_MaskShaderSource) : nullptr;
}

// Without the attribute the current mask stays.
void CRenderMaskEffect::LoadEffectSettings(const core::CSettingsGroup& group)
{
    if (group.FindAttribute(IdString("mask")))
        SetMask(FindMask(group.GetAttributeId(IdString("mask"))));
}

void CRenderMaskEffect::ApplyShader(CRenderer& renderer)
{
    if (!m_Mask || !m_Mask->m_Surface || !m_EffectShader)
        return;
    m_EffectShader->CreateDeviceObjects();
    renderer.SetShader(m_EffectShader);
    CRenderContext& context = renderer.m_Context;
    const CSurface& mask = *m_Mask->m_Surface;
    // Set before the early return below, because the context needs the mask even when the
    // constants are still valid.
    context.GetMask().m_Surface = m_Mask->m_Surface;

    const core::CMatrix3& top = context.GetTransform();
    if (top == m_CachedTransform && !m_Upload.IsNeeded(*m_EffectShader))
    {
        m_EffectShader->m_PixelConstantsCurrent = true;
        return;
    }
    m_CachedTransform = top;
    // The inverse takes a screen position back to local space; the scale then turns mask pixels
    // into texture coordinates, so pixel 32 of a 64 pixel wide mask becomes 0.5.
    core::CMatrix3 inverse;
    (top * context.GetScreenMatrix()).Inverse(inverse);
    core::CMatrix3 texels;
    texels.SetScale(1.0f / static_cast<float>(mask.GetWidth()), 1.0f / static_cast<float>(mask.GetHeight()));
    const core::CMatrix3 view = inverse * texels;
    SetPixelConstant(m_EffectShader.get(), "mask_view", std::span<const float>(view.m));
    m_Upload.Done(*m_EffectShader);
    m_EffectShader->m_PixelConstantsCurrent = true;
}

} // namespace vx::graphics
