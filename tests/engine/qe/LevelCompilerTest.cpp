/*
 * Compiles levels from XML sources and checks both outcomes: a refusal with exact log lines, or
 * level data that builds the expected objects. Refusal cases write a faulty scene or level, load
 * it and count the lines logged under "qe". The comparison case turns the compiled sources into a
 * prebuilt dump, loads that dump again, and describes the objects of both as text, so that one
 * string comparison covers every field the description carries.
 */
#include "QeFixture.h"

#include "support/ScopedEffectsRegistry.h"

#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/dump/LevelLayout.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/objects/VideoObject.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{

using namespace qe;

class LevelCompiler : public qe::test::CQeFixture
{
protected:
    // The object's fields that the dump carries, as text.
    static std::string Describe(const CSceneObject& object)
    {
        // Fields common to all objects come first, then those of the concrete type. The small
        // integer fields are cast to int, because a stream would print a uint8_t as a character.
        std::ostringstream text;
        const vx::core::CVector2 position = object.GetPosition(), size = object.GetSize();
        text << object.GetFullId().CStr() << " guid " << object.GetGuid() << " type " << int(object.GetType())
             << " flags " << object.m_Flags << " at " << position.X << ',' << position.Y << " size " << size.X << ','
             << size.Y << " angle " << object.GetAngle() << " label '" << object.GetRecord().GetLabel() << "'";
        if (const auto* image = dynamic_cast<const CImageObject*>(&object))
            text << " image " << image->GetImageId().CStr() << " colour " << image->m_Color.r << ' '
                 << image->m_Color.g << ' ' << image->m_Color.b << ' ' << image->m_Color.a << " flips "
                 << int(image->m_ImageFlags);
        if (const auto* video = dynamic_cast<const CVideoObject*>(&object))
            text << " loop " << video->IsLooping() << " auto " << video->HasAutoPlay();
        // Children are described recursively inside brackets, so a group with all that it holds
        // stays a single line.
        if (const auto* group = dynamic_cast<const CGroupObject*>(&object))
            for (const std::unique_ptr<CSceneObject>& child : group->GetChildren())
                text << " [" << Describe(*child) << "]";
        return text.str();
    }

    static std::vector<std::string> DescribeLevel(const CLevelData& data)
    {
        std::vector<std::string> lines;
        // The level lives only for this call; the lines returned are strings of their own and do
        // not refer to its objects.
        const std::unique_ptr<CLevel> level = data.CreateLevel(nullptr);
        for (const std::unique_ptr<CScene>& scene : level->GetScenes())
            for (const std::unique_ptr<CSceneObject>& object : scene->GetObjects())
                lines.push_back(Describe(*object));
        return lines;
    }

    vx::test::CScopedEffectsRegistry m_Effects{vx::misc::Utf8ToWide(VX_RENDER_EFFECTS)};
};

