#pragma once

#include "vx/res/FileNamesAssetDesc.h"

namespace vx::res
{

// A GUI description: "file" and "templates_file".
class CGuiAssetDesc final : public CFileNamesAssetDesc
{
public:
    using CFileNamesAssetDesc::CFileNamesAssetDesc;

protected:
    int FileNameSlot(std::string_view attribute) const override;
};

} // namespace vx::res
