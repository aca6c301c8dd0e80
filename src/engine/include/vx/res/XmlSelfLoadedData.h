#pragma once

#include "vx/misc/String.h"
#include "vx/misc/XmlReader.h"

#include <string_view>

namespace vx::res
{

class CXmlSelfLoadedData;

// What a parent answers for a child element: the object that takes it (none = skip the element and all
// inside it) and the element's own name, by which its end is recognised.
struct SXmlBinding
{
    CXmlSelfLoadedData* object = nullptr;
    IdString name;
};

// An object filled by binding an XML element onto it (LoadXmlObject). Every handler answers false only to
// fail the reading.
class CXmlSelfLoadedData
{
public:
    virtual ~CXmlSelfLoadedData() = default;

    // Offers a child element (its name is stack[depth].Name()); leave the binding empty to skip it.
    virtual bool OnChildElement(misc::XmlElement* stack, int depth, SXmlBinding& binding);
    // One attribute of the object's own element.
    virtual bool OnAttribute(misc::XmlElement* stack, int depth, std::string_view name,
                             std::string_view value, bool utf8);
    virtual bool OnElementEnd();
    // A bound child element has ended, after the child's own OnElementEnd.
    virtual bool OnChildElementEnd(const SXmlBinding& child);
};

} // namespace vx::res
