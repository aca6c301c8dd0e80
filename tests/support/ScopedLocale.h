#pragma once

#include <cstdlib>
#include <map>
#include <string>

namespace vx::test
{

// Sets LANG for its lifetime (a null lang leaves it unset) and unsets the other locale variables;
// restores them all when it ends.
class CScopedLocale
{
public:
    explicit CScopedLocale(const char* lang)
    {
        for (const char* name : s_Names)
        {
            if (const char* value = std::getenv(name))
                m_Saved[name] = value;
            unsetenv(name);
        }
        if (lang)
            setenv("LANG", lang, 1);
    }
    ~CScopedLocale()
    {
        for (const char* name : s_Names)
        {
            const auto saved = m_Saved.find(name);
            if (saved == m_Saved.end())
                unsetenv(name);
            else
                setenv(name, saved->second.c_str(), 1);
        }
    }
    CScopedLocale(const CScopedLocale&) = delete;
    CScopedLocale& operator=(const CScopedLocale&) = delete;

private:
    static constexpr const char* s_Names[] = {"LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANG", "LANGUAGE"};
    std::map<std::string, std::string> m_Saved;
};

} // namespace vx::test
