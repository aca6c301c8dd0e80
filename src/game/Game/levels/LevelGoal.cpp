/*
 * Builds a level's goals from a shared table of goal descriptors keyed by type number. The table
 * fills itself from the settings when a lookup finds it empty, or is replaced by an explicit load.
 * Each goal copies its texts and picture, so a later reload leaves existing goals unchanged.
 */
#include "Game/levels/LevelGoal.h"

#include "Misc/GameResources.h"

#include "vx/core/Settings.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

namespace game
{

namespace
{
std::map<int32_t, CGoalDesc>& GoalsDesc()
{
    static std::map<int32_t, CGoalDesc> s_GoalsDesc;
    return s_GoalsDesc;
}
} // namespace

CLevelGoal::CLevelGoal(int32_t type, int32_t target) : m_Type(type), m_Target(target)
{
    const std::map<int32_t, CGoalDesc>& descriptors = Descriptors();
    const auto it = descriptors.find(type);
    VX_ASSERT_MSG(it != descriptors.end(), u"it != s_GoalsDesc.end()");
    // An unknown type keeps its number and target but has an empty name and tip.
    if (it == descriptors.end())
        return;
    m_Image = it->second.m_Image;
    m_Name = it->second.m_Name;
    m_Tip = it->second.m_Tip;
}

const std::map<int32_t, CGoalDesc>& CLevelGoal::Descriptors()
{
    // Emptiness is the only sign of "not loaded", so a table that stays empty is loaded again on
    // the next call.
    if (GoalsDesc().empty())
        LoadDescriptors(*LoadSettingsFile(vx::IdString("goals")));
    return GoalsDesc();
}

void CLevelGoal::LoadDescriptors(const vx::core::CSettingsGroup& tree)
{
    std::map<int32_t, CGoalDesc>& descriptors = GoalsDesc();
    descriptors.clear();
    const vx::core::CSettingsGroup* goals = tree.FindChild(vx::IdString("Goals"), false);
    VX_ASSERT_MSG(goals, u"goals");
    if (!goals)
        return;
    const vx::IdString typeKey("type");
    int position = 0;
    for (const vx::core::CSettingsGroup::Ptr& child : goals->Children())
    {
        // Counted before any check, so the first child is 1 in the log.
        ++position;
        int32_t type = -1;
        // A failed read alone may just mean the attribute is absent; only one that is present gets
        // the warning.
        if (!child->ReadInt(typeKey, type) && child->FindAttribute(typeKey))
        {
            const std::string_view name = child->Name().Text();
            VX_LOG("game", vx::misc::LogWarning,
                   "Goal descriptor %d: element \"%.*s\" attribute \"type\" value \"%s\" is not a number, -1 is "
                   "kept",
                   position, static_cast<int>(name.size()), name.data(), child->GetAttribute(typeKey).c_str());
        }
        VX_ASSERT_MSG(type >= 0, u"type >= 0");
        // Assignment through the index lets a repeated type overwrite the earlier entry, where
        // insert would keep the first.
        descriptors[type] = CGoalDesc{child->GetAttributeId(vx::IdString("image")),
                                      child->GetWString(vx::IdString("name")),
                                      child->GetWString(vx::IdString("tip"))};
    }
}

} // namespace game
