#pragma once

#include "vx/res/XmlAssetDesc.h"

#include <string_view>

namespace vx::res
{

// A descriptor made of the common head only, whose two file names come from attributes named by the
// derived class (exact names; other attributes are accepted and ignored).
class CFileNamesAssetDesc : public CXmlAssetDesc
{
public:
    using CXmlAssetDesc::CXmlAssetDesc;

    uint32_t GetDescSize() const override { return SAssetDescHead::Size; }
    bool OnDescAttribute(std::string_view name, std::string_view value) override;
    bool Equals(const CXmlAssetDesc& other) const override { return HeadEquals(other); }

protected:
    // 1 or 2 for an attribute naming the first or second file, else 0.
    virtual int FileNameSlot(std::string_view attribute) const = 0;
};

} // namespace vx::res
