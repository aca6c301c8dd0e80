#pragma once

#include "vx/fs/FileData.h"
#include "vx/misc/String.h"

namespace vx::res
{

// An asset's data block and the first file name of its descriptor.
struct CFileRecord
{
    fs::CFileData data;
    IdString fileName;
};

} // namespace vx::res
