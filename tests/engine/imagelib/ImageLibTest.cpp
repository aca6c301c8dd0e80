/*
 * Checks how a decoder is chosen, by leading bytes or by file extension, and how GetImageInfo and
 * DecodeImage combine the two. Capture runs one choice with stderr redirected and returns the kind
 * of decoder together with the log, so a case can check both at once. KindOf turns the decoder
 * pointer into an enum value that is easy to compare. The last test uses real BMP and JPEG files,
 * because there the chosen decoder must also succeed or fail.
 */
#include "vx/imagelib/ImageLib.h"
#include "support/ImageLibMessages.h"
#include "support/ImageWriters.h"
#include "vx/imagelib/BmpDecoder.h"
#include "vx/imagelib/GifDecoder.h"
#include "vx/imagelib/Jpeg2kDecoder.h"
#include "vx/imagelib/JpegDecoder.h"
#include "vx/imagelib/PngDecoder.h"

#include <gtest/gtest.h>

namespace vx::imagelib
{
namespace
{

using test::Bytes;
using test::kExtensionMessage;
using test::kSignatureMessage;

enum class Kind
{
    None,
    Png,
    Jpeg,
    Gif,
    Bmp,
    Codestream,
    Jp2,
    Jpt,
};

// Tells the decoder classes apart by dynamic_cast. A null pointer, which means that no decoder was
// chosen, becomes None.
Kind KindOf(const std::shared_ptr<CImageDecoder>& decoder)
{
    CImageDecoder* d = decoder.get();
    if (!d)
        return Kind::None;
    if (dynamic_cast<CPngDecoder*>(d))
        return Kind::Png;
    if (dynamic_cast<CJpegDecoder*>(d))
        return Kind::Jpeg;
    if (dynamic_cast<CGifDecoder*>(d))
        return Kind::Gif;
    if (dynamic_cast<CBmpDecoder*>(d))
        return Kind::Bmp;
    // Indexed by the decoder's GetKind(), so the order must follow the values of its CodecKind.
    static constexpr Kind s_Jpeg2k[] = {Kind::Codestream, Kind::Jp2, Kind::Jpt};
    // The cast is to a reference, so a decoder of an unlisted class throws std::bad_cast here
    // instead of passing as a wrong kind.
    return s_Jpeg2k[dynamic_cast<CJpeg2kDecoder&>(*d).GetKind()];
}

struct SCapture
{
    Kind m_Kind;
    std::string m_Log;
};

// The choice must run between the two capture calls, which is why it is passed in as a callable
// and not as a finished decoder.
template <class TChoose> SCapture Capture(TChoose choose)
{
    testing::internal::CaptureStderr();
    const Kind kind = KindOf(choose());
    return {kind, testing::internal::GetCapturedStderr()};
}

TEST(imagelibChoice, SignaturesChooseTheDecoder)
{
    struct SCase
    {
        Bytes m_Data;
        Kind m_Kind;
    };
    // Several entries are one byte short of a signature or differ in one character, such as seven
    // PNG bytes or GIF88a, and must choose nothing. JP2 is accepted both by its 12-byte signature
    // box and by the last four bytes of that box alone.
    const SCase cases[] = {
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, Kind::Png},
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}, Kind::None},
        {{0xFF, 0xD8, 0xFF}, Kind::Jpeg},
        {{0xFF, 0xD8}, Kind::None},
        {{'G', 'I', 'F', '8', '7', 'a'}, Kind::Gif},
        {{'G', 'I', 'F', '8', '9', 'a'}, Kind::Gif},
        {{'G', 'I', 'F', '8', '8', 'a'}, Kind::None},
        {{'B', 'M'}, Kind::Bmp},
        {{0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A}, Kind::Jp2},
        {{0x0D, 0x0A, 0x87, 0x0A}, Kind::Jp2},
        {{0xFF, 0x4F, 0xFF, 0x51}, Kind::Codestream},
        {{'B'}, Kind::None},
    };
    for (const SCase& c : cases)
    {
        const SCapture result = Capture([&] { return CreateDecoderForData(test::ViewOf(c.m_Data)); });
        EXPECT_EQ(result.m_Kind, c.m_Kind) << c.m_Data.size();
        // The message must appear exactly when no decoder was found, so a successful choice that
        // logs it fails as well.
        EXPECT_EQ(result.m_Log.find(kSignatureMessage) != std::string::npos, c.m_Kind == Kind::None);
    }
    const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // No data, zero length, and valid PNG bytes marked FileDataNone. Unlike an unknown signature,
    // these give no decoder and also no message.
    const fs::CFileData unusable[] = {
        {}, {png.data(), 0, fs::FileDataView}, {png.data(), 8, fs::FileDataNone}};
    for (const fs::CFileData& data : unusable)
    {
        const SCapture result = Capture([&] { return CreateDecoderForData(data); });
        EXPECT_EQ(result.m_Kind, Kind::None);
        EXPECT_EQ(result.m_Log, "");
    }
}

