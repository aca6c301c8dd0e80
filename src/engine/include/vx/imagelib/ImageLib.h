#pragma once

#include "vx/fs/FileData.h"
#include "vx/imagelib/DecodedImage.h"
#include "vx/imagelib/ImageDecoder.h"
#include "vx/misc/PathString.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace vx::imagelib
{

// The characters after the last '.', or the whole path when it has none.
std::u16string_view GetFileExtension(std::u16string_view path);
// True when the path's extension equals `lowerCaseExtension` ignoring ASCII case (characters above 127 never
// match).
bool HasFileExtension(std::u16string_view path, std::u16string_view lowerCaseExtension);

// A decoder chosen by the data's signature; empty for a block without data or of kind 0, and empty with a
// log line when no signature matches.
std::shared_ptr<CImageDecoder> CreateDecoderForData(const fs::CFileData& data);

// A decoder chosen by the path's extension (png, jpg, gif, bmp, j2k, jp2, jpt, j2c, jpc; ASCII case ignored);
// empty for an empty path or any other extension.
std::shared_ptr<CImageDecoder> CreateDecoderForExtension(const CPathString& path);
// The same, with a log line for a path of any other extension.
std::shared_ptr<CImageDecoder> CreateDecoderForFile(const CPathString& path);

// A known extension decides alone; otherwise the data's signature does.
bool GetImageInfo(const CPathString& path, uint32_t& width, uint32_t& height, const fs::CFileData& data);
// The decoded image has an empty source path.
bool DecodeImage(const CPathString& path, CDecodedImage& image, const fs::CFileData& data);

} // namespace vx::imagelib
