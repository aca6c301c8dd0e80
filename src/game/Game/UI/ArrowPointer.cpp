#include "Game/UI/ArrowPointer.h"

namespace game
{

CArrowPointer::CArrowPointer(qe::CScene& scene) : CImageObject(scene) {}

CArrowPointer::CArrowPointer(const CArrowPointer& other) : CImageObject(other), CActionClient(), IArrowPointer() {}

std::unique_ptr<qe::CSceneObject> CArrowPointer::Clone() const
{
    return std::make_unique<CArrowPointer>(*this);
}

void CArrowPointer::Show()
{
    m_Alpha = NoAlpha;
    m_Flags &= static_cast<uint16_t>(~FlagHidden);
}

void CArrowPointer::Hide()
{
    m_Flags |= FlagHidden;
}

} // namespace game
