#pragma once

#include "qe/scripts/CommandBase.h"
#include "qe/scripts/CommandParameters.h"
#include "qe/scripts/CommandRecord.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace qe::scripts
{

// The named commands by name: how to build each and what it reads. Built on first use with "hide", "show",
// "sleep", "play_sound", "play_animation" and "stop_video"; it lives until the program ends.
class CCommandRegistry
{
public:
    using Creator = std::unique_ptr<CCommandBase> (*)(const CCommandRecord& record, CScene& scene);
    struct SCommand
    {
        Creator create;
        CCommandParameters parameters;
    };

    CCommandRegistry();

    // Adds or replaces the command of the name.
    void Register(std::string_view name, const SCommand& command);
    // A command class T built from (record, scene) that reads T::Parameters.
    template <typename T> void Register(std::string_view name)
    {
        Register(name, {&Create<T>, T::Parameters});
    }
    void Unregister(std::string_view name);
    // Null when the name is not registered.
    const SCommand* Find(std::string_view name) const;

private:
    template <typename T>
    static std::unique_ptr<CCommandBase> Create(const CCommandRecord& record, CScene& scene)
    {
        return std::make_unique<T>(record, scene);
    }

    std::map<std::string, SCommand, std::less<>> m_Commands;
};

CCommandRegistry& GetCommandRegistry();

// The command of the record, a container or a registered name; null, reported as "Command is not
// registered: '%s'", for any other name.
std::unique_ptr<CCommandBase> CreateCommand(const CCommandRecord& record, CScene& scene);

} // namespace qe::scripts
