/*
 * Tests a saved progress record's kind tag and element count against the expected values; a
 * mismatch asserts with the record's own text and returns false.
 */
#include "profiles/states/SavedProgress.h"

#include "vx/misc/Assert.h"

namespace game
{

bool IsSavedKind(const SSavedProgress& saved)
{
    VX_ASSERT_MSG(saved.m_Magic == saved.m_ExpectedMagic, u"%ls", saved.m_MagicAssertion);
    return saved.m_Magic == saved.m_ExpectedMagic;
}

bool IsSavedCount(const SSavedProgress& saved)
{
    VX_ASSERT_MSG(saved.m_Count == saved.m_ExpectedCount, u"%ls", saved.m_CountAssertion);
    return saved.m_Count == saved.m_ExpectedCount;
}

} // namespace game
