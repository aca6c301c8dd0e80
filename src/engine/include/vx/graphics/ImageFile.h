#pragma once

#include "vx/fs/FileData.h"
#include "vx/imagelib/DecodedImage.h"
#include "vx/imagelib/ImageDecoder.h"
#include "vx/misc/PathString.h"

#include <memory>

// Image files outside the packages, read through the file-access providers and decoded in memory.
namespace vx::graphics
{

// A decoder chosen by the path's extension; for any other extension the file is read and the decoder
// chosen by its signature, and the caller receives the file data (to release) when one was found. Empty for
// an empty path, an unreadable file and data of no known signature (with a log line).
std::shared_ptr<imagelib::CImageDecoder> CreateDecoderForImageFile(const CPathString& path,
                                                                   fs::CFileData& fileData);

// Reads and decodes a file; on success the image's source path is `path`.
bool LoadImageFile(const CPathString& path, imagelib::CDecodedImage& image);

} // namespace vx::graphics
