/*
 * Accepts whatever child elements, attributes and element ends it is handed by returning true, and
 * keeps nothing from them.
 */
#include "vx/res/XmlSelfLoadedData.h"

namespace vx::res
{

bool CXmlSelfLoadedData::OnChildElement(misc::XmlElement*, int, SXmlBinding&)
{
    return true;
}

bool CXmlSelfLoadedData::OnAttribute(misc::XmlElement*, int, std::string_view, std::string_view, bool)
{
    return true;
}

bool CXmlSelfLoadedData::OnElementEnd()
{
    return true;
}

bool CXmlSelfLoadedData::OnChildElementEnd(const SXmlBinding&)
{
    return true;
}

} // namespace vx::res
