/*
 * Gives file data back in the way its kind demands, then resets the descriptor so that it keeps no
 * pointer to released memory.
 */
#include "vx/fs/ReleaseFileData.h"

#include "vx/fs/FileManager.h"

#include <cstdlib>

namespace vx::fs
{
namespace
{
constexpr uint32_t s_ResultNoData = 0x80000002;
constexpr uint32_t s_ResultRefused = 0x80000006;
} // namespace

uint32_t ReleaseFileData(CFileData* data)
{
    if (data == nullptr)
        return s_ResultNoData;
    if (data->data != nullptr)
    {
        switch (data->kind)
        {
        // Data without a kind can't be released, so the call is refused and the descriptor stays
        // as it was.
        case FileDataNone:
            return s_ResultRefused;
        case FileDataArray:
            delete[] const_cast<uint8_t*>(data->data);
            break;
        case FileDataMapped:
            CFileManager::Instance().UnmapFile(*data);
            break;
        case FileDataHeap:
            // This memory is returned with free, not delete[], so the kind must match how it was
            // allocated.
            std::free(const_cast<uint8_t*>(data->data));
            break;
        case FileDataMobilePackage:
            CFileManager::Instance().UnmapPackageFile(*data);
            break;
        default: // a view into memory someone else owns
            break;
        }
    }
    *data = CFileData();
    return 0;
}

} // namespace vx::fs
