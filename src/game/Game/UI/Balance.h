#pragma once

#include "Game/Balance.h"

#include "qe/objects/GroupObject.h"

namespace game
{

class CArrowPointer;

// The money panel of the level scene ("balance"), with its hint arrow "balance_arrow".
class CBalance : public qe::CGroupObject, public IBalance
{
public:
    explicit CBalance(qe::CScene& scene);

    // The scene's "balance" (IBalance::Find).
    static CBalance* Find(const qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;

    // Coins equal to the price are enough.
    bool Pay(int price, const vx::core::CVector2& point) override;
    IArrowPointer* GetArrow() override;
    // The child "balance_arrow", looked up on first use and then kept; null, after the assertions, when it is
    // not an arrow pointer.
    CArrowPointer* GetArrowPointer();

private:
    CArrowPointer* m_Arrow = nullptr;
};

} // namespace game
