/*
 * Runs the cat as a small state machine: landing leads to idle walking, a product handed to
 * StartCollecting turns that into a faster move, and the end of the move takes the product and
 * returns to idle. OnMoveFinished drives these changes, so the state must be set before a move
 * starts. The cat's claim set and the product's m_Claimed flag describe the same claim from both
 * sides.
 */
#include "Game/pets/Cat.h"

#include "Game/LevelView.h"
#include "Game/objects/Product.h"
#include "Shop/Shop.h"
#include "profiles/ProfileManager.h"

#include "qe/Scene.h"
#include "qe/objects/ImageObject.h"
#include "vx/core/SettingsGroup.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Random.h"

namespace game
{

namespace
{
// The upgrade level of the current profile's shop item "cat"; 0 without one.
int ShopCatLevel()
{
    CProfile* const profile = CProfileManager::Instance().GetCurrentProfile();
    const CShopItem* const item = profile ? profile->GetShop().GetAnimalItem("cat") : nullptr;
    VX_ASSERT_MSG(item, u"item");
    return item ? item->m_UpgradeLevel : 0;
}
} // namespace

CCat::CCat(qe::CScene& scene) : CPet(scene) {}

CCat::CCat(const CCat& other) : CPet(other) {}

CCat* CCat::Create(qe::CScene& scene)
{
    const vx::IdString kind("cat");
    std::unique_ptr<CCat> clone = scene.CloneObject<CCat>(kind);
    CCat* const cat = clone.get();
    if (!cat)
        return nullptr;
    const vx::core::CSettingsGroup* const element = FindConfig(kind);
    VX_ASSERT_MSG(element, u"element");
    if (element)
        cat->LoadConfig(*element);
    // Ownership passes to the scene here, so the configuration is done first and only the raw
    // pointer is returned.
    scene.AddObject(std::move(clone));
    return cat;
}

std::unique_ptr<qe::CSceneObject> CCat::Clone() const
{
    return std::make_unique<CCat>(*this);
}

void CCat::LoadConfig(const vx::core::CSettingsGroup& element)
{
    CPet::LoadConfig(element);
    element.ReadFloat(vx::IdString("collecting_speed"), m_CollectingSpeed);
    m_FallSound = element.GetAttributeId(vx::IdString("fall_sound"));
}

void CCat::OnLanded()
{
    CPet::OnLanded();
    PlaySound(m_FallSound);
    GoIdle();
    if (CLevelView* const view = CLevelView::Instance())
        view->OnCatLanded(this);
}

void CCat::GoIdle()
{
    StopMoving();
    m_State = StateIdle;
    SetCurrentSpeed(m_Speed);
    m_AnimationSpeed = 1.0f;
    Walk();
}

bool CCat::RollCollectChance() const
{
    const int level = m_CollectLevel == -1 ? ShopCatLevel() : m_CollectLevel;
    // Levels 0 and 1 never succeed, since the lowest draw is 25 and 25 is not below 25. Level 2
    // succeeds for draws 25 to 49, half of them, and level 3 for all of them, as 74 is below 75.
    return vx::misc::Rand() % 50 + 25 < level * 25;
}

void CCat::StartCollecting(CProduct& product)
{
    // Checked before anything changes, so a refused cat keeps walking and the product stays
    // unclaimed.
    if (!product.FitsDepot())
        return;
    product.m_Claimed = true;
    StopMoving();
    VX_ASSERT_MSG(CanCollectProducts(), u"CanCollectProducts()");
    m_State = StateCollecting;
    m_ClaimedProducts.insert(&product);
    SetCurrentSpeed(m_CollectingSpeed);
    // The animation speeds up with the walk: a speed of 0.05 and a collecting speed of 0.1 play it
    // at 2. A zero speed would divide by zero, so it keeps the normal rate.
    m_AnimationSpeed = m_Speed != 0.0f ? m_CollectingSpeed / m_Speed : 1.0f;
    MoveTo(product.GetPosition());
}

void CCat::OnMoveFinished()
{
    CPet::OnMoveFinished();
    if (m_State == StateIdle)
    {
        Walk();
        return;
    }
    if (m_State != StateCollecting)
        return;
    StopMoving();
    m_State = StateTaking;
    // Taking a product tells the level, which looks at the cats' claims: the set is let go first.
    const ProductSet claimed = std::move(m_ClaimedProducts);
    // A moved-from set has no guaranteed content, so it is emptied explicitly.
    m_ClaimedProducts.clear();
    for (CProduct* const product : claimed)
    {
        // The flag goes first: when Take finds the depot full, the product stays on the ground
        // without a claim.
        product->m_Claimed = false;
        product->Take();
    }
    GoIdle();
}

void CCat::SetWalking(bool walking)
{
    if (walking)
    {
        GoIdle();
        return;
    }
    m_State = StateStopped;
    StandStill();
}

void CCat::ReleaseClaims()
{
    for (CProduct* const product : m_ClaimedProducts)
        product->m_Claimed = false;
}

void CCat::OnAttacked()
{
    ReleaseClaims();
    CPet::OnAttacked();
}

} // namespace game
