/*
 * Maps "file" to name slot 1, "mask" to 2, others to 0.
 */
#include "vx/res/VideoAssetDesc.h"

namespace vx::res
{

int CVideoAssetDesc::FileNameSlot(std::string_view attribute) const
{
    if (attribute == "file")
        return 1;
    return attribute == "mask" ? 2 : 0;
}

} // namespace vx::res
