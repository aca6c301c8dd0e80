/*
 * Finds a decoder for an image file and decodes it. The extension is tried first; if it yields no
 * decoder, the file is read and its contents decide, and those bytes are passed on so that the
 * file is not read twice.
 */
#include "vx/graphics/ImageFile.h"

#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/ReleaseFileData.h"
#include "vx/imagelib/ImageLib.h"

namespace vx::graphics
{

std::shared_ptr<imagelib::CImageDecoder> CreateDecoderForImageFile(const CPathString& path,
                                                                   fs::CFileData& fileData)
{
    if (path.IsEmpty())
        return {};
    if (auto decoder = imagelib::CreateDecoderForExtension(path))
        return decoder;
    fs::CFileData read;
    if (!fs::CFileAccessProviders::Instance().ReadFile(path, read))
        return {};
    auto decoder = imagelib::CreateDecoderForData(read);
    // The bytes go to the caller, who has to release them, only along with a decoder; otherwise
    // they are released here.
    if (decoder)
        fileData = read;
    else
        fs::ReleaseFileData(&read);
    return decoder;
}

bool LoadImageFile(const CPathString& path, imagelib::CDecodedImage& image)
{
    fs::CFileData data;
    const auto decoder = CreateDecoderForImageFile(path, data);
    if (!decoder)
        return false;
    // A decoder chosen by the extension has not read the file yet.
    if (!data.data && !fs::CFileAccessProviders::Instance().ReadFile(path, data))
        return false;
    const bool decoded = decoder->Decode({data.data, data.size}, image);
    // Released whether or not decoding succeeded.
    fs::ReleaseFileData(&data);
    if (decoded)
        image.SetSourcePath(path);
    return decoded;
}

} // namespace vx::graphics
