/*
 * Fills a fixed array of level definitions from the settings tree and hands them out by a number
 * that counts from 1, while the array counts from 0.
 */
#include "Game/levels/LevelTable.h"

#include "vx/core/SettingsGroup.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

namespace game
{

void CLevelTable::Load(const vx::core::CSettingsGroup& tree)
{
    const vx::IdString name("Levels");
    const vx::core::CSettingsGroup* outer = tree.FindChild(name, false);
    const vx::core::CSettingsGroup* levels = outer ? outer->FindChild(name, false) : nullptr;
    VX_ASSERT_MSG(levels, u"levels");
    // Reset before the early return, so a tree without the group reports no levels.
    m_Loaded = 0;
    if (!levels)
        return;
    const auto& children = levels->Children();
    if (children.size() > m_Levels.size())
        VX_LOG("app", vx::misc::LogWarning, "%zu level elements, only the first %d are read", children.size(),
               Count);
    for (size_t i = 0; i < children.size() && i < m_Levels.size(); ++i)
    {
        m_Levels[i].Load(*children[i], static_cast<int>(i) + 1);
        m_Loaded = static_cast<int>(i) + 1;
    }
}

CLevelInfo& CLevelTable::Get(int n)
{
    VX_ASSERT_MSG(n > 0 && n <= Count, u"_num > 0 && _num <= LEVELS_COUNT");
    if (n < 1 || n > Count)
    {
        // The caller gets a reference it may write through, so the spare record is reset on each
        // call outside the range.
        m_OutOfRange = CLevelInfo();
        return m_OutOfRange;
    }
    return m_Levels[n - 1];
}

} // namespace game
