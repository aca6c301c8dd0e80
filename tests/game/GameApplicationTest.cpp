/*
 * Drives the game application through start-up, shutdown and display changes over a fake shell and
 * recorded graphics, and checks the display mode choice and the level table without an
 * application. The fixture builds the application but leaves Init to the test, so a test can first
 * make the shell fail or start a log capture. Profiles, game events and the global pointers belong
 * to the process and outlive a test, so what a test changes there has to be undone. Most checks
 * read captured log lines, which makes the place where a capture starts part of the test.
 */
#include "GameApplication.h"

#include "Common/UI/Window.h"
#include "Core/GameEvents.h"
#include "Dialogues/DialogueWidget.h"
#include "DisplayMode.h"
#include "Game/levels/LevelTable.h"
#include "Misc/GameTimeGroup.h"
#include "Tutorial/TutorialWidget.h"
#include "profiles/ProfileManager.h"

#include "support/FakeSystemIntegration.h"
#include "support/GameXmlFolder.h"
#include "support/LogCapture.h"
#include "support/PrivateDataHome.h"
#include "support/TestGraphics.h"

#include "vx/core/Settings.h"
#include "vx/core/TimeSystem.h"
#include "vx/graphics/factories/GraphicsFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The application over a fake shell, its graphics recorded, in a folder of its own.
class GameApplicationTest : public testing::Test
{
protected:
    GameApplicationTest()
    {
        // Comes before the application is built, so that nothing the application does can precede
        // the switch of data folder.
        vx::test::UsePrivateDataHome();
        auto shell = std::make_unique<vx::test::CFakeSystemIntegration>();
        // The next line moves the shell into the application, which leaves the local pointer
        // empty. The raw pointer is therefore taken first; it lets a test set the fake's answers
        // and is good only while the application keeps that shell.
        m_Shell = shell.get();
        m_App = std::make_unique<game::CGameApplication>(std::move(shell));
    }
    // The profiles the application loaded into the process's manager go with it: no later test meets them
    // or the events their current one subscribed to.
    ~GameApplicationTest() override
    {
        // This call may follow a failed Init, or a Shutdown the test already made, so the
        // application has to bear both.
        m_App->Shutdown();
        m_App.reset();
        game::CProfileManager::Instance().ClearProfiles();
    }

    // The folder and the graphics are members, so they exist before the constructor's body makes
    // the application and are destroyed after the destructor's body has dropped it.
    const vx::test::CGameXmlFolder m_Folder{R"(product="MeadowlarkInitTest")"};
    const vx::test::CTestGraphics m_Graphics{vx::platform::gfx::Backend::Recording};
    vx::test::CFakeSystemIntegration* m_Shell = nullptr;
    std::unique_ptr<game::CGameApplication> m_App;
};

// The game's levels hold far more textures than the engine's defaults allow before trimming.
TEST_F(GameApplicationTest, InitRaisesTheGraphicsFactorysMemoryMarks)
{
    ASSERT_TRUE(m_App->Init());
    ASSERT_NE(g_GraphicsFactory, nullptr);
    // The marks are 256 and 768 times 2^20, so the high one is three times the low one.
    EXPECT_EQ(g_GraphicsFactory->m_LowMemoryMark, 0x10000000u);
    EXPECT_EQ(g_GraphicsFactory->m_HighMemoryMark, 0x30000000u);
}

TEST_F(GameApplicationTest, InitRunsItsStepsInOrder)
{
    // The capture starts before Init so that the first step's line is in it.
    vx::test::CLogCapture log;
    ASSERT_TRUE(m_App->Init());
    std::vector<std::string> steps;
    for (const vx::test::CLogCapture::Line& line : log.Lines())
    {
        // Only these four texts are kept, so other lines logged in between do no harm, while a
        // step that runs twice adds an entry and fails the comparison.
        if (line.category == "app" && (line.text == "app init..." || line.text == "app init complete..." ||
                                       line.text == "Init custom widgets..." || line.text == "Load levels..."))
            steps.push_back(line.text);
    }
    // The widgets and levels come after "app init complete...", which is why a failed engine start
    // can be recognised by the missing widget line.
    EXPECT_EQ(steps, (std::vector<std::string>{"app init...", "app init complete...", "Init custom widgets...",
                                               "Load levels..."}));
    EXPECT_NE(g_GameTimeGroup, nullptr);
    EXPECT_NE(vx::core::CTimeSystem::Instance().FindGroup("qe_actions"), nullptr);
}

