#include "Game/objects/Product.h"

#include "Game/LevelView.h"
#include "Game/SceneLookup.h"
#include "Game/service/Depot.h"
#include "Game/states/ProductState.h"


namespace game
{

CProduct::CProduct(qe::CScene& scene) : CGameObject(scene) {}

CProduct* CProduct::Create(qe::CScene& scene, const vx::IdString& name, const vx::core::CVector2& point)
{
    CProduct* const product = AddClone<CProduct>(scene, vx::IdString("product"));
    if (!product)
        return nullptr;
    product->m_Name = name;
    product->SetPosition(point.X, point.Y);
    return product;
}

CProduct* CProduct::RestoreState(qe::CScene& scene, const CProductState& state)
{
    const vx::core::CVector2 centre{state.m_ProductCenterPos.m_X.Get(), state.m_ProductCenterPos.m_Y.Get()};
    CProduct* const product = Create(scene, state.m_ProductId.Get(), centre);
    if (!product)
        return nullptr;
    product->m_Flags &= static_cast<uint16_t>(~FlagDisabled);
    product->m_Z = state.m_ProductZ.Get();
    product->m_Warning = state.m_ProductWarning.Get();
    if (product->m_Warning && state.m_ProductWarningTime.Get() >= product->m_WarningTime)
    {
        product->RemoveFromScene();
        return nullptr;
    }
    return product;
}

std::unique_ptr<qe::CSceneObject> CProduct::Clone() const
{
    return std::make_unique<CProduct>(*this);
}

void CProduct::StartFall()
{
    FallIntoPlace();
}

bool CProduct::OnMouseMove(const vx::core::CVector2& point)
{
    return HoverUnder(point);
}

void CProduct::SetHovered(bool hovered)
{
    ApplyHoverTint(hovered, FirstImage());
}

void CProduct::AddToLevel()
{
    m_Flags &= static_cast<uint16_t>(~FlagDisabled);
    if (CLevelView* const view = CLevelView::Instance())
        view->AddProduct(this);
    else
        m_ZFromFeet = true;
}

void CProduct::RemoveFromScene()
{
    if (CLevelView* const view = CLevelView::Instance())
    {
        if (m_IsFood)
            view->RemoveFood(this);
        view->RemoveProduct(this);
    }
    CGameObject::RemoveFromScene();
}

bool CProduct::FitsDepot() const
{
    const CDepot* const depot = CDepot::Find(GetScene());
    return depot && depot->HasRoomFor(static_cast<int>(m_DepotSize) * m_DepotCount);
}

bool CProduct::Take()
{
    if (!FitsDepot())
        return false;
    m_Taken = true;
    if (CLevelView* const view = CLevelView::Instance())
        view->RemoveProduct(this);
    return true;
}

void CProduct::ThrowAway()
{
    m_ZFromFeet = false;
    RemoveFromScene();
}

void CProduct::SaveState(CProductState& state) const
{
    const vx::core::CVector2 centre = GetPosition();
    state.m_ProductId = m_Name;
    state.m_ProductZ = m_Z;
    state.m_ProductWarning = m_Warning;
    state.m_ProductCenterPos.m_X = centre.X;
    state.m_ProductCenterPos.m_Y = centre.Y;
}

} // namespace game
