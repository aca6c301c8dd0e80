/*
 * Checks small helpers of the game: random ranges, number and time texts, upgrade suffixes,
 * configured constants, language files, file resources and web links. Many tests walk a table of
 * inputs and name the failing case in the message. Bad input is judged by the fallback value and
 * often by the log as well, so the log capture is in place before the call under test. Helpers
 * that read the working folder or a global factory find a temporary one, set up by a fixture or by
 * the test itself. The URL hook is a process-wide setting too, and its test puts the previous one
 * back.
 */
#include "Misc/GameConstants.h"
#include "Misc/GameIds.h"
#include "Misc/GameMath.h"
#include "Misc/GameResources.h"
#include "Misc/GameTexts.h"
#include "Misc/Links.h"
#include "Misc/StringsProxy.h"

#include "support/FactoryTestSupport.h"
#include "support/ImageWriters.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/ResTestSupport.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedApplicationInfo.h"
#include "support/ScopedGlobal.h"
#include "support/ScopedWorkingDirectory.h"
#include "support/TempDir.h"
#include "support/TestGraphics.h"

#include "platform/shell/OpenUrl.h"

#include "vx/core/Settings.h"
#include "vx/core/TimeSystem.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/misc/Random.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/factories/FilesFactory.h"
#include "vx/res/factories/StringsFactory.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& text)
{
    // An output stream creates a file but no folders, so the parents have to exist first.
    fs::create_directories(path.parent_path());
    // Binary mode keeps line ends and UTF-8 bytes as given. The temporary stream closes at the end
    // of the statement, so the file is complete when the code under test opens it, and an older
    // file at the path is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(GameServicesTest, RandomRangeStaysInsideItsRange)
{
    struct SCase
    {
        int m_From;
        int m_To;
        // Both bounds are inclusive. The upper end of the range itself is not drawn: -3 to 3 gives
        // at most 2 and 0 to 1 gives just 0, while 5 to 5 still gives 5. The 64-bit type keeps
        // bounds worked out from INT_MIN clear of overflow.
        int64_t m_Lowest;
        int64_t m_Highest;
    };
    // A draw is 0 to 32767, so a wide range is reached only near its start.
    const SCase cases[] = {
        {5, 5, 5, 5}, {0, 1, 0, 0}, {INT_MIN, INT_MAX, INT_MIN, int64_t(INT_MIN) + 32767}, {-3, 3, -3, 2}};
    // A fixed seed makes the 2000 draws of each case the same in every run.
    vx::misc::Srand(11);
    for (const SCase& c : cases)
    {
        for (int i = 0; i < 2000; ++i)
        {
            // INT_MIN to INT_MAX is the hard case, since the width of that range does not fit an
            // int. The results must still start at INT_MIN and stay within 32767 above it.
            const int value = game::RandomRange(c.m_From, c.m_To);
            ASSERT_GE(value, c.m_Lowest) << c.m_From << " " << c.m_To;
            ASSERT_LE(value, c.m_Highest) << c.m_From << " " << c.m_To;
        }
    }
}

TEST(GameServicesTest, RandomRangeReportsAReversedRange)
{
    vx::test::CLogCapture log;
    // A reversed range is reported once and answered with its first argument, so the caller still
    // gets a defined number.
    EXPECT_EQ(game::RandomRange(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(log.CountContaining("Assertion failed \"from <= to\""), 1u);
}

TEST(GameServicesTest, FormatTimeGivesMinutesAndSeconds)
{
    // Minutes are not folded into hours: 6000 seconds are 100 minutes, and the field grows to
    // three digits. Below ten, both parts are padded, so 65 seconds are 1 * 60 + 5 and read 01:05.
    const std::pair<int, std::u16string> cases[] = {{0, u"00:00"},   {59, u"00:59"},   {65, u"01:05"},
                                                    {600, u"10:00"}, {3599, u"59:59"}, {6000, u"100:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(game::FormatTime(seconds), text) << seconds;
    EXPECT_EQ(game::ToWString(-42), u"-42");
}

TEST(GameServicesTest, FormatNumberTextPutsTheNumberOnlyIntoTheFirstNumberField)
{
    // The text is data and not a trusted printf format. One %d or %i, with optional flags and
    // width, takes the number, so "[%-3i]" pads 7 to three places on the right. A second %d, %s,
    // %n, a lone percent sign and a precision as in "%.2d" stay as written, while "%%" becomes one
    // percent sign.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"Level %d", u"Level 7"}, {u"%03d", u"007"},     {u"%s%n%d", u"%s%n7"}, {u"100%%", u"100%"},
        {u"%d of %d", u"7 of %d"}, {u"[%-3i]", u"[7  ]"}, {u"50%", u"50%"},      {u"%.2d", u"%.2d"},
    };
    for (const auto& [text, formatted] : cases)
        EXPECT_EQ(game::FormatNumberText(text, 7), formatted) << vx::misc::WideToUtf8(text);
}

TEST(GameServicesTest, UpgradeSuffixesAreClampedToTheTen)
{
    vx::test::CLogCapture log;
    // The index counts from 0 and the suffix from 1, so 0 gives _01 and 9 gives _10.
    EXPECT_EQ(game::GetUpgradeSuffix(0), vx::IdString("_01"));
    EXPECT_EQ(game::GetUpgradeSuffix(9), vx::IdString("_10"));
    EXPECT_EQ(game::GetUpgradeSuffix(12), vx::IdString("_10"));
    EXPECT_EQ(game::GetUpgradeSuffix(-1), vx::IdString("_01"));
    // The two indexes out of range, 12 and -1, report one assertion each; 0 and 9 are the ends of
    // the range and report none.
    EXPECT_EQ(log.CountContaining("Assertion failed"), 2u);
}

TEST(GameServicesTest, ConstantsKeepTheirDefaultsWhereTheConfigurationIsSilent)
{
    struct SCase
    {
        const char* m_Name;
        std::string m_Config;
        int m_HouseOffset;
        int m_DepotOffset;
        int m_AnimTime;
        const char* m_Assertion; // null: none
        // The exact number of failed assertions, so an extra report fails the case just as a lost
        // one does.
        size_t m_Assertions;
    };
    // Six children that must be there, several with attributes left out or empty. The first two
    // cases expect no assertion, so an absent attribute is no error while an absent child is.
    const std::string required = "<product_dist_range from=\"3\" to=\"9\"/><product_dist_koeff from=\"0.5\"/>"
                                 "<attacked_pet_anim_time time=\"700\"/><flying_balance_label_circle/>"
                                 "<transport_label scale=\"\"/><food_heap_area tile_x=\"12.5\"/>";
    // The offsets -2 and 40 are the defaults of the two optional children. The third case has one
    // of the six required children, which leaves 5 to report. Without the constants element there
    // is a single report for the whole group instead of one for each child.
    const SCase cases[] = {
        {"every child",
         "<config><constants>" + required +
             "<house_heat_overload_offset x=\"-5\"/><depot_flying_product_offset x=\"12\"/>"
             "</constants></config>",
         -5, 12, 700, nullptr, 0},
        {"without the optional children", "<config><constants>" + required + "</constants></config>", -2, 40,
         700, nullptr, 0},
        {"without a required child", "<config><constants><product_dist_range/></constants></config>", -2, 40,
         0, "child_tag", 5},
        {"without constants", "<config/>", -2, 40, 0, "tag", 1},
    };
    for (const SCase& c : cases)
    {
        vx::core::CSettings settings;
        const std::string text = vx::test::XmlText(c.m_Config);
        ASSERT_TRUE(settings.LoadXmlText(text.data(), text.size(), vx::CPathString(u"config")));
        // The capture starts after the XML is loaded, so the count covers what the constants
        // report and not the parser.
        vx::test::CLogCapture log;
        const game::CGameConstants constants(settings);
        EXPECT_EQ(constants.m_HouseHeatOverloadOffset, c.m_HouseOffset) << c.m_Name;
        EXPECT_EQ(constants.m_DepotFlyingProductOffset, c.m_DepotOffset) << c.m_Name;
        EXPECT_EQ(constants.m_AttackedPetAnimTime, c.m_AnimTime) << c.m_Name;
        EXPECT_EQ(log.CountContaining("Assertion failed"), c.m_Assertions) << c.m_Name;
        // With the total already checked, the same count for this one expression shows that no
        // other assertion was among them.
        if (c.m_Assertion)
        {
            EXPECT_EQ(log.CountContaining("Assertion failed \"" + std::string(c.m_Assertion) + "\""),
                      c.m_Assertions)
                << c.m_Name;
        }
    }
}

TEST(GameServicesTest, ConstantsReadTheirNumbers)
{
    // Attributes are left out here and there, and the radius is present but empty, which has to
    // read as 0.
    const std::string config = vx::test::XmlText(
        "<config><constants><product_dist_range from=\"3\" to=\"9\"/>"
        "<product_dist_koeff from=\"0.5\" to=\"2\"/><attacked_pet_anim_time time=\"700\"/>"
        "<flying_balance_label_circle radius=\"\"/><transport_label offset_y=\"-8\" scale=\"1.5\"/>"
        "<food_heap_area radius_x=\"4\" distortion_y=\"0.25\"/></constants></config>");
    vx::core::CSettings settings;
    ASSERT_TRUE(settings.LoadXmlText(config.data(), config.size(), vx::CPathString(u"config")));
    const game::CGameConstants constants(settings);

    EXPECT_EQ(constants.m_ProductDistRange.m_From, 3);
    EXPECT_EQ(constants.m_ProductDistRange.m_To, 9);
    EXPECT_FLOAT_EQ(constants.m_ProductDistFactors.m_To, 2.0f);
    EXPECT_EQ(constants.m_FlyingBalanceLabelRadius, 0);
    EXPECT_FLOAT_EQ(constants.m_TransportLabel.m_OffsetY, -8.0f);
    EXPECT_FLOAT_EQ(constants.m_TransportLabel.m_Scale, 1.5f);
    EXPECT_FLOAT_EQ(constants.m_FoodHeapArea.m_DistortionY, 0.25f);
    // The configuration above does not mention this sound, so the value is the built-in default.
    EXPECT_EQ(constants.m_PetLandingSound, vx::IdString("pet_landing"));
}

// A working folder with the language files of "de".
class GameServicesLanguageFilesTest : public testing::Test
{
protected:
    // The path is relative to the working folder in the game, and "de" comes from the language
    // setting that m_Info installs.
    fs::path StringsFile() const { return m_Dir.Path() / "!langs" / "de" / "properties" / "strings.xml"; }

    // Declared first because the working folder below is set to it; members are destroyed in
    // reverse order, so this folder outlasts that setting.
    vx::test::CTempDir m_Dir;
    vx::test::CScopedWorkingDirectory m_Folder{m_Dir.Path()};
    vx::test::CScopedApplicationInfo m_Info{"<settings language=\"de\"/>"};
    vx::test::CLogCapture m_Log;
};

TEST_F(GameServicesLanguageFilesTest, StringsOfTheLanguageFileWinAndTheOthersComeFromThePackages)
{
    WriteFile(StringsFile(), vx::test::XmlText("<Strings><s id=\"5\">Datei f\xc3\xbcnf</s></Strings>"));
    vx::test::CInstalledManager manager;
    vx::res::CStringsFactory factory(vx::IdString("de"));
    const std::string table = vx::test::XmlText("<Strings><s id=\"5\">five</s><s id=\"6\">six</s></Strings>");
    // The factory gets its own table first, with id 5 in both sources and id 6 in this one alone.
    ASSERT_EQ(factory.OnNewResource(
                  vx::test::CFactoryRecord(vx::res::AssetTypeStrings, "strings", "strings.xml").View(),
                  vx::test::ArrayData(table)),
              vx::res::ResOk);

    const std::shared_ptr<game::CStringsProxy> proxy = game::CStringsProxy::Create();
    ASSERT_NE(proxy, nullptr);
    // From here on the factory asks the proxy first. A null answer, as for id 6, sends it back to
    // its own table.
    factory.SetExtStringsSource(proxy);

    EXPECT_EQ(std::u16string(factory.GetString(5)), u"Datei f\u00fcnf");
    EXPECT_EQ(std::u16string(factory.GetString(6)), u"six");
    EXPECT_EQ(proxy->GetString(6), nullptr);
}

TEST_F(GameServicesLanguageFilesTest, AStringsFileThatServesNothingGivesNoProxy)
{
    struct SCase
    {
        const char* m_Name;
        const char* m_Text; // null: no file
        // A missing file is the normal case and stays silent; a file that is there but gives no
        // string warns once.
        size_t m_Warnings;
    };
    // The fourth text lacks just its last ">", and the fifth is well formed but its string has no
    // id.
    const SCase cases[] = {
        {"no file", nullptr, 0},
        {"an empty file", "", 1},
        {"no declaration", "<Strings><s id=\"1\">one</s></Strings>", 1},
        {"cut short", "<?xml version=\"1.0\"?><Strings><s id=\"1\">one</s></Strings", 1},
        {"no string", "<?xml version=\"1.0\"?><Strings><s>one</s></Strings>", 1},
    };
    for (const SCase& c : cases)
    {
        // Each case starts without the folder, otherwise the first one that writes a file would
        // leave it for a case that expects none.
        fs::remove_all(m_Dir.Path() / "!langs");
        if (c.m_Text)
            WriteFile(StringsFile(), c.m_Text);
        m_Log.Clear();
        EXPECT_EQ(game::CStringsProxy::Create(), nullptr) << c.m_Name;
        size_t warnings = 0;
        // Lines of other categories, such as those of a parser, are left out of the count, and so
        // are other levels of "game".
        for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
            warnings += line.category == "game" && line.level == vx::misc::LogWarning;
        EXPECT_EQ(warnings, c.m_Warnings) << c.m_Name;
    }
}

TEST_F(GameServicesLanguageFilesTest, ALocalizedImageIsLoadedFromTheLanguageFolderWhenItExists)
{
    vx::test::CTestGraphics graphics{vx::platform::gfx::Backend::Recording, 64, 64, 2048};
    vx::test::CManualClock clock;
    vx::core::CTimeSystem time{clock};
    vx::test::CResourceManagerScope resources;
    vx::graphics::CGraphicsFactory factory{time};
    // The loader finds its factory through this global, so it is set before the first image is
    // asked for.
    g_GraphicsFactory = &factory;
    vx::test::SPngPicture picture;
    picture.m_Width = 3;
    picture.m_Height = 2;
    // 3 by 2 pixels of three bytes each make 18 bytes, all of one grey.
    picture.m_Rows.assign(3 * 2 * 3, 0x80);
    const vx::test::Bytes png = vx::test::WritePng(picture);
    WriteFile(m_Dir.Path() / "!langs" / "de" / "images" / "title.png", std::string(png.begin(), png.end()));

    std::shared_ptr<vx::graphics::CTexture> title = game::LoadLocalizedImage(u"title");
    const std::shared_ptr<vx::graphics::CTexture> missing = game::LoadLocalizedImage(u"logo");

    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetWidth(), 3u);
    EXPECT_EQ(missing, nullptr);
    // The texture is released and the factory updated while the factory is still installed. The
    // global is cleared last, because the factory is a local that ends with this test.
    title.reset();
    factory.Update();
    g_GraphicsFactory = nullptr;
}

// File resources of a files factory of the test's.
class GameServicesFileResourcesTest : public testing::Test
{
protected:
    void Add(const char* name, const std::string& bytes)
    {
        // A fatal assertion returns from this helper alone; the calling test goes on.
        ASSERT_EQ(
            m_Factory.OnNewResource(vx::test::CFactoryRecord(vx::res::AssetTypeFile, name, "file.xml").View(),
                                    vx::test::ArrayData(bytes)),
            vx::res::ResOk);
    }

    vx::test::CInstalledManager m_Manager;
    vx::res::CFilesFactory m_Factory;
    // Declared after the factory it points to, so the global is restored before the factory is
    // destroyed.
    const vx::test::CScopedGlobal<vx::res::CFilesFactory> m_Global{g_FilesFactory, &m_Factory};
    vx::test::CLogCapture m_Log;
};

TEST_F(GameServicesFileResourcesTest, ASettingsFileIsTheParsedResourceOrAnEmptyTree)
{
    // The two nested elements share a name, so a lookup that skipped a level would be noticed. The
    // returned tree holds the document's outer element as a child.
    Add("levels", vx::test::XmlText("<Levels><Levels><level Name=\"one\"/></Levels></Levels>"));
    Add("broken", vx::test::XmlText("<Levels><Levels><level/></Levels></Levels"));

    const auto levels = game::LoadSettingsFile(vx::IdString("levels"));
    const auto broken = game::LoadSettingsFile(vx::IdString("broken"));
    const auto missing = game::LoadSettingsFile(vx::IdString("missing"));

    const vx::core::CSettingsGroup* outer = levels->FindChild(vx::IdString("Levels"), false);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->FindChild(vx::IdString("Levels"), false)->CountChildren(vx::IdString()), 1u);
    // A broken text gives an empty tree and not the part read before the damage, and the result
    // can be used without a null check.
    EXPECT_TRUE(broken->Children().empty());
    EXPECT_TRUE(missing->Children().empty());
    EXPECT_EQ(m_Log.CountContaining("File resource 'missing' is missing"), 1u);
    // The raw lookup differs from the settings lookup: here a missing resource shows as null data.
    EXPECT_EQ(game::GetFileResource(vx::IdString("missing")).data, nullptr);
}

// The hook is a free function without state of its own, so what it receives is gathered here.
std::vector<std::string> s_OpenedUrls;

bool RecordUrl(const char* url)
{
    s_OpenedUrls.emplace_back(url);
    return true;
}

TEST(GameServicesTest, OnlyWebAddressesAreOpened)
{
    // The link as written in "link.xml", and what is opened of it.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"https://example.org/more?a=1&amp;b=2", {"https://example.org/more?a=1&b=2"}},
        {"http://example.org", {"http://example.org"}},
        {"file:///bin/sh", {}},
        {"", {}},
        {"https://example.org/\nrm -rf", {}},
        {"javascript:alert(1)", {}},
        {" https://example.org", {}},
    };
    vx::test::CTempDir dir;
    // Installed before any link is opened, so that no browser starts during the test.
    const vx::platform::OpenUrlHook previous = vx::platform::SetOpenUrlHook(&RecordUrl);
    for (const auto& [link, opened] : cases)
    {
        // The same file is written anew for each case, and a new CLinks reads it.
        WriteFile(dir.Path() / "link.xml",
                  vx::test::XmlText("<links rate_link=\"x\" more_games_link=\"" + link + "\"/>"));
        const game::CLinks links(vx::CPathString(dir.Path().u16string() + u"/link.xml"));
        // Emptied for each case, so an expected empty list means that this link was refused.
        s_OpenedUrls.clear();
        links.OpenMoreGames();
        EXPECT_EQ(s_OpenedUrls, opened) << link;
    }
    vx::platform::SetOpenUrlHook(previous);
}

TEST(GameServicesTest, NoLinksFileLeavesTheLinksEmpty)
{
    vx::test::CLogCapture log;
    const game::CLinks links(vx::CPathString(u"/nonexistent/link.xml"));
    EXPECT_TRUE(links.GetMoreGamesLink().empty());
    // With an empty link the call has nothing to open and just has to return.
    links.OpenMoreGames();
}

} // namespace
