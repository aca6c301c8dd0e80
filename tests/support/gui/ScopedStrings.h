/*
 * Answers string lookups from a map by putting its own factory behind the global pointer and
 * restoring the previous one on destruction.
 */
#pragma once

#include "vx/res/ExtStringsSource.h"
#include "vx/res/factories/StringsFactory.h"

#include <map>
#include <memory>
#include <string>

namespace vx::test
{

// A strings factory answering from a fixed table, installed as g_StringsFactory while alive. Needs a
// resource manager (CResourceManagerScope).
class CScopedStrings
{
public:
    explicit CScopedStrings(std::map<int32_t, std::u16string> table)
    {
        m_Strings.SetExtStringsSource(std::make_shared<CTable>(std::move(table)));
        // The source is set before the global changes, so lookups find the table at once. Nested
        // scopes must end in reverse order for the right pointer to return.
        m_Previous = g_StringsFactory;
        g_StringsFactory = &m_Strings;
    }
    ~CScopedStrings() { g_StringsFactory = m_Previous; }
    CScopedStrings(const CScopedStrings&) = delete;
    CScopedStrings& operator=(const CScopedStrings&) = delete;

private:
    class CTable final : public res::IExtStringsSource
    {
    public:
        explicit CTable(std::map<int32_t, std::u16string> table) : m_Table(std::move(table)) {}
        const char16_t* GetString(int32_t id) override
        {
            // An unknown id gives null; a found pointer stays valid while the table lives, since
            // the map is not changed.
            const auto found = m_Table.find(id);
            return found == m_Table.end() ? nullptr : found->second.c_str();
        }

    private:
        std::map<int32_t, std::u16string> m_Table;
    };

    res::CStringsFactory m_Strings{IdString("en")};
    res::CStringsFactory* m_Previous = nullptr;
};

} // namespace vx::test
