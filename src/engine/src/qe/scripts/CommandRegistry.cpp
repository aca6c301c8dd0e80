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

namespace
{

template <typename T> std::unique_ptr<CCommandBase> Create(const CCommandRecord& record, CScene& scene)
{
    return std::make_unique<T>(record, scene);
}

} // namespace

CCommandRegistry::CCommandRegistry()
{
    Register("hide", &Create<CHideCommand>);
    Register("show", &Create<CShowCommand>);
    Register("sleep", &Create<CSleepCommand>);
    Register("play_sound", &Create<CPlaySoundCommand>);
    Register("play_animation", &Create<CPlayAnimationCommand>);
    Register("stop_video", &Create<CStopVideoCommand>);
}

void CCommandRegistry::Register(std::string_view name, Creator creator)
{
    m_Creators.insert_or_assign(std::string(name), creator);
}

void CCommandRegistry::Unregister(std::string_view name)
{
    if (const auto found = m_Creators.find(name); found != m_Creators.end())
        m_Creators.erase(found);
}

CCommandRegistry::Creator CCommandRegistry::Find(std::string_view name) const
{
    const auto found = m_Creators.find(name);
    return found != m_Creators.end() ? found->second : nullptr;
}

CCommandRegistry& GetCommandRegistry()
{
    static CCommandRegistry s_Registry;
    return s_Registry;
}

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
    if (const CCommandRegistry::Creator creator = GetCommandRegistry().Find(name))
        return creator(record, scene);
    const std::string text(name);
    vx::misc::ReportMessage(vx::misc::LogInfo, "Error", "Command is not registered: '%s'", text.c_str());
    return nullptr;
}

} // namespace qe::scripts
