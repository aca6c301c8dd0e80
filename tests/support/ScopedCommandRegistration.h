#pragma once

#include "qe/scripts/CommandRegistry.h"

#include <string>

namespace vx::test
{

// A command registered under a name while it lives; the name's former creator (or none) comes back after.
class CScopedCommandRegistration
{
public:
    CScopedCommandRegistration(std::string name, qe::scripts::CCommandRegistry::Creator creator)
        : m_Name(std::move(name)), m_Previous(qe::scripts::GetCommandRegistry().Find(m_Name))
    {
        qe::scripts::GetCommandRegistry().Register(m_Name, creator);
    }
    ~CScopedCommandRegistration()
    {
        if (m_Previous)
            qe::scripts::GetCommandRegistry().Register(m_Name, m_Previous);
        else
            qe::scripts::GetCommandRegistry().Unregister(m_Name);
    }
    CScopedCommandRegistration(const CScopedCommandRegistration&) = delete;
    CScopedCommandRegistration& operator=(const CScopedCommandRegistration&) = delete;

private:
    std::string m_Name;
    qe::scripts::CCommandRegistry::Creator m_Previous;
};

} // namespace vx::test
