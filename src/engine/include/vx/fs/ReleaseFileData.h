#pragma once

#include "vx/fs/FileData.h"

#include <cstdint>

namespace vx::fs
{

// Frees `data`'s memory as its kind says and resets it to (null, 0, kind 0). Results: 0; 0x80000002 for a
// null record; 0x80000006 for a record of kind 0 that still has a pointer, which is left unchanged.
uint32_t ReleaseFileData(CFileData* data);

} // namespace vx::fs
