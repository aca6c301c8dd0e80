/*
 * Maps file and file1 to slot 1, file2 to 2, others to 0.
 */
#include "vx/res/CommonAssetDesc.h"

namespace vx::res
{

int CCommonAssetDesc::FileNameSlot(std::string_view attribute) const
{
    if (attribute == "file" || attribute == "file1")
        return 1;
    return attribute == "file2" ? 2 : 0;
}

} // namespace vx::res
