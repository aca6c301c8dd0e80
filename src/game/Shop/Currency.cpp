/*
 * Does the purse arithmetic: adding saturates, spending is checked first and raises no event, and
 * AddTokens is what announces MoneyChanged.
 */
#include "Shop/Currency.h"

#include "Core/GameEvents.h"
#include "Shop/ShopHooks.h"

#include "vx/misc/Assert.h"
#include "vx/misc/FloatToInt.h"

namespace game
{
namespace
{

int32_t AddSaturated(int32_t count, int32_t n)
{
    // Widening to 64 bits first keeps the sum itself from overflowing: 2147483647 + 1 is held at
    // 2147483647.
    return vx::misc::SaturateToInt32(int64_t{count} + n);
}

} // namespace

void CCurrency::AddStars(int32_t n)
{
    m_Stars = AddSaturated(m_Stars, n);
    if (n > 0 && ShopHooks().m_StarsEarned)
        ShopHooks().m_StarsEarned(n);
}

void CCurrency::AddTokens(int32_t n)
{
    m_Tokens = AddSaturated(m_Tokens, n);
    CGameEvents::Instance().MoneyChanged.Raise(*this);
}

bool CCurrency::SpendStars(int32_t n)
{
    // Without n >= 0 a negative amount would pass as affordable and raise the stars.
    const bool affordable = n >= 0 && n <= m_Stars;
    VX_ASSERT_MSG(affordable, u"_stars <= m_Stars");
    if (affordable)
        m_Stars -= n;
    return affordable;
}

bool CCurrency::SpendTokens(int32_t n)
{
    const bool affordable = n >= 0 && n <= m_Tokens;
    VX_ASSERT_MSG(affordable, u"_gems <= m_Tokens");
    if (affordable)
        m_Tokens -= n;
    return affordable;
}

} // namespace game
