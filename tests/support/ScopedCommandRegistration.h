#pragma once

#include "qe/scripts/CommandRegistry.h"

#include <optional>
#include <string>

namespace vx::test
{

// A command registered under a name while it lives; the name's former creator (or none) comes back after.
class CScopedCommandRegistration
{
public:
    using SCommand = qe::scripts::CCommandRegistry::SCommand;

    CScopedCommandRegistration(std::string name, const SCommand& command) : m_Name(std::move(name))
    {
        if (const SCommand* previous = qe::scripts::GetCommandRegistry().Find(m_Name))
            m_Previous = *previous;
        qe::scripts::GetCommandRegistry().Register(m_Name, command);
    }
    ~CScopedCommandRegistration()
    {
        if (m_Previous)
            qe::scripts::GetCommandRegistry().Register(m_Name, *m_Previous);
        else
            qe::scripts::GetCommandRegistry().Unregister(m_Name);
    }
    CScopedCommandRegistration(const CScopedCommandRegistration&) = delete;
    CScopedCommandRegistration& operator=(const CScopedCommandRegistration&) = delete;

private:
    std::string m_Name;
    std::optional<SCommand> m_Previous;
};

} // namespace vx::test