TEST(imagelibChoice, ExtensionsChooseTheDecoderIgnoringAsciiCase)
{
    struct SCase
    {
        const char16_t* m_Path;
        Kind m_Kind;
    };
    // A name without a dot counts as its own extension, so "png" alone chooses PNG. The last two
    // entries guard the conversion from UTF-16: dropping U+00CE would leave "png", and cutting
    // U+FF50 to its low byte 0x50 would give "Png".
    const SCase cases[] = {
        {u"a.png", Kind::Png},        {u"dir.x/A.JPG", Kind::Jpeg}, {u"a.Gif", Kind::Gif},
        {u"a.bmp", Kind::Bmp},        {u"a.j2k", Kind::Codestream}, {u"a.jp2", Kind::Jp2},
        {u"a.jpt", Kind::Jpt},        {u"a.J2C", Kind::Codestream}, {u"a.jpc", Kind::Codestream},
        {u"a.jpeg", Kind::None},      {u"a.dat", Kind::None},       {u"png", Kind::Png},
        {u"a.p\u00CEng", Kind::None}, {u"a.\uFF50ng", Kind::None},
    };
    for (const SCase& c : cases)
    {
        const SCapture result = Capture([&] { return CreateDecoderForFile(c.m_Path); });
        EXPECT_EQ(result.m_Kind, c.m_Kind);
        EXPECT_EQ(result.m_Log.find(kExtensionMessage) != std::string::npos, c.m_Kind == Kind::None);
    }
    // The message quotes the whole path and not just the extension.
    EXPECT_NE(Capture([] { return CreateDecoderForFile(u"dir/a.dat"); })
                  .m_Log.find(std::string(kExtensionMessage) + "dir/a.dat'"),
              std::string::npos);
    // An empty path is not reported as an unknown extension.
    EXPECT_EQ(Capture([] { return CreateDecoderForFile(u""); }).m_Log, "");
}

TEST(imagelibChoice, FileExtensionIsTheTextAfterTheLastDot)
{
    EXPECT_EQ(GetFileExtension(u"a/b.c/d.tar.gz"), u"gz");
    EXPECT_EQ(GetFileExtension(u"noextension"), u"noextension");
    EXPECT_EQ(GetFileExtension(u"trailing."), u"");
}

TEST(imagelibChoice, AKnownExtensionDecidesAloneOtherwiseTheSignature)
{
    test::SBmpPicture bmp;
    bmp.m_Width = 1;
    bmp.m_Height = 1;
    bmp.m_Rows = {1, 2, 3, 0};
    const Bytes bmpFile = test::WriteBmp(bmp);
    test::SJpegPicture jpeg;
    jpeg.m_Width = 8;
    jpeg.m_Height = 8;
    jpeg.m_Pixels = test::MakePattern(8, 8, 3);
    const Bytes jpegFile = test::WriteJpeg(jpeg);

    struct SCase
    {
        const char16_t* m_Path;
        const Bytes* m_Data;
        bool m_Decodes;
        bool m_LogsExtension;
    };
    const SCase cases[] = {
        {u"image.dat", &bmpFile, true, true},   // logs, then the "BM" signature
        {u"", &bmpFile, true, false},           // no name: signature only
        {u"photo.jpeg", &jpegFile, true, true}, // .jpeg is decided by the signature
        {u"photo.JPG", &jpegFile, true, false},
        {u"photo.png", &jpegFile, false, false}, // the extension alone decides
    };
    for (const SCase& c : cases)
    {
        CDecodedImage image;
        uint32_t width = 0;
        uint32_t height = 0;
        // One capture spans both calls, so the log check below tells whether at least one of them
        // reported the extension.
        testing::internal::CaptureStderr();
        EXPECT_EQ(GetImageInfo(c.m_Path, width, height, test::ViewOf(*c.m_Data)), c.m_Decodes);
        EXPECT_EQ(DecodeImage(c.m_Path, image, test::ViewOf(*c.m_Data)), c.m_Decodes);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find(kExtensionMessage) != std::string::npos, c.m_LogsExtension);
        EXPECT_EQ(image.GetPixels() != nullptr, c.m_Decodes);
    }
}

} // namespace
} // namespace vx::imagelib
