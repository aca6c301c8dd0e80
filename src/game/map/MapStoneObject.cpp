/*
 * Returns true for every click without looking at the point, and clones itself as its own type.
 */
#include "map/MapStoneObject.h"

namespace game
{

CMapStoneObject::CMapStoneObject(qe::CScene& scene) : CMapObject(scene) {}

std::unique_ptr<qe::CSceneObject> CMapStoneObject::Clone() const
{
    return std::make_unique<CMapStoneObject>(*this);
}

bool CMapStoneObject::OnClick(const vx::core::CVector2& /*point*/)
{
    return true;
}

} // namespace game
