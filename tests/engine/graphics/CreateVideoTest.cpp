/*
 * Checks how CreateVideo picks the kind of video and reports failure. The name can refuse a video
 * outright, the size of the mask decides between opaque and translucent, and a stream that does
 * not load still yields a video object, only an unloaded one. Stream and Mask supply valid clips
 * that the tests share, and the log captures confirm which message was written.
 */
#include "vx/graphics/CreateVideo.h"

#include "support/LogCapture.h"
#include "support/TestVideo.h"

#include <gtest/gtest.h>

namespace vx::graphics
{
namespace
{

// The clip is made on the first call and kept until the program ends, so pointers taken from
// data() stay valid in later tests.
const std::vector<uint8_t>& Stream()
{
    static const std::vector<uint8_t> bytes = test::MakeTestClip({}, 480).bytes;
    return bytes;
}

const std::vector<uint8_t>& Mask()
{
    static const std::vector<uint8_t> bytes = test::MakeTestClip({64, 48, 6, 80, 2, true}, 480).bytes;
    return bytes;
}

TEST(videoCreateTest, RefusesOgvNamesAnywhereInTheName)
{
    struct SCase
    {
        const char* name;
        bool refused;
    };
    // Every case passes the same valid stream, so the name alone makes the difference. The match
    // is case-sensitive, and ".ogv" counts even when another extension follows it. The elements
    // spell out SCase because a range-for cannot deduce a type from plain nested braces.
    for (const SCase& c :
         {SCase{"a.ogv", true}, SCase{"a.ogv.webm", true}, SCase{"a.OGV", false}, SCase{"a.webm", false}})
    {
        SCOPED_TRACE(c.name);
        test::CLogCapture log;
        bool loaded = false;
        const std::unique_ptr<CVideo> video =
            CreateVideo(c.name, Stream().data(), Stream().size(), nullptr, 0, loaded, nullptr);
        EXPECT_EQ(video == nullptr, c.refused);
        EXPECT_EQ(loaded, !c.refused);
        EXPECT_EQ(
            log.Count("graphics", misc::LogError, std::string("Video format is not supported: ") + c.name),
            c.refused ? 1u : 0u);
    }
}

TEST(videoCreateTest, MaskMakesATranslucentVideoAndAnEmptyMaskAnOpaqueOne)
{
    bool loaded = false;
    const std::unique_ptr<CVideo> translucent = CreateVideo("v.webm", Stream().data(), Stream().size(),
                                                            Mask().data(), Mask().size(), loaded, nullptr);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(translucent->IsLoaded());
    // An opaque video takes no mask, a translucent one no lone stream: the loads tell them apart.
    EXPECT_FALSE(translucent->Load(Stream().data(), Stream().size()));

    // The mask pointer is valid here and only its size is zero, so the size is what selects an
    // opaque video.
    const std::unique_ptr<CVideo> opaque =
        CreateVideo("v.webm", Stream().data(), Stream().size(), Mask().data(), 0, loaded, nullptr);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(opaque->Load(Stream().data(), Stream().size()));
    EXPECT_FALSE(opaque->Load(Stream().data(), Stream().size(), Mask().data(), Mask().size()));
}

TEST(videoCreateTest, StreamThatDoesNotLoadGivesAnUnloadedVideoAndALogLine)
{
    // Parentheses matter: this is 64 bytes of value 1, where braces would give two bytes.
    const std::vector<uint8_t> garbage(64, 1);
    struct SCase
    {
        const uint8_t* mask;
        uint64_t maskSize;
        const char* line;
    };
    for (const SCase& c : {SCase{nullptr, 0, "Can't load opaque video: bad.webm"},
                           SCase{garbage.data(), garbage.size(), "Can't load translucent video: bad.webm"}})
    {
        SCOPED_TRACE(c.line);
        test::CLogCapture log;
        // Starts as true so that the check below proves CreateVideo wrote false, and did not
        // merely leave the flag alone.
        bool loaded = true;
        const std::unique_ptr<CVideo> video =
            CreateVideo("bad.webm", garbage.data(), garbage.size(), c.mask, c.maskSize, loaded, nullptr);
        // Unlike a refused name, a bad stream gives a non-null video. Callers have to look at the
        // loaded flag, and Advance on such a video leaves its time at zero.
        ASSERT_NE(video, nullptr);
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(video->IsLoaded());
        EXPECT_EQ(video->GetDuration(), 0u);
        EXPECT_EQ(log.Count("graphics", misc::LogError, c.line), 1u);
        video->Advance();
        EXPECT_EQ(video->GetTime(), 0u);
    }
}

} // namespace
} // namespace vx::graphics
