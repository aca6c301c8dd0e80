/*
 * Collects string files from XML, one entry per "file" attribute, each paired with the language
 * code found in its name.
 */
#include "vx/res/StringsContainerHelper.h"

#include "vx/res/XmlBinding.h"

namespace vx::res
{

bool CStringsContainerHelper::OnAttribute(misc::XmlElement*, int, std::string_view name,
                                          std::string_view value, bool)
{
    if (name == "file")
    {
        const IdString file = ReadIdAttribute(value);
        m_Tables.push_back({LanguageOf(file.Text()), file});
    }
    return true;
}

IdString CStringsContainerHelper::LanguageOf(std::string_view fileName)
{
    const size_t hash = fileName.find('#');
    if (hash == std::string_view::npos)
        return IdString();
    const std::string_view rest = fileName.substr(hash + 1);
    // "strings#de.xml" gives "de"; without a dot everything after the first "#" is taken, and
    // without "#" the language is empty.
    return IdString(rest.substr(0, rest.find('.')));
}

} // namespace vx::res
