#include "Game/UI/TransportLabel.h"

namespace game
{

CTransportLabel::CTransportLabel(qe::CScene& scene) : CImageObject(scene) {}

std::unique_ptr<qe::CSceneObject> CTransportLabel::Clone() const
{
    return std::make_unique<CTransportLabel>(*this);
}

} // namespace game
