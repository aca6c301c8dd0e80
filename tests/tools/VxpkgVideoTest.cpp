/*
 * Packs small generated WebM videos and checks both outcomes of the builder. Accepted videos are
 * loaded back from the finished package through the engine's package and video factory, which
 * shows that they can be used and not just written. Refused ones must give an exact message that
 * names the video's id and must leave no package. The streams come from one helper, whose default
 * shape is accepted, so a refusal case departs from it in the property it is about.
 */
#include "PackageSourceTest.h"

#include "support/BinaryFiles.h"
#include "support/TestVideo.h"
#include "vx/graphics/factories/VideosFactory.h"
#include "vx/res/Package.h"
#include "vx/res/ResourceManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

namespace fsys = std::filesystem;
using namespace vx;

// The shape of a test stream. The defaults describe one the builder accepts, and the order of the
// fields matters, since the tests fill them by position.
struct SStreamShape
{
    uint32_t width = 64;
    uint32_t height = 48;
    bool mask = false;
    std::string codecId = "V_VP8";
    // Matroska counts this in nanoseconds per tick, so 1000000 makes a tick one millisecond.
    uint64_t timecodeScale = 1000000;
};

// Encodes a clip and wraps it in a WebM container. The codec id and time-code scale go into the
// container's layout alone; the clip is encoded the same way whatever they say, so a "V_VP9"
// stream differs by its label.
std::vector<uint8_t> Stream(const SStreamShape& shape)
{
    tools::art::SWebmLayout layout;
    layout.width = shape.width;
    layout.height = shape.height;
    // The playing test expects this duration back, so the two numbers have to change together.
    layout.duration = 160;
    layout.codecId = shape.codecId;
    layout.timecodeScale = shape.timecodeScale;
    return tools::art::WriteWebm(layout, test::EncodeClip({shape.width, shape.height, 4, 40, 2, shape.mask}));
}

class vxpkgVideoTest : public test::CPackageSourceTest
{
protected:
    vxpkgVideoTest() : CPackageSourceTest("videos") {}
};

TEST_F(vxpkgVideoTest, PacksOpaqueAndTranslucentVideosThatPlay)
{
    Write("v/intro.webm", Stream({}));
    Write("v/intro_mask.webm", Stream({64, 48, true}));
    const fsys::path manifest =
        Manifest("<Video id='opaque' file='v/intro.webm'/>"
                 "<Video id='translucent' file='v/intro.webm' mask='v/intro_mask.webm'/>");
    const fsys::path out = m_Temp.Path() / "videos.pkg";
    ASSERT_TRUE(m_Builder.Build(manifest, out)) << m_Builder.GetError();

    // The package gets a pointer and a size from this buffer, which therefore stays alive until
    // the end of the test.
    const std::vector<uint8_t> bytes = test::ReadBinaryFile(out);
    // Created before the package is loaded, so that it is there when the videos arrive, and
    // destroyed after the package, which is declared later.
    graphics::CVideosFactory factory(nullptr);
    res::CPackage package(m_Manager, IdString("W"), CPathString());
    ASSERT_EQ(package.LoadHeader({bytes.data(), static_cast<uint32_t>(bytes.size()), fs::FileDataView}),
              res::ResOk);
    ASSERT_EQ(package.Load(false), res::ResOk);
    for (const char* id : {"opaque", "translucent"})
    {
        SCOPED_TRACE(id);
        graphics::CVideo* video = factory.GetVideo(IdString(id));
        ASSERT_NE(video, nullptr);
        EXPECT_TRUE(video->IsLoaded());
        EXPECT_EQ(video->GetDuration(), 160u);
        EXPECT_EQ(video->GetWidth(), 64u);
    }
    package.Unload(false, false);
}

TEST_F(vxpkgVideoTest, RefusesStreamsTheEngineCanNotPlayNamingTheId)
{
    Write("v/intro.webm", Stream({}));
    // The same bytes as "intro.webm" under another extension, so the refusal rests on the file's
    // name and not on its content.
    Write("v/intro.ogv", Stream({}));
    // A valid stream of 33 x 17, refused because a mask must have the size of its video, here 64 x
    // 48.
    Write("v/odd_mask.webm", Stream({33, 17, true}));
    Write("v/vp9.webm", Stream({64, 48, false, "V_VP9"}));
    Write("v/scaled.webm", Stream({64, 48, false, "V_VP8", 100000}));
    // The extension is right but the content is plain text, so this gets past the check on the
    // name and fails on the stream itself.
    Write("v/text.webm", std::vector<uint8_t>(200, 'x'));
    const struct
    {
        std::string asset;
        std::string error;
    } cases[] = {
        {"<Video id='old' file='v/intro.ogv'/>",
         "Video 'old': video format of 'v/intro.ogv' is not supported"},
        {"<Video id='old_mask' file='v/intro.webm' mask='v/intro.ogv'/>",
         "Video 'old_mask': video format of 'v/intro.ogv' is not supported"},
        {"<Video id='odd' file='v/intro.webm' mask='v/odd_mask.webm'/>",
         "Video 'odd': mask 'v/odd_mask.webm' is 33x17, the video 'v/intro.webm' is 64x48"},
        {"<Video id='nine' file='v/vp9.webm'/>",
         "Video 'nine': 'v/vp9.webm' is coded as 'V_VP9', not 'V_VP8'"},
        {"<Video id='scaled' file='v/scaled.webm'/>",
         "Video 'scaled': 'v/scaled.webm' has a time-code scale of 100000, not 1000000"},
        {"<Video id='text' file='v/text.webm'/>", "Video 'text': 'v/text.webm' is not a WebM video stream"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.asset);
        EXPECT_FALSE(m_Builder.Build(Manifest(c.asset), m_Temp.Path() / "out.pkg"));
        EXPECT_EQ(m_Builder.GetError(), c.error);
        // The cases share one output path, so a package left by an earlier case would show up here
        // as well.
        EXPECT_FALSE(fsys::exists(m_Temp.Path() / "out.pkg"));
    }
}

} // namespace
