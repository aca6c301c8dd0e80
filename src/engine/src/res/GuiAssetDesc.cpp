/*
 * Maps file to slot 1, templates_file to 2, others to 0.
 */
#include "vx/res/GuiAssetDesc.h"

namespace vx::res
{

int CGuiAssetDesc::FileNameSlot(std::string_view attribute) const
{
    if (attribute == "file")
        return 1;
    return attribute == "templates_file" ? 2 : 0;
}

} // namespace vx::res
