#pragma once

#include "qe/scripts/CommandBase.h"
#include "qe/scripts/CommandRecord.h"
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace qe::scripts
{

// The named commands by name. Built on first use with "hide", "show", "sleep", "play_sound",
// "play_animation" and "stop_video"; it lives until the program ends.
class CCommandRegistry
{
public:
    using Creator = std::unique_ptr<CCommandBase> (*)(const CCommandRecord& record, CScene& scene);

    CCommandRegistry();

    // Adds or replaces the creator of the name.
    void Register(std::string_view name, Creator creator);
    void Unregister(std::string_view name);
    // Null when the name is not registered.
    Creator Find(std::string_view name) const;

private:
    std::map<std::string, Creator, std::less<>> m_Creators;
};

CCommandRegistry& GetCommandRegistry();

// The command of the record, a container or a registered name; null, reported as "Command is not
// registered: '%s'", for any other name.
std::unique_ptr<CCommandBase> CreateCommand(const CCommandRecord& record, CScene& scene);

} // namespace qe::scripts
