/*
 * Checks the binary layout that compiling a level produces. The fixture tests compile small XML
 * sources and read the result through the record classes, or straight from the section's bytes
 * where sizes, magics and hashes are concerned. Records lie one after another and contain their
 * children, so the walks with First and Next depend on the sizes tested here. The last two tests
 * need no level: they cover how guid texts become numbers and how a stored id is compared.
 */
#include "QeFixture.h"

#include "qe/GuidToId.h"
#include "qe/dump/IdImage.h"
#include "qe/dump/LevelLayout.h"
#include "qe/dump/ScriptLayout.h"

#include <gtest/gtest.h>

namespace
{

using namespace qe;
using qe::test::CQeFixture;

class LevelDump : public CQeFixture
{
};

TEST_F(LevelDump, ObjectRecordsTakeTheirSizes)
{
    // Each property takes 192 bytes, so the two together account for the 384 in the sums below.
    const std::string twoProperties =
        "<properties><property key=\"k1\" value=\"v1\"/><property key=\"k2\" value=\"v2\"/></properties>";
    struct Case
    {
        const char* name;
        std::string objects;
        uint64_t size;
    };
    // A record is the head of 216 bytes, then properties, label and the data of its kind: 132
    // bytes for an image, 140 for a clip or video. A label is padded to whole words of 4 bytes
    // with room for an end byte, so "hi" takes 4 and "four" takes 8. Without a label nothing is
    // added. An area adds 24 bytes and 8 for each point.
    const Case cases[] = {
        {"an image with two properties and a two-letter label", "<image id=\"a\" label=\"hi\">" + twoProperties + "</image>",
         216 + 384 + 4 + 132},
        {"a four-letter label takes two words", "<image id=\"a\" label=\"four\">" + twoProperties + "</image>",
         216 + 384 + 8 + 132},
        {"an empty group", "<group id=\"g\"/>", 216 + 8},
        {"an area of three points", "<area id=\"a\"><point offset=\"0 0\"/><point offset=\"1 0\"/><point offset=\"0 1\"/></area>",
         216 + 24 + 3 * 8},
        {"a clip", "<clip id=\"c\"/>", 216 + 140},
        {"a video", "<video id=\"v\"/>", 216 + 140},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CLevelData> data = LoadScene(c.objects);
        ASSERT_TRUE(data);
        EXPECT_EQ(FirstObject(*data).GetSize(), c.size);
    }
}

TEST_F(LevelDump, AGroupCountsItsChildrenButNotItsProperties)
{
    const std::unique_ptr<CLevelData> empty = LoadScene("<group id=\"g\"/>");
    ASSERT_TRUE(empty);
    const CObjectRecord group = FirstObject(*empty);
    EXPECT_EQ(group.GetChildCount(), 0u);
    // The size word counts the group's own 8 bytes, so it is 8 and not 0 for an empty group.
    EXPECT_EQ(group.Bytes().U32(layout::object::HeadSize + layout::group::Size), 8u);

    const std::unique_ptr<CLevelData> full = LoadScene(
        "<group id=\"g\"><properties><property key=\"k\" value=\"v\"/></properties>"
        "<image id=\"a\"/><image id=\"b\"/><group id=\"c\"><image id=\"d\"/></group></group>");
    ASSERT_TRUE(full);
    const CObjectRecord parent = FirstObject(*full);
    EXPECT_EQ(parent.GetPropertyCount(), 1u);
    // Only direct children count: "a", "b" and "c", but not "d", which lies inside "c". The
    // property has its own count, and GetFirstChild has to step over it to reach "a".
    ASSERT_EQ(parent.GetChildCount(), 3u);
    CObjectRecord child = parent.GetFirstChild();
    EXPECT_EQ(child.GetId(), vx::IdString("a"));
    // From "a" over "b" to "c". The next check then goes down into "c" to find "d", which shows
    // that stepping and descending work together.
    child = child.Next().Next();
    EXPECT_EQ(child.GetId(), vx::IdString("c"));
    EXPECT_EQ(child.GetFirstChild().GetId(), vx::IdString("d"));
}

TEST_F(LevelDump, ClipsAnimateAndVideosWaitUnlessTold)
{
    struct Case
    {
        const char* element;
        bool animated, autoPlay, loop;
    };
    // A clip without the attribute is animated and "0" turns that off. A video reads the same
    // attribute as bits: 1 starts it by itself and 2 loops it, so "3" does both, and without the
    // attribute it does neither.
    const Case cases[] = {
        {"<clip id=\"c\"/>", true, false, false},
        {"<clip id=\"c\" animation_flags=\"0\"/>", false, false, false},
        {"<video id=\"v\"/>", false, false, false},
        {"<video id=\"v\" animation_flags=\"3\"/>", false, true, true},
        {"<video id=\"v\" animation_flags=\"2\"/>", false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        const std::unique_ptr<CLevelData> data = LoadScene(c.element);
        ASSERT_TRUE(data);
        const CObjectRecord record = FirstObject(*data);
        // Clip and video data are read by different methods into the same struct, so the record's
        // type decides which one applies.
        const SVisualData visual =
            record.GetType() == layout::RecordType::Clip ? record.GetClipData() : record.GetVideoData();
        EXPECT_EQ(visual.animated, c.animated);
        EXPECT_EQ(visual.autoPlay, c.autoPlay);
        EXPECT_EQ(visual.loop, c.loop);
    }
}

TEST_F(LevelDump, HeadersHoldTheirLengthsAndHashes)
{
    const std::unique_ptr<CLevelData> data =
        LoadLevel(m_Sources.WriteLevel("l", vx::test::LevelXml("L", "main_package extra", {"S"}),
                                       {{"S", vx::test::SceneXml("S",
                                                                 "guid=\"S1\" flags=\"3\" size=\"800 600\" "
                                                                 "work_area=\"10 20 300 400\" packages=\"scene_pkg\"",
                                                                 "<image id=\"a\" guid=\"A+1\"/>")}}));
    ASSERT_TRUE(data);
    const vx::misc::CByteView section = data->GetLevelSection();
    EXPECT_EQ(section.U32(layout::section::Magic), layout::LevelMagic);
    // The section's length includes its header; the level's size, checked below, leaves the header
    // out.
    EXPECT_EQ(section.U32(layout::section::Length), section.Size());
    const CLevelRecord level = CLevelRecord::OfSection(section);
    EXPECT_EQ(level.GetSize(), section.Size() - layout::section::HeaderSize);
    EXPECT_EQ(level.GetPackages(), "main_package extra");
    EXPECT_EQ(section.U16(layout::section::HeaderSize + layout::level::Id + layout::ImageHashOffset),
              vx::IdString("L").Hash());
    // A package list is stored in the same way as an id, but its hash field stays 0, whereas the
    // id of the level above carries its real hash.
    EXPECT_EQ(section.U16(layout::section::HeaderSize + layout::level::Packages + layout::ImageHashOffset), 0u);

    const CSceneRecord scene = level.GetFirstScene();
    EXPECT_EQ(scene.GetGuid(), GuidToId("S1"));
    EXPECT_EQ(scene.GetFlags(), 3u);
    EXPECT_EQ(scene.GetWidth(), 800);
    EXPECT_EQ(scene.GetHeight(), 600);
    // The four numbers keep the order of the attribute.
    EXPECT_EQ(scene.GetWorkArea(), (std::array<int32_t, 4>{10, 20, 300, 400}));
    EXPECT_EQ(scene.GetPackages(), "scene_pkg");
    EXPECT_EQ(scene.GetObjectCount(), 1u);

    const CObjectRecord object = scene.GetFirstObject();
    EXPECT_EQ(object.GetGuid(), GuidToId("A+1"));
    // The object has no class, yet the hash is 1 and not 0, since 0 stands for a hash that was
    // never stored.
    EXPECT_EQ(object.Bytes().U16(layout::object::Class + layout::ImageHashOffset), 1u); // the empty text's hash
    // A scene without scripts still has its record in the script section.
    EXPECT_EQ(data->GetScriptSection().Size(), layout::section::ScriptMagicSize + layout::script::level::HeaderSize +
                                                   layout::script::scene::HeaderSize);
    EXPECT_EQ(data->GetScriptSection().U32(0), layout::ScriptMagic);
}

TEST_F(LevelDump, ScenesOfGroupsCompileInDocumentOrder)
{
    // Inside a group the element names do not matter: "one" and "two" are scenes. Directly under
    // "scenes" the element "other" is skipped; no scene file is written for "X", so trying to
    // compile it would fail.
    const std::string level = "<?xml version=\"1.0\"?><level id=\"L\"><scenes><group id=\"g\"><one id=\"A\"/><two id=\"B\"/></group>"
                              "<other id=\"X\"/><scene id=\"C\"/></scenes></level>";
    std::vector<std::pair<std::string, std::string>> scenes;
    for (const char* id : {"A", "B", "C"})
        scenes.emplace_back(id, vx::test::SceneXml(id, "", ""));
    const std::unique_ptr<CLevelData> data = LoadLevel(m_Sources.WriteLevel("l", level, scenes));
    ASSERT_TRUE(data);
    const CLevelRecord record = CLevelRecord::OfSection(data->GetLevelSection());
    ASSERT_EQ(record.GetSceneCount(), 3u);
    // The order of the records must be that of the document, with the scenes of the group in its
    // place: A, B, then C.
    CSceneRecord scene = record.GetFirstScene();
    for (const char* id : {"A", "B", "C"})
    {
        EXPECT_EQ(scene.GetId(), vx::IdString(id));
        scene = scene.Next();
    }
}

TEST(LevelDumpGuid, GuidTextsMapToSixBitsACharacter)
{
    struct Case
    {
        const char* text;
        uint64_t id;
    };
    // Digits have the codes 1 to 10, capitals follow from 11, small letters from 37, and "+" is
    // 63. The first character takes the lowest six bits: "10" is 2 + (1 << 6) = 66. Because '0' is
    // 1 and not 0, "1" and "10" differ, while "/" gives the same 0 as the empty text.
    const Case cases[] = {
        {"", 0}, {"1", 2}, {"A", 11}, {"+", 63}, {"/", 0}, {"10", 2 + (1 << 6)}, {"ab", 37 + (38 << 6)},
        {"\xC3\xA9", 0}, // bytes above 127 count nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuidToId(c.text), c.id) << c.text;
    // From the twelfth character on nothing lands; of the eleventh only the low four bits of its code.
    EXPECT_EQ(GuidToId("zzzzzzzzzzzABC"), GuidToId("zzzzzzzzzzz"));
    // Ten characters fill bits 0 to 59, which leaves four bits for the eleventh: of the 63 for "+"
    // only 15 remains.
    EXPECT_EQ(GuidToId("0000000000+") >> 60, 63u & 0xF);
}

TEST(LevelDumpIdImage, AnIdImageMatchesByLengthHashAndText)
{
    uint8_t image[layout::IdImageSize];
    vx::IdString("door").WriteRecord(image);
    const vx::misc::CByteView bytes(image, sizeof(image));
    EXPECT_TRUE(IdImageEquals(bytes, 0, vx::IdString("door")));
    // "doors" differs in length already; "boor" has the right length and must fail on its hash or
    // text.
    EXPECT_FALSE(IdImageEquals(bytes, 0, vx::IdString("doors")));
    EXPECT_FALSE(IdImageEquals(bytes, 0, vx::IdString("boor")));
    // With the stored hash cleared, the comparison has to rest on length and text alone, and still
    // finds "door".
    image[layout::ImageHashOffset] = image[layout::ImageHashOffset + 1] = 0; // a hash never stored
    EXPECT_TRUE(IdImageEquals(bytes, 0, vx::IdString("door")));
    // One byte short of a whole image gives false instead of a read past the view.
    EXPECT_FALSE(IdImageEquals(bytes.Part(0, layout::IdImageSize - 1), 0, vx::IdString("door")));
}

} // namespace
