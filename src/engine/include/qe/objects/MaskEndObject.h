#pragma once

#include "qe/objects/ImageObject.h"

namespace qe
{

// Closes the mask run its mask-begin object opened. It draws nothing itself and takes no clicks.
class CMaskEndObject final : public CImageObject
{
public:
    explicit CMaskEndObject(CScene& scene) : CImageObject(scene) {}

    bool HitTest(const vx::core::CVector2& /*point*/) override { return false; }
    std::unique_ptr<CSceneObject> Clone() const override;

protected:
    // Pops the scene's mask stack.
    void Draw(vx::graphics::CRenderer& renderer) override;
};

} // namespace qe
