/*
 * Stores file name attributes as the first or second file, as FileNameSlot decides; other
 * attributes are accepted and ignored.
 */
#include "vx/res/FileNamesAssetDesc.h"

#include "vx/res/XmlBinding.h"

namespace vx::res
{

bool CFileNamesAssetDesc::OnDescAttribute(std::string_view name, std::string_view value)
{
    switch (FileNameSlot(name))
    {
    case 1:
        SetFirstFile(ReadIdAttribute(value));
        break;
    case 2:
        SetSecondFile(ReadIdAttribute(value));
        break;
    default:
        break;
    }
    return true;
}

} // namespace vx::res
