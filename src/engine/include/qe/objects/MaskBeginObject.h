#pragma once

#include "qe/objects/ImageObject.h"

#include <memory>

namespace vx::graphics
{
class CRenderMaskEffect;
}

namespace qe
{

// Opens a mask run: the objects drawn after it, up to its mask-end object, show only where its image is
// opaque. It draws nothing itself and takes no clicks.
class CMaskBeginObject final : public CImageObject
{
public:
    explicit CMaskBeginObject(CScene& scene);
    // A copy that had a mask effect gets a fresh one over the same texture.
    CMaskBeginObject(const CMaskBeginObject& other);
    ~CMaskBeginObject() override;

    bool SetImageId(const vx::IdString& id) override;
    bool SetImage(vx::graphics::CTexture* texture) override;
    const vx::graphics::CRenderMaskEffect* GetMaskEffect() const { return m_Mask.get(); }

    bool HitTest(const vx::core::CVector2& /*point*/) override { return false; }
    std::unique_ptr<CSceneObject> Clone() const override;
    // The image step, then a new mask effect over the bound texture.
    bool LoadAssets() override;
    // Drops the mask effect; the texture stays bound.
    void UnloadAssets() override;

protected:
    // Pushes the mask effect (null allowed) onto the scene's mask stack.
    void Draw(vx::graphics::CRenderer& renderer) override;

private:
    // The mask follows the bound texture.
    void RetargetMask();

    std::unique_ptr<vx::graphics::CRenderMaskEffect> m_Mask;
};

} // namespace qe
