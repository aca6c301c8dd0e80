/*
 * Chooses a decoder for an image and runs it. The file extension is tried first and the leading
 * bytes only if that gives nothing, so a known extension settles the choice even when the contents
 * differ. GetImageInfo and DecodeImage share this order and return false when neither way finds a
 * decoder. The tables hold factory functions, so each successful lookup creates a new decoder.
 */
#include "vx/imagelib/ImageLib.h"

#include "vx/imagelib/BmpDecoder.h"
#include "vx/imagelib/GifDecoder.h"
#include "vx/imagelib/Jpeg2kDecoder.h"
#include "vx/imagelib/JpegDecoder.h"
#include "vx/imagelib/PngDecoder.h"
#include "vx/misc/Log.h"

#include "ImageLibLog.h"

#include <algorithm>
#include <cstring>

namespace vx::imagelib
{
namespace
{

using DecoderMaker = std::shared_ptr<CImageDecoder> (*)();

// Constructor arguments are template parameters so that every instance has the same plain function
// type and fits into the constant tables.
template <class TDecoder, auto... Args> std::shared_ptr<CImageDecoder> Make()
{
    return std::make_shared<TDecoder>(Args...);
}

struct SSignature
{
    // A view carries its own length, which matters because one signature begins with zero bytes
    // that would end a C string.
    std::string_view m_Bytes;
    DecoderMaker m_Make;
};

using namespace std::string_view_literals;

// In test order; each needs at least its own length.
constexpr SSignature s_Signatures[] = {
    {"\x89PNG\r\n\x1a\n"sv, Make<CPngDecoder>},
    {"\xFF\xD8\xFF"sv, Make<CJpegDecoder>},
    {"GIF87a"sv, Make<CGifDecoder>},
    {"GIF89a"sv, Make<CGifDecoder>},
    {"BM"sv, Make<CBmpDecoder>},
    {"\x00\x00\x00\x0CjP  \r\n\x87\n"sv, Make<CJpeg2kDecoder, CJpeg2kDecoder::Jp2File>},
    {"\r\n\x87\n"sv, Make<CJpeg2kDecoder, CJpeg2kDecoder::Jp2File>},
    {"\xFF\x4F\xFF\x51"sv, Make<CJpeg2kDecoder, CJpeg2kDecoder::Codestream>},
};

struct SExtension
{
    std::u16string_view m_Name; // lower case
    DecoderMaker m_Make;
};

constexpr SExtension s_Extensions[] = {
    {u"png", Make<CPngDecoder>},
    {u"jpg", Make<CJpegDecoder>},
    {u"gif", Make<CGifDecoder>},
    {u"bmp", Make<CBmpDecoder>},
    {u"j2k", Make<CJpeg2kDecoder, CJpeg2kDecoder::Codestream>},
    {u"jp2", Make<CJpeg2kDecoder, CJpeg2kDecoder::Jp2File>},
    {u"jpt", Make<CJpeg2kDecoder, CJpeg2kDecoder::JptStream>},
    {u"j2c", Make<CJpeg2kDecoder, CJpeg2kDecoder::Codestream>},
    {u"jpc", Make<CJpeg2kDecoder, CJpeg2kDecoder::Codestream>},
};

std::span<const uint8_t> BytesOf(const fs::CFileData& data)
{
    return {data.data, data.size};
}

std::shared_ptr<CImageDecoder> ChooseDecoder(const CPathString& path, const fs::CFileData& data)
{
    // A non-empty path with an unknown extension is logged as an error before the data is tried;
    // an empty path goes to the data silently.
    if (auto decoder = CreateDecoderForFile(path))
        return decoder;
    return CreateDecoderForData(data);
}

} // namespace

std::u16string_view GetFileExtension(std::u16string_view path)
{
    const size_t dot = path.rfind(u'.');
    // Without a dot the whole path is returned, so a file named just "png" counts as having that
    // extension. "a.tar.gz" gives "gz".
    return dot == std::u16string_view::npos ? path : path.substr(dot + 1);
}

bool HasFileExtension(std::u16string_view path, std::u16string_view lowerCaseExtension)
{
    const std::u16string_view extension = GetFileExtension(path);
    // Only the path's letters are folded, so the other argument must already be lower case.
    // Passing both ends also compares lengths: "jpeg" does not match "jpg".
    return std::equal(
        extension.begin(), extension.end(), lowerCaseExtension.begin(), lowerCaseExtension.end(),
        [](char16_t a, char16_t b) { return (a >= u'A' && a <= u'Z' ? char16_t(a - u'A' + u'a') : a) == b; });
}

std::shared_ptr<CImageDecoder> CreateDecoderForData(const fs::CFileData& data)
{
    if (!data.data || data.size == 0 || data.kind == fs::FileDataNone)
        return {};
    // The first match wins. The length is tested before memcmp so that short data is not read past
    // its end.
    for (const SSignature& signature : s_Signatures)
        if (data.size >= signature.m_Bytes.size() &&
            std::memcmp(data.data, signature.m_Bytes.data(), signature.m_Bytes.size()) == 0)
            return signature.m_Make();
    VX_LOG(kImageLibLogCategory, misc::LogError, "Image type does not satisfy any of known signatures.");
    return {};
}

// Returns null without logging; CreateDecoderForFile adds the message for callers that want it.
std::shared_ptr<CImageDecoder> CreateDecoderForExtension(const CPathString& path)
{
    if (path.IsEmpty())
        return {};
    for (const SExtension& known : s_Extensions)
        if (HasFileExtension(path.Text(), known.m_Name))
            return known.m_Make();
    return {};
}

std::shared_ptr<CImageDecoder> CreateDecoderForFile(const CPathString& path)
{
    auto decoder = CreateDecoderForExtension(path);
    if (!decoder && !path.IsEmpty())
        misc::CLog::Instance().MessageW(
            kImageLibLogCategory, misc::LogError,
            u"Image type must be png, jpg, gif, bmp, j2k, jp2, jpt, j2c, jpc. File: '%ls'", path.CStr());
    return decoder;
}

bool GetImageInfo(const CPathString& path, uint32_t& width, uint32_t& height, const fs::CFileData& data)
{
    const auto decoder = ChooseDecoder(path, data);
    return decoder && decoder->ReadInfo(BytesOf(data), width, height);
}

bool DecodeImage(const CPathString& path, CDecodedImage& image, const fs::CFileData& data)
{
    const auto decoder = ChooseDecoder(path, data);
    return decoder && decoder->Decode(BytesOf(data), image);
}

} // namespace vx::imagelib
