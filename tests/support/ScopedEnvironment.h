#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace vx::test
{

// An environment variable set to a test's value while this lives, then back as it was: its old value, or
// unset when it had none.
class CScopedEnvironment
{
public:
    CScopedEnvironment(const char* name, const std::string& value) : m_Name(name)
    {
        if (const char* previous = std::getenv(name))
            m_Previous = previous;
        ::setenv(name, value.c_str(), 1);
    }
    ~CScopedEnvironment()
    {
        if (m_Previous)
            ::setenv(m_Name.c_str(), m_Previous->c_str(), 1);
        else
            ::unsetenv(m_Name.c_str());
    }
    CScopedEnvironment(const CScopedEnvironment&) = delete;
    CScopedEnvironment& operator=(const CScopedEnvironment&) = delete;

private:
    const std::string m_Name;
    std::optional<std::string> m_Previous;
};

} // namespace vx::test
