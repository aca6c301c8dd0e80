/*
 * Turns command records into command objects. Containers are chosen by the record's kind, and
 * named commands through a registry that maps each name to a creating function. The registry is
 * filled with the built-in names when GetCommandRegistry first runs, and Register and Unregister
 * can change it afterwards.
 */
#include "qe/scripts/CommandRegistry.h"

#include "qe/scripts/HideCommand.h"
#include "qe/scripts/ParallelCommand.h"
#include "qe/scripts/PlayAnimationCommand.h"
#include "qe/scripts/PlaySoundCommand.h"
#include "qe/scripts/SequenceCommand.h"
#include "qe/scripts/ShowCommand.h"
#include "qe/scripts/SleepCommand.h"
#include "qe/scripts/StopVideoCommand.h"
#include "vx/misc/Log.h"

#include <string>

namespace qe::scripts
{

CCommandRegistry::CCommandRegistry()
{
    Register<CHideCommand>("hide");
    Register<CShowCommand>("show");
    Register<CSleepCommand>("sleep");
    Register<CPlaySoundCommand>("play_sound");
    Register<CPlayAnimationCommand>("play_animation");
    Register<CStopVideoCommand>("stop_video");
}

void CCommandRegistry::Register(std::string_view name, const SCommand& command)
{
    // Registering a name again replaces its earlier command, built-in ones included.
    m_Commands.insert_or_assign(std::string(name), command);
}

void CCommandRegistry::Unregister(std::string_view name)
{
    if (const auto found = m_Commands.find(name); found != m_Commands.end())
        m_Commands.erase(found);
}

// The result points into the registry, so it must not be used after its name is unregistered. An
// unknown name gives null.
const CCommandRegistry::SCommand* CCommandRegistry::Find(std::string_view name) const
{
    const auto found = m_Commands.find(name);
    return found != m_Commands.end() ? &found->second : nullptr;
}

CCommandRegistry& GetCommandRegistry()
{
    static CCommandRegistry s_Registry;
    return s_Registry;
}

// Returns null for a name that is not registered, after logging it, so callers must check the
// result.
std::unique_ptr<CCommandBase> CreateCommand(const CCommandRecord& record, CScene& scene)
{
    switch (record.GetKind())
    {
    case CCommandRecord::Kind::Parallel:
        return std::make_unique<CParallelCommand>(record, scene);
    case CCommandRecord::Kind::Sequence:
        return std::make_unique<CSequenceCommand>(record, scene);
    case CCommandRecord::Kind::Named:
        break;
    }
    const std::string_view name = record.GetName();
    if (const CCommandRegistry::SCommand* command = GetCommandRegistry().Find(name))
        return command->create(record, scene);
    // The name is a view that need not end in a null character, which the %s below requires, hence
    // the copy.
    const std::string text(name);
    vx::misc::ReportMessage(vx::misc::LogInfo, "Error", "Command is not registered: '%s'", text.c_str());
    return nullptr;
}

} // namespace qe::scripts
