/*
 * Owns a shared settings tree and searches it anew at each Group call, so a pointer from Group
 * must not outlive the tree it came from.
 */
#include "Game/TypeSettings.h"

#include "Misc/GameResources.h"

#include "vx/core/Settings.h"
#include "vx/misc/Assert.h"

namespace game
{

CTypeSettings::CTypeSettings(const char* name) : m_Name(name) {}

CTypeSettings::~CTypeSettings() = default;

void CTypeSettings::Load()
{
    VX_ASSERT_MSG(!m_Tree, u"!g_Settings");
    // A tree given through Replace counts as loaded too and is kept.
    if (!m_Tree)
        m_Tree = LoadSettingsFile(m_Name);
}

void CTypeSettings::Replace(std::shared_ptr<vx::core::CSettings> tree)
{
    m_Tree = std::move(tree);
}

const vx::core::CSettingsGroup* CTypeSettings::Group() const
{
    return m_Tree ? m_Tree->FindChild(m_Name, false) : nullptr;
}

} // namespace game
