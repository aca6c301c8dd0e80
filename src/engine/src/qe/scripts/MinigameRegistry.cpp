/*
 * Maps minigame names to creator functions and builds minigames from them. One shared registry
 * serves all callers.
 */
#include "qe/scripts/MinigameRegistry.h"

#include "vx/misc/Log.h"

namespace qe::scripts
{

CMinigameRegistry& CMinigameRegistry::Instance()
{
    // Constructed at the first call, so code that registers during static initialisation finds it
    // ready.
    static CMinigameRegistry s_Registry;
    return s_Registry;
}

// A second registration under the same name replaces the first, and an empty creator removes the
// entry.
void CMinigameRegistry::Register(std::string_view name, Creator creator)
{
    if (creator)
        m_Creators.insert_or_assign(std::string(name), std::move(creator));
    else if (const auto found = m_Creators.find(name); found != m_Creators.end())
        m_Creators.erase(found);
}

std::unique_ptr<IMinigame> CMinigameRegistry::Create(std::string_view name, CMinigameBlock& block) const
{
    const auto found = m_Creators.find(name);
    if (found == m_Creators.end())
    {
        // The format needs a terminated string, which a string_view does not promise.
        const std::string text(name);
        vx::misc::ReportMessage(vx::misc::LogInfo, "Error", "Minigame is not registered: '%s'", text.c_str());
        return nullptr;
    }
    std::unique_ptr<IMinigame> minigame = found->second(name);
    // Start runs before the caller has received the pointer, so CMinigameBlock's m_Minigame does
    // not yet refer to this object during the call.
    if (minigame)
        minigame->Start(block);
    return minigame;
}

} // namespace qe::scripts
