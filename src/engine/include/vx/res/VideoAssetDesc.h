#pragma once

#include "vx/res/FileNamesAssetDesc.h"

namespace vx::res
{

// A video: "file" names the colour (or only) stream, "mask" the alpha stream of a translucent video.
class CVideoAssetDesc final : public CFileNamesAssetDesc
{
public:
    using CFileNamesAssetDesc::CFileNamesAssetDesc;

protected:
    int FileNameSlot(std::string_view attribute) const override;
};

} // namespace vx::res
