#pragma once

#include "vx/res/FileNamesAssetDesc.h"

namespace vx::res
{

// Plain files, particle systems, clips and alpha-mask lists: "file" or "file1", and "file2".
class CCommonAssetDesc final : public CFileNamesAssetDesc
{
public:
    using CFileNamesAssetDesc::CFileNamesAssetDesc;

protected:
    int FileNameSlot(std::string_view attribute) const override;
};

} // namespace vx::res
