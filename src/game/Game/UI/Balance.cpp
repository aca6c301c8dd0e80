/*
 * Takes prices from the level's coins and blinks an arrow when they fall short. Pay reads the
 * count from the level view, then either sends the coins off or shows the arrow, which is a cached
 * child.
 */
#include "Game/UI/Balance.h"

#include "Game/LevelView.h"
#include "Game/UI/ArrowPointer.h"

#include "vx/misc/Assert.h"

namespace game
{

CBalance::CBalance(qe::CScene& scene) : CGroupObject(scene) {}

CBalance* CBalance::Find(const qe::CScene& scene)
{
    return dynamic_cast<CBalance*>(IBalance::Find(scene));
}

std::unique_ptr<qe::CSceneObject> CBalance::Clone() const
{
    // The copy's children are its own: its arrow is looked up again.
    auto copy = std::make_unique<CBalance>(*this);
    // The copy constructor took over the pointer to the original's arrow; kept, it would make the
    // copy blink that one.
    copy->m_Arrow = nullptr;
    return copy;
}

bool CBalance::Pay(int price, const vx::core::CVector2& point)
{
    CLevelView* const view = CLevelView::Instance();
    VX_ASSERT_MSG(view, u"CLevelView::Instance()");
    if (!view)
        return false;
    if (view->GetCoinsCount() < price)
    {
        if (CArrowPointer* arrow = GetArrowPointer())
            arrow->Show();
        view->OnFoolAction();
        return false;
    }
    // The price goes in negated: a price of 50 is passed as -50.
    view->FlyCoins(-price, point);
    return true;
}

IArrowPointer* CBalance::GetArrow()
{
    return GetArrowPointer();
}

CArrowPointer* CBalance::GetArrowPointer()
{
    // Only a successful lookup is kept; after a failure the next call searches again.
    if (!m_Arrow)
    {
        m_Arrow = dynamic_cast<CArrowPointer*>(GetImageObject(vx::IdString("balance_arrow")));
        VX_ASSERT_MSG(m_Arrow, u"dynamic_cast<CArrowPointer *>(GetImageObject(\"balance_arrow\"))");
        VX_ASSERT_MSG(m_Arrow, u"m_Arrow");
    }
    return m_Arrow;
}

} // namespace game