TEST_F(LevelCompiler, EachRefusalNamesFileElementAndAttributeAndGivesNoLevel)
{
    struct Case
    {
        const char* name;
        std::string objects;
        std::string line;
    };
    // One character more than the 87 that fit.
    const std::string longId(88, 'x');
    // The smallest count that breaks the limit: a head of 216 bytes and 682 properties of 192 make
    // 131160, while 681 would make 130968 and still fit in 131072.
    std::string manyProperties = "<image id=\"p\"><properties>";
    for (int i = 0; i < 682; ++i)
        manyProperties += "<property key=\"k\" value=\"v\"/>";
    manyProperties += "</properties></image>";
    // A point takes 8 bytes, so 16384 points fill the 131072 bytes exactly and one more needs
    // 131080.
    std::string manyPoints = "<area id=\"big\">";
    for (int i = 0; i < 16385; ++i)
        manyPoints += "<point offset=\"1 2\"/>";
    manyPoints += "</area>";
    // The start shared by the expected lines: the source file, then the path of elements down to
    // the list of objects. Each case adds the element with its id, the attribute where there is
    // one, and the reason.
    const std::string file = "levels/l/S.xml: scene 'S'/objects/";
    // Numbers must be valid as a whole: '1x' is refused for its tail and '3.5' because flags are
    // integers. An angle of 'nan' gets the same wording as one that is no number, while pairs such
    // as offset and size say 'two finite numbers'. A faulty child is named through its group, so
    // the path grows with the nesting.
    const Case cases[] = {
        {"an id of 88 characters", "<image id=\"" + longId + "\"/>",
         file + "image '" + longId + "': attribute 'id': 88 characters, more than the 87 its image holds"},
        {"a property value of 88 characters",
         "<image id=\"a\"><properties><property key=\"k\" value=\"" + longId + "\"/></properties></image>",
         file + "image 'a'/properties/property: attribute 'value': 88 characters, more than the 87 its image holds"},
        {"an element of no kind", "<sprite id=\"s\"/>",
         file + "sprite 's': 'sprite' is no object kind: group, area, image, clip or video"},
        {"a child of no kind in a group", "<group id=\"g\"><text id=\"t\"/></group>",
         file + "group 'g'/text 't': 'text' is no object kind: group, area, image, clip or video"},
        {"object flags that are not a number", "<image id=\"a\" object_flags=\"1x\"/>",
         file + "image 'a': attribute 'object_flags': '1x' is not a decimal number"},
        {"an angle that is not a number", "<image id=\"a\" angle=\"left\"/>",
         file + "image 'a': attribute 'angle': 'left' is not a number"},
        {"a clip's animation flags that are not a number", "<clip id=\"c\" animation_flags=\"3.5\"/>",
         file + "clip 'c': attribute 'animation_flags': '3.5' is not a decimal number"},
        {"an angle that is not finite", "<image id=\"a\" angle=\"nan\"/>",
         file + "image 'a': attribute 'angle': 'nan' is not a number"},
        {"an offset that is not finite", "<image id=\"a\" offset=\"nan 2\"/>",
         file + "image 'a': attribute 'offset': 'nan 2' is not two finite numbers"},
        {"an area's size that is not finite", "<area id=\"r\" size=\"4 inf\"/>",
         file + "area 'r': attribute 'size': '4 inf' is not two finite numbers"},
        {"an area point that is not finite", "<area id=\"r\"><point offset=\"-inf 0\"/></area>",
         file + "area 'r'/point: attribute 'offset': '-inf 0' is not two finite numbers"},
        {"a head with 682 properties", manyProperties,
         file + "image 'p': the object head with its properties and label takes 131160 bytes, more than the 131072 "
                "of the writer's stage"},
        {"an area over 16,384 points", manyPoints,
         file + "area 'big': the 16385 points of the area takes 131080 bytes, more than the 131072 of the writer's "
                "stage"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without clearing, lines of an earlier case would add to the counts, and the general line
        // below is the same for all cases.
        m_Log.Clear();
        EXPECT_FALSE(LoadScene(c.objects));
        // The count of exactly one also fails when the same fault is reported twice.
        EXPECT_EQ(m_Log.Count("qe", vx::misc::LogError, c.line), 1u) << c.line;
        // A refusal logs two lines: the precise one from the compiler and this general one with
        // the path of the level.
        EXPECT_EQ(m_Log.Count("qe", vx::misc::LogError, "Can not load level data for path 'levels/l/level.xml'"), 1u);
    }
}

TEST_F(LevelCompiler, LevelAndSceneFilesAreRefusedWithTheirOwnLines)
{
    struct Case
    {
        const char* name;
        std::string level;
        std::string sceneFile;
        std::string line;
    };
    // Which file a line names depends on where the fault shows: a scene file that holds scene 'T'
    // instead of 'S' is reported at the level's reference to it, but bad flags inside the scene
    // are reported in S.xml itself.
    const Case cases[] = {
        {"a package list of 248 characters", vx::test::LevelXml("L", std::string(248, 'p'), {"S"}),
         vx::test::SceneXml("S", "", ""),
         "levels/l/level.xml: level 'L': attribute 'packages': 248 characters, more than the 247 its image holds"},
        {"a scene file without the scene", vx::test::LevelXml("L", "", {"S"}), vx::test::SceneXml("T", "", ""),
         "levels/l/level.xml: level 'L'/scenes/scene 'S': the scene file 'levels/l/S.xml' holds no scene 'S'"},
        {"scene flags that are not a number", vx::test::LevelXml("L", "", {"S"}),
         vx::test::SceneXml("S", "flags=\"abc\"", ""),
         "levels/l/S.xml: scene 'S': attribute 'flags': 'abc' is not a decimal number"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Log.Clear();
        EXPECT_FALSE(LoadLevel(m_Sources.WriteLevel("l", c.level, {{"S", c.sceneFile}})));
        EXPECT_EQ(m_Log.Count("qe", vx::misc::LogError, c.line), 1u) << c.line;
    }
    m_Log.Clear();
    // No scene file is written here. The level gets a directory of its own, 'm', so nothing
    // written for the cases above can be found in its place.
    EXPECT_FALSE(LoadLevel(m_Sources.WriteLevel("m", vx::test::LevelXml("L", "", {"Missing"}), {})));
    EXPECT_EQ(m_Log.Count("qe", vx::misc::LogError,
                          "levels/m/level.xml: level 'L'/scenes/scene 'Missing': the scene file "
                          "'levels/m/Missing.xml' can not be read"),
              1u);
}

TEST_F(LevelCompiler, SourcesAndTheirPrebuiltDumpGiveTheSameObjects)
{
    // The objects mix given, empty and absent attributes: "plain" has no colour, "clear" has an
    // empty one and a label outside ASCII, and "red" has a colour with its alpha first. The group
    // and the area add nested children and points.
    const std::string objects =
        "<image id=\"plain\" guid=\"P1\" image_id=\"pic\" offset=\"10 20\" size=\"30 40\"/>"
        "<image id=\"clear\" guid=\"C1\" color=\"\" flip_h=\"true\" label=\"h\xC3\xA9llo\"/>"
        "<image id=\"red\" guid=\"R1\" color=\"#128 255 0 0\" angle=\"0.5\" flip_v=\"true\" object_flags=\"5\"/>"
        "<group id=\"g\" guid=\"G1\"><image id=\"child\" guid=\"C2\" offset=\"1 2\"/><video id=\"tv\" "
        "video_id=\"vid\" animation_flags=\"3\" size=\"64 48\"/></group>"
        "<area id=\"a\" guid=\"A1\"><point offset=\"0 0\"/><point offset=\"4 0\"/><point offset=\"0 4\"/></area>";
    const std::unique_ptr<CLevelData> sources = LoadScene(objects);
    ASSERT_TRUE(sources);
    // The dump just compiled goes back in through the loader for prebuilt files, so writer and
    // reader are tested against each other.
    const std::unique_ptr<CLevelData> prebuilt = LoadPrebuilt(sources->GetPrebuiltDump(), "levels/_b_x.xml");
    ASSERT_TRUE(prebuilt);
    // A prebuilt dump is the whole file; the script section follows the level section in it.
    EXPECT_EQ(prebuilt->GetLevelSection().Size(),
              sources->GetLevelSection().Size() + sources->GetScriptSection().Size());

    const std::vector<std::string> expected = DescribeLevel(*sources);
    EXPECT_EQ(DescribeLevel(*prebuilt), expected);
    // Seven objects give five lines, because "child" and "tv" are described inside the line of
    // "g".
    ASSERT_EQ(expected.size(), 5u);
    // Comparing the two loads would miss a fault that both share, so some lines are also checked
    // against fixed text. The guid "P1" is 26 for 'P' plus 2 << 6 for '1', which is 154. A missing
    // colour means opaque white.
    EXPECT_EQ(expected[0], "S/plain guid 154 type 2 flags 0 at 10,20 size 30,40 angle 0 label '' image pic colour "
                           "255 255 255 255 flips 0");
    EXPECT_EQ(expected[1].substr(expected[1].find("label")),
              "label 'h\xC3\xA9llo' image  colour 0 0 0 0 flips 1"); // an empty colour is transparent
    // "#128 255 0 0" is alpha, red, green, blue, and the description prints alpha last. Of the
    // flip bits, 1 is horizontal and 2 vertical.
    EXPECT_EQ(expected[2].substr(expected[2].find("flags")),
              "flags 5 at 0,0 size 0,0 angle 0.5 label '' image  colour 255 0 0 128 flips 2");
}

} // namespace
