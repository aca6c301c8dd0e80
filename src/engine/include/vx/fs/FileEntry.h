#pragma once

#include "vx/misc/PathString.h"

#include <cstdint>

namespace vx::fs
{

enum FileEntryFlags : uint32_t
{
    FileEntryDirectory = 1,
};

// An element of a folder listing: the folder text joined with the entry's name, at the folder's location.
struct CFileEntry
{
    CPathString path;
    uint32_t flags = 0;
};

} // namespace vx::fs
