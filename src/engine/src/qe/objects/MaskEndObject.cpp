/*
 * Ends a masked stretch of the scene by popping the mask when its turn to draw comes.
 */
#include "qe/objects/MaskEndObject.h"

#include "qe/Scene.h"

namespace qe
{

std::unique_ptr<CSceneObject> CMaskEndObject::Clone() const
{
    return std::make_unique<CMaskEndObject>(*this);
}

void CMaskEndObject::Draw(vx::graphics::CRenderer& /*renderer*/)
{
    GetScene().PopMask();
}

} // namespace qe
