/*
 * Checks the conversion between sound group names and numbers, with the built-in groups and with
 * custom ones from an XML file. Groups writes the file into a temporary folder and loads it back
 * through the file access providers; GetSoundGroupId and GetSoundGroupName then convert against
 * the result. The table takes a name to a number and that number back, since the two directions
 * need not agree.
 */
#include "vx/sound/SoundGroups.h"

#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/GamePackManager.h"
#include "vx/sound/CustomSoundGroups.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vx::sound
{
namespace
{

// Custom groups read from a working folder of the test's own.
class SoundGroupsTest : public testing::Test
{
protected:
    // Null means that no file is written. Otherwise the text becomes the body of the root element,
    // so a test can pass broken XML too.
    CCustomSoundGroups Groups(const char* groups)
    {
        if (groups)
        {
            std::filesystem::create_directories(m_Folder.Path() / "properties");
            // The temporary ofstream closes at the end of this statement, so the text is written
            // out before the groups are read.
            std::ofstream(m_Folder.Path() / "properties" / "custom_sound_groups.xml")
                << R"(<?xml version="1.0" encoding="UTF-8"?><CustomSoundGroups>)" << groups << "</CustomSoundGroups>";
        }
        fs::CFileAccessProviders::SRoots roots;
        const std::string folder = m_Folder.Path().string() + "/";
        roots.workingDir = CPathString(std::u16string(folder.begin(), folder.end()));
        const fs::CFileAccessProviders providers(roots, m_Packs);
        return CCustomSoundGroups(CPathString(CCustomSoundGroups::FileName), providers);
    }

    test::CTempDir m_Folder;
    fs::CGamePackManager m_Packs;
    test::CLogCapture m_Log;
};

TEST_F(SoundGroupsTest, BuiltInGroupsConvertBothWaysWithoutAFile)
{
    const CCustomSoundGroups none = Groups(nullptr);
    // Drops whatever loading without a file may have logged, so the empty check below speaks for
    // the conversions alone.
    m_Log.Clear();
    const char* names[] = {"other", "sound", "music", "voice"};
    for (uint8_t number = 0; number < 4; ++number)
    {
        EXPECT_EQ(GetSoundGroupId(names[number], none), number);
        EXPECT_EQ(GetSoundGroupName(number, none), IdString(names[number]));
    }
    EXPECT_TRUE(m_Log.Lines().empty());
    EXPECT_EQ(GetSoundGroupId("ambience", none), 0);
    EXPECT_EQ(m_Log.Count("sound", misc::LogError, "Can not find specified sound group 'ambience'"), 1u);
}

struct SGroupCase
{
    const char* name;
    const char* file;
    const char* group;
    uint8_t number;      // what the name converts to
    const char* back;    // what the number converts back to
    size_t errors;       // error lines of the conversions
};

void PrintTo(const SGroupCase& c, std::ostream* out)
{
    *out << c.name;
}

class SoundGroupCaseTest : public SoundGroupsTest, public testing::WithParamInterface<SGroupCase>
{
};

TEST_P(SoundGroupCaseTest, ConvertsAsTheTableSays)
{
    const SGroupCase& c = GetParam();
    const CCustomSoundGroups custom = Groups(c.file);
    m_Log.Clear();
    EXPECT_EQ(GetSoundGroupId(c.group, custom), c.number);
    EXPECT_EQ(GetSoundGroupName(c.number, custom), IdString(c.back));
    // Counts both directions together: no_file fails on the name, while leading_zero fails on the
    // way back.
    EXPECT_EQ(m_Log.CountContaining("Can not find specified sound group"), c.errors);
}

// In cut_to_8_bits 300 - 256 leaves 44, but no group has the text 44, so the way back ends at
// other. In built_in_number 1 goes back to sound: the built-in name wins over birdsong.
INSTANTIATE_TEST_SUITE_P(
    Files, SoundGroupCaseTest,
    testing::Values(
        SGroupCase{"ambience", R"(<sound_group id="ambience" numeric_id="7"/>)", "ambience", 7, "ambience", 0},
        // Found by name, but the number is looked for as the text "7".
        SGroupCase{"leading_zero", R"(<sound_group id="ambience" numeric_id="07"/>)", "ambience", 7, "other", 1},
        SGroupCase{"built_in_number", R"(<sound_group id="birdsong" numeric_id="1"/>)", "birdsong", 1, "sound", 0},
        SGroupCase{"cut_to_8_bits", R"(<sound_group id="crowd" numeric_id="300"/>)", "crowd", 44, "other", 1},
        SGroupCase{"first_of_two", R"(<sound_group id="wind" numeric_id="5"/><sound_group id="wind" numeric_id="6"/>)",
                   "wind", 5, "wind", 0},
        // A number that does not read leaves its group out.
        SGroupCase{"number_not_read", R"(<sound_group id="rain" numeric_id="abc"/>)", "rain", 0, "other", 1},
        SGroupCase{"no_file", nullptr, "ambience", 0, "other", 1}),
    [](const testing::TestParamInfo<SGroupCase>& info) { return info.param.name; });

TEST_F(SoundGroupsTest, ADamagedFileKeepsTheBuiltInGroups)
{
    // The element is never closed, so the XML is malformed; the built-in names and numbers must
    // convert all the same.
    const CCustomSoundGroups custom = Groups(R"(<sound_group id="ambience" numeric_id="4")");
    EXPECT_EQ(GetSoundGroupId("music", custom), 2);
    EXPECT_EQ(GetSoundGroupName(3, custom), IdString("voice"));
}

} // namespace
} // namespace vx::sound