TEST_F(GameApplicationTest, AfterInitEveryWindowCarriesTheTutorialOverlayAndTheDialogueBubble)
{
    ASSERT_TRUE(m_App->Init());
    const vx::misc::CPtr<game::CWindow> window = new game::CWindow();
    window->Setup();
    size_t tutorials = 0;
    size_t bubbles = 0;
    for (const vx::misc::CPtr<vx::gui::CWidget>& child : window->m_Children)
    {
        // Each comparison adds 0 or 1, so the totals tell a missing overlay from a doubled one; a
        // class derived from the widget would count too.
        tutorials += dynamic_cast<game::CTutorialWidget*>(child.Get()) != nullptr;
        bubbles += dynamic_cast<game::CDialogueWidget*>(child.Get()) != nullptr;
    }
    EXPECT_EQ(tutorials, 1u);
    EXPECT_EQ(bubbles, 1u);
}

// The farm's configuration goes with the application that loaded it: the next one reads it afresh.
TEST_F(GameApplicationTest, ASecondApplicationLoadsTheFarmSettingsAgain)
{
    ASSERT_TRUE(m_App->Init());
    // The first application is gone before the capture starts, so only what the second one logs is
    // counted.
    m_App->Shutdown();
    m_App.reset();
    vx::test::CLogCapture log;
    // m_Shell still points to the first application's shell, so the rest of this test must not use
    // it.
    m_App = std::make_unique<game::CGameApplication>(std::make_unique<vx::test::CFakeSystemIntegration>());
    ASSERT_TRUE(m_App->Init());
    // The text is that of an assertion that no settings are loaded yet; settings left behind by
    // the first application would log it.
    EXPECT_EQ(log.CountAssertions("!g_Settings"), 0u);
}

TEST_F(GameApplicationTest, AFailedEngineInitStopsBeforeTheGamesSteps)
{
    m_Shell->m_InitResult = false;
    vx::test::CLogCapture log;
    EXPECT_FALSE(m_App->Init());
    EXPECT_EQ(log.Count("app", 0, "Init custom widgets..."), 0u);
    // The global pointer is set even though Init failed.
    EXPECT_EQ(g_GameApplication, m_App.get());
}

// Every file below the user data folders but the log, with its size and time of writing.
std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> UserDataFiles()
{
    // The map is ordered by path, so two snapshots compare equal whatever order the folders are
    // walked in.
    std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> files;
    // The variable must be set before this call, as a path cannot be made from a null pointer.
    const std::filesystem::path home(std::getenv("XDG_DATA_HOME"));
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(home))
    {
        if (entry.is_regular_file() && entry.path().extension() != ".vxlog")
            files[entry.path().string()] = {entry.file_size(), entry.last_write_time()};
    }
    return files;
}

TEST_F(GameApplicationTest, AFailedEngineInitStillShutsDownAndWritesNothing)
{
    m_Shell->m_InitResult = false;
    game::CProfileManager::Instance().ClearProfiles(); // what an earlier application in this process loaded
    // Taken after the fixture built the application, so the comparison covers Init and Shutdown
    // alone.
    const auto before = UserDataFiles();
    EXPECT_FALSE(m_App->Init());
    m_App->Shutdown();
    // The time of writing is compared too, so a file rewritten with the same size also shows up.
    EXPECT_EQ(UserDataFiles(), before);
    EXPECT_EQ(game::CProfileManager::Instance().GetProfileCount(), 0u);
}

TEST_F(GameApplicationTest, OnlyADisplayChangeTheEngineMadeRaisesFullscreenChanged)
{
    ASSERT_TRUE(m_App->Init());
    game::CProfileManager& profiles = game::CProfileManager::Instance();
    std::vector<bool> raised;
    game::CGameEvents::Instance().FullscreenChanged.Subscribe(this, [&](bool on) { raised.push_back(on); });

    const bool start = profiles.IsFullscreen();
    // Changes asked for through the profiles, there and back, must stay silent; the state is again
    // the starting one before the engine's change below.
    profiles.SetFullscreen(!start);
    profiles.SetFullscreen(start);
    EXPECT_TRUE(raised.empty());

    // The engine's own change, as when the desktop took the window out of full screen.
    m_App->ChangeVideoMode(!start, false, start ? 1280 : 0, start ? 720 : 0);
    m_App->SetFullscreen(!start);
    // Starting from a window, start is false, so the engine reports true and the list must be
    // exactly {true}: one event, carrying the new state.
    EXPECT_EQ(raised, std::vector<bool>{!start});
    EXPECT_EQ(profiles.IsFullscreen(), !start);
    // The handler holds a reference to the local list, so it has to go before the list does.
    game::CGameEvents::Instance().FullscreenChanged.Unsubscribe(this);
    profiles.RecordFullscreen(start);
}

