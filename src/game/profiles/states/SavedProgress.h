#pragma once

#include <cstddef>

namespace game
{

// A manager's saved progress ("magic", "complete" and one element per item) as the manager's restore
// needs it: the kind tag and the element count must be its own, each reported with its assertion text
// when it is not.
struct SSavedProgress
{
    int m_Magic;
    int m_ExpectedMagic;
    const char16_t* m_MagicAssertion;
    size_t m_Count;
    size_t m_ExpectedCount;
    const char16_t* m_CountAssertion;
};

// False after the first failed test's assertion; `complete`, when the saved state says so, runs once the tag
// matched, whatever the count.
template <typename Complete>
bool CheckSavedProgress(const SSavedProgress& saved, bool savedComplete, Complete complete);

bool IsSavedKind(const SSavedProgress& saved);
bool IsSavedCount(const SSavedProgress& saved);

template <typename Complete>
bool CheckSavedProgress(const SSavedProgress& saved, bool savedComplete, Complete complete)
{
    if (!IsSavedKind(saved))
        return false;
    if (savedComplete)
        complete();
    return IsSavedCount(saved);
}

} // namespace game
