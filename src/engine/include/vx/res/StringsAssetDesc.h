#pragma once

#include "vx/res/StringsContainerHelper.h"
#include "vx/res/XmlAssetDesc.h"

#include <memory>

namespace vx::res
{

// The descriptor of a "Strings.2" asset: the common head ("file") and, while a container is being
// described, its tables from "string" child elements. The record is the head and a 4-byte reference
// that is 0 in packages and ignored on read.
class CStringsAssetDesc final : public CXmlAssetDesc
{
public:
    static constexpr uint32_t RecordSize = 500;

    using CXmlAssetDesc::CXmlAssetDesc;

    uint32_t GetDescSize() const override { return RecordSize; }
    bool OnDescAttribute(std::string_view name, std::string_view value) override;
    bool OnDescChildElement(misc::XmlElement* stack, int depth, SXmlBinding& binding) override;
    void Reset() override;
    bool Equals(const CXmlAssetDesc& other) const override;
    void WriteRecord(uint8_t* out) const override;

    // Null until a "string" element was read.
    const CStringsContainerHelper* GetContainer() const { return m_Container.get(); }

private:
    std::unique_ptr<CStringsContainerHelper> m_Container;
};

} // namespace vx::res
