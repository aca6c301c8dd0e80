#include "Game/pets/Cat.h"

#include "Game/LevelView.h"
#include "Game/SceneLookup.h"
#include "Game/objects/Product.h"

#include "vx/misc/Assert.h"
#include "vx/misc/Random.h"

namespace game
{

CCat::CCat(qe::CScene& scene) : CPet(scene) {}

CCat* CCat::Create(qe::CScene& scene)
{
    return AddClone<CCat>(scene, vx::IdString("cat"));
}

std::unique_ptr<qe::CSceneObject> CCat::Clone() const
{
    return std::make_unique<CCat>(*this);
}

void CCat::OnLanded()
{
    CPet::OnLanded();
    GoIdle();
    if (CLevelView* const view = CLevelView::Instance())
        view->OnCatLanded(this);
}

bool CCat::RollCollectChance() const
{
    return vx::misc::Rand() % 50 + 25 < m_CollectLevel * 25;
}

void CCat::StartCollecting(CProduct& product)
{
    VX_ASSERT(CanCollectProducts());
    m_State = StateCollecting;
    product.m_Claimed = true;
    m_ClaimedProducts.push_back(&product);
}

void CCat::GoIdle()
{
    m_State = StateIdle;
}

} // namespace game
