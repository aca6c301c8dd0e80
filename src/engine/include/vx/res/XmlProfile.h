#pragma once

#include "vx/misc/String.h"
#include "vx/res/XmlSelfLoadedData.h"

namespace vx::res
{

// One "profile" element of the asset profiles file: "name" and "reference".
class CXmlProfile final : public CXmlSelfLoadedData
{
public:
    bool OnAttribute(misc::XmlElement* stack, int depth, std::string_view name, std::string_view value,
                     bool utf8) override;

    const IdString& GetName() const { return m_Name; }
    const IdString& GetReference() const { return m_Reference; }

private:
    IdString m_Name;
    IdString m_Reference;
};

} // namespace vx::res
