#pragma once

#include "vx/misc/String.h"
#include "vx/res/XmlSelfLoadedData.h"

#include <string_view>
#include <vector>

namespace vx::res
{

// The tables of a "Strings.2" container being described: each "string" element's "file" adds one.
class CStringsContainerHelper final : public CXmlSelfLoadedData
{
public:
    struct STable
    {
        IdString language; // between the first '#' of the file name and the next '.', else empty
        IdString file;

        bool operator==(const STable& other) const
        {
            return language == other.language && file == other.file;
        }
    };

    bool OnAttribute(misc::XmlElement* stack, int depth, std::string_view name, std::string_view value,
                     bool utf8) override;

    const std::vector<STable>& Tables() const { return m_Tables; }
    static IdString LanguageOf(std::string_view fileName);

private:
    std::vector<STable> m_Tables;
};

} // namespace vx::res
