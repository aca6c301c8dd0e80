/*
 * Loads picture files from a temporary directory and checks how their decoder is chosen: by a
 * known extension, otherwise by the content of the file. In the second case the bytes already read
 * are handed to the caller, who has to release them.
 */
#include "vx/graphics/ImageFile.h"

#include "support/ImageLibMessages.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"
#include "vx/fs/ReleaseFileData.h"
#include "vx/imagelib/BmpDecoder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vx::graphics
{
namespace
{

using test::Bytes;
using test::kExtensionMessage;
using test::kSignatureMessage;

class imageFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        test::SBmpPicture bmp;
        bmp.m_Width = 1;
        bmp.m_Height = 1;
        bmp.m_Rows = {1, 2, 3, 0};
        m_Bmp = test::WriteBmp(bmp);
        Write("picture.bmp", m_Bmp);
        // The same bitmap under an extension that names no format, so its content must decide. The
        // four bytes of noise.dat match no decoder.
        Write("picture.dat", m_Bmp);
        Write("noise.dat", Bytes{1, 2, 3, 4});
    }

    CPathString PathOf(const char* name) const
    {
        // Characters are widened one by one, which requires an ASCII path.
        const std::string text = (m_Dir.Path() / name).string();
        return CPathString(std::u16string(text.begin(), text.end()), LocationUnspecified);
    }

    void Write(const char* name, const Bytes& bytes) const
    {
        std::ofstream(m_Dir.Path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    test::CTempDir m_Dir;
    Bytes m_Bmp;
};

TEST_F(imageFiles, LoadedImagesRememberTheirPath)
{
    for (const char* name : {"picture.bmp", "picture.dat"})
    {
        imagelib::CDecodedImage image;
        const CPathString path = PathOf(name);
        ASSERT_TRUE(LoadImageFile(path, image)) << name;
        EXPECT_EQ(image.GetSourcePath(), path) << name;
        EXPECT_EQ(Bytes(image.GetPixels(), image.GetPixels() + 4), (Bytes{1, 2, 3, 255})) << name;
    }
}

TEST_F(imageFiles, UnreadableOrUnknownFilesFail)
{
    // The missing files fail on either route, known extension or content; noise.dat can be read
    // but is not recognized.
    for (const char* name : {"missing.png", "missing.dat", "noise.dat"})
    {
        imagelib::CDecodedImage image;
        // Keeps expected messages out of the test output. Captures cannot nest, so the checks
        // before the matching GetCapturedStderr use EXPECT, which does not leave early.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadImageFile(PathOf(name), image)) << name;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(image.GetPixels(), nullptr) << name;
    }
}

TEST_F(imageFiles, AnUnknownExtensionHandsOutTheFileItWasChosenBy)
{
    fs::CFileData data;
    const auto chosen = CreateDecoderForImageFile(PathOf("picture.dat"), data);
    ASSERT_NE(dynamic_cast<imagelib::CBmpDecoder*>(chosen.get()), nullptr);
    EXPECT_EQ(Bytes(data.data, data.data + data.size), m_Bmp);
    // The data was passed out by the call above, so releasing it is this test's duty, after the
    // comparison.
    EXPECT_EQ(fs::ReleaseFileData(&data), 0u);

    fs::CFileData untouched;
    testing::internal::CaptureStderr();
    EXPECT_EQ(CreateDecoderForImageFile(PathOf("noise.dat"), untouched), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(kSignatureMessage), std::string::npos);
    // The failure is reported as an unknown signature, without an extra complaint about the
    // extension.
    EXPECT_EQ(log.find(kExtensionMessage), std::string::npos);
    // Without a decoder no data is handed out, so there is nothing to release.
    EXPECT_EQ(untouched.data, nullptr);
}

} // namespace
} // namespace vx::graphics