TEST(GameApplicationDisplayMode, FollowsTheWorkAreaWithinItsAspectLimits)
{
    struct SCase
    {
        int m_Width;
        int m_Height;
        bool m_Square;
        bool m_Fullscreen;
        game::SDisplayMode m_Mode;
    };
    // The first number is 1536 times the aspect, cut to a whole number. 1280 / 984 is about 1.30,
    // raised to 1.35: 2073.6 gives 2073. 3440 / 1400 is about 2.46, lowered to 1.77777: 2730.65
    // gives 2730. The square cases give 2048, which is 1536 * 4 / 3. A window's own width is not
    // limited: 1536 * 1920 / 1040 gives 2835. Full screen leaves the window size at 0.
    const SCase cases[] = {
        {1280, 984, false, true, {2073, true, 0, 0}},     // below 1.35
        {3440, 1400, false, true, {2730, true, 0, 0}},    // above 1.77777
        {1920, 1040, false, false, {2730, false, 2835, 1536}}, // the window keeps the work area's aspect
        {1920, 1040, true, false, {2048, false, 2835, 1536}},
        {1600, 1200, true, true, {2048, true, 0, 0}},
        {0, 0, false, false, {2730, false, 2732, 1536}}, // no work area: the design size
    };
    for (const SCase& c : cases)
        EXPECT_EQ(game::PickDisplayMode(c.m_Width, c.m_Height, c.m_Square, c.m_Fullscreen), c.m_Mode)
            << c.m_Width << " x " << c.m_Height << (c.m_Square ? " square" : "");
}

// A "levels" document whose inner group holds count level elements numbered from 1.
std::string LevelsDocument(int count)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Levels><Levels>";
    for (int i = 1; i <= count; ++i)
        text += "<Level Name=\"" + std::to_string(i) + "\"/>";
    return text + "</Levels></Levels>";
}

TEST(GameApplicationLevels, TheLevelTableTakesAtMostItsNinetyLevels)
{
    struct SCase
    {
        std::string m_Document;
        size_t m_Loaded;
        size_t m_Warnings;
        size_t m_Assertions;
    };
    // An empty inner group is valid and silent. The 91st level is dropped with one warning, and a
    // document without the inner "Levels" group loads nothing and logs one assertion.
    const SCase cases[] = {
        {LevelsDocument(0), 0, 0, 0},
        {LevelsDocument(3), 3, 0, 0},
        {LevelsDocument(90), 90, 0, 0},
        {LevelsDocument(91), 90, 1, 0},
        {"<?xml version=\"1.0\"?><Levels><Other><Level Name=\"1\"/></Other></Levels>", 0, 0, 1},
        {"<?xml version=\"1.0\"?><Root/>", 0, 0, 1},
    };
    for (const SCase& c : cases)
    {
        vx::core::CSettings tree;
        ASSERT_TRUE(tree.LoadXmlText(c.m_Document.data(), c.m_Document.size(), vx::CPathString(u"levels")));
        // Starts after the parsing, so only what the table logs is counted.
        vx::test::CLogCapture log;
        auto table = std::make_unique<game::CLevelTable>();
        table->Load(tree);
        for (int n = 1; n <= game::CLevelTable::Count; ++n)
        {
            const game::CLevelInfo& level = table->Get(n);
            // Levels count from 1, and those not loaded keep the name 0: with three loaded, level
            // 3 is named 3 and level 4 is named 0.
            const int32_t name = static_cast<size_t>(n) <= c.m_Loaded ? n : 0;
            EXPECT_EQ(level.GetName(), name) << c.m_Document.substr(0, 40) << " level " << n;
            EXPECT_EQ(level.GetBestTime(), game::CLevelInfo::InitialBestTime);
        }
        // The count of warnings and above takes in assertions as well, so these are subtracted: a
        // document without the inner group gives 1 - 1 = 0 warnings.
        EXPECT_EQ(log.CountAtLeast(vx::misc::LogWarning) - log.CountAssertions("levels"), c.m_Warnings);
        EXPECT_EQ(log.CountAssertions("levels"), c.m_Assertions);
    }
}

TEST(GameApplicationLevels, ALevelOutsideTheTableIsAFreshRecordOfItsOwn)
{
    const std::string document = LevelsDocument(2);
    vx::core::CSettings tree;
    ASSERT_TRUE(tree.LoadXmlText(document.data(), document.size(), vx::CPathString(u"levels")));
    game::CLevelTable table;
    table.Load(tree);
    vx::test::CLogCapture log;
    // Steps from the outer group to the inner one, to its first level and on to the second.
    const vx::core::CSettingsGroup& second = *tree.FirstChild()->FirstChild()->FirstChild()->NextSibling();
    // Writes level 2 into the record handed out for number 0. The lookups of 91 and -5 must still
    // be named 0, so that data may not show through to them.
    table.Get(0).Load(second);
    EXPECT_EQ(table.Get(91).GetName(), 0);
    EXPECT_EQ(table.Get(-5).GetName(), 0);
    EXPECT_EQ(table.Get(1).GetName(), 1);
    // One assertion for each of 0, 91 and -5; the lookup of level 1 adds none.
    EXPECT_EQ(log.CountAssertions("_num > 0 && _num <= LEVELS_COUNT"), 3u);
}

} // namespace
