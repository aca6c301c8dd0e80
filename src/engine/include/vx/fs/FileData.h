#pragma once

#include <cstdint>

namespace vx::fs
{

// How the owner of a CFileData frees its bytes.
enum FileDataKind : uint32_t
{
    FileDataNone = 0,          // nothing to free
    FileDataArray = 1,         // delete[]
    FileDataMapped = 2,        // CFileManager::UnmapFile
    FileDataView = 3,          // a view into memory owned by a game pack or a package
    FileDataHeap = 4,          // free()
    FileDataMobilePackage = 5, // CFileManager::UnmapPackageFile (inert on this platform)
};

// A file's bytes in memory with the way to release them.
class CFileData
{
public:
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    uint32_t kind = FileDataNone;
};

} // namespace vx::fs
