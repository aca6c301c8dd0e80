/*
 * Reads a whole file through the file access providers and passes its bytes to Decode. The buffer
 * is released whether or not decoding succeeds.
 */
#include "vx/misc/imagelib/ImageDecoder.h"

#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/ReleaseFileData.h"

namespace vx::misc::imagelib
{

bool CImageDecoder::DecodeFile(const CPathString& path, CDecodedImage& image)
{
    fs::CFileData data;
    if (!fs::CFileAccessProviders::Instance().ReadFile(path, data))
        return false;
    const bool decoded = Decode({data.data, data.size}, image);
    fs::ReleaseFileData(&data);
    return decoded;
}

} // namespace vx::misc::imagelib
