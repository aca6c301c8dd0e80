/*
 * Turns an image into a mask for what the scene draws next: instead of drawing the image, Draw
 * pushes the mask onto the scene. The mask exists from LoadAssets until UnloadAssets, and a change
 * of image in between goes through the base class first and then retargets the mask.
 */
#include "qe/objects/MaskBeginObject.h"

#include "qe/Scene.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/effects/RenderMaskEffect.h"

namespace qe
{

namespace
{

std::unique_ptr<vx::graphics::CRenderMaskEffect> MakeMask(vx::graphics::CTexture* texture)
{
    return texture ? std::make_unique<vx::graphics::CRenderMaskEffect>(texture)
                   : std::make_unique<vx::graphics::CRenderMaskEffect>();
}

} // namespace

CMaskBeginObject::CMaskBeginObject(CScene& scene) : CImageObject(scene) {}

// The copy builds an effect of its own, and only if the source had one.
CMaskBeginObject::CMaskBeginObject(const CMaskBeginObject& other)
    : CImageObject(other), m_Mask(other.m_Mask ? MakeMask(other.GetImage()) : nullptr)
{
}

CMaskBeginObject::~CMaskBeginObject() = default;

bool CMaskBeginObject::SetImageId(const vx::IdString& id)
{
    const bool result = CImageObject::SetImageId(id);
    RetargetMask();
    return result;
}

bool CMaskBeginObject::SetImage(vx::graphics::CTexture* texture)
{
    const bool result = CImageObject::SetImage(texture);
    RetargetMask();
    return result;
}

void CMaskBeginObject::RetargetMask()
{
    if (!m_Mask)
        return;
    vx::graphics::CTexture* const texture = GetImage();
    // Locking the weak pointer yields shared ownership from a raw pointer, or null if no shared
    // owner exists.
    m_Mask->SetMask(texture ? texture->weak_from_this().lock() : nullptr);
    m_Mask->LoadShader();
}

std::unique_ptr<CSceneObject> CMaskBeginObject::Clone() const
{
    return std::make_unique<CMaskBeginObject>(*this);
}

bool CMaskBeginObject::LoadAssets()
{
    if (!CImageObject::LoadAssets())
        return false;
    m_Mask = MakeMask(GetImage());
    return true;
}

void CMaskBeginObject::UnloadAssets()
{
    m_Mask.reset();
}

void CMaskBeginObject::Draw(vx::graphics::CRenderer& /*renderer*/)
{
    // The scene receives a plain pointer; m_Mask keeps ownership.
    GetScene().PushMask(m_Mask.get());
}

} // namespace qe
