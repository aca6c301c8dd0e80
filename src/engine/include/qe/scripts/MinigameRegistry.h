#pragma once

#include "qe/scripts/Minigame.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace qe::scripts
{

// Minigames by name. The game registers none; tests register theirs.
class CMinigameRegistry
{
public:
    using Creator = std::function<std::unique_ptr<IMinigame>(std::string_view name)>;

    static CMinigameRegistry& Instance();

    // Adds or replaces the creator of the name; an empty creator removes it.
    void Register(std::string_view name, Creator creator);
    // The started minigame of the name; null, reported as "Minigame is not registered: '%s'", for a name
    // that is not registered.
    std::unique_ptr<IMinigame> Create(std::string_view name, CMinigameBlock& block) const;

private:
    std::map<std::string, Creator, std::less<>> m_Creators;
};

} // namespace qe::scripts
