/*
 * Keeps the ids given by an element's name and reference attributes; other attributes are accepted
 * and ignored.
 */
#include "vx/res/XmlProfile.h"

#include "vx/res/XmlBinding.h"

namespace vx::res
{

bool CXmlProfile::OnAttribute(misc::XmlElement*, int, std::string_view name, std::string_view value, bool)
{
    if (name == "name")
        m_Name = ReadIdAttribute(value);
    else if (name == "reference")
        m_Reference = ReadIdAttribute(value);
    return true;
}

} // namespace vx::res
