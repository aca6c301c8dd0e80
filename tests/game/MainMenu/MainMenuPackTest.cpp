#include "MainMenu/MainMenuWindow.h"

#include "Common/UI/ButtonExtWidget.h"
#include "Common/UI/ScreenOpeners.h"
#include "Game/UI/OptionsDialog.h"
#include "MainMenu/Branch.h"
#include "MainMenu/CreditsWindow.h"
#include "MainMenu/SampleDialog.h"
#include "Misc/GameTimeGroup.h"
#include "profiles/ProfileManager.h"

#include "../Common/UI/UiFixture.h"
#include "MainMenuPackFixture.h"
#include "game/profiles/ScopedPlayer.h"

#include "support/GoldenImage.h"
#include "support/RecordingAudioManager.h"
#include "support/ScopedTimeSystem.h"
#include "support/ScopedWorkingDirectory.h"

#include "qe/actions/Action.h"
#include "vx/anim/ClipObject.h"
#include "vx/app/Application.h"
#include "vx/app/D3D9AppGraphics.h"
#include "vx/graphics/FloatRect.h"
#include "vx/graphics/ParticleRandom.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/PushBehaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace game::test
{
namespace
{

constexpr uint32_t kWidth = 960;
constexpr uint32_t kHeight = 540;
constexpr float kDesignWidth = CMainMenuPackFixture::kDesignWidth;
constexpr float kDesignHeight = CMainMenuPackFixture::kDesignHeight;

// The main menu from the built pack in the language.
class MainMenuPackTest : public CMainMenuPackFixture
{
protected:
    explicit MainMenuPackTest(const char* language = "en") : CMainMenuPackFixture(language, kWidth, kHeight) {}
};

TEST_F(MainMenuPackTest, TheMeadowClipAndEveryBreathingButtonLoadWithTheirPicturesAndCaptions)
{
    const vx::misc::CPtr<CMainMenuWindow> menu = new CMainMenuWindow();
    const auto* back = menu->GetWidget<vx::gui::CClipWidget>(vx::IdString("back"));
    ASSERT_NE(back, nullptr);
    std::vector<std::string> objects;
    for (const auto& object : back->m_Clip.GetObjects())
        objects.emplace_back(object->GetId().CStr());
    EXPECT_EQ(objects, (std::vector<std::string>{"meadow_picture", "windmill", "meadow", "logo copy 1"}));
    // Fitted to the screen: the design's whole height.
    EXPECT_EQ(back->GetSize(), (vx::core::CVector2{kDesignWidth, kDesignHeight}));

    for (const char* id :
         {"play_button", "settings_button", "awards_button", "profiles", "more_games_button", "exit_button"})
    {
        // Breathing, with its bounces found in the configuration (else a warning is logged).
        const auto* button = menu->GetWidget<CButtonExtWidget>(vx::IdString(id));
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->GetLabel()) << id;
        EXPECT_NE(button->GetLabel()->m_Font, nullptr) << id;
        const std::u16string caption = button->GetLabel()->GetText();
        EXPECT_TRUE(!caption.empty() && caption[0] != u'$' && caption[0] != u'!') << id;
        EXPECT_NE(button->GetStateImage(vx::gui::CButtonWidget::StateNormal)->GetImage().m_Texture, nullptr) << id;
    }
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
}

// The menu of the player "Player" opened as the application's first window on a virtual screen of the
// design's height, drawn into 960 x 540 as the application draws it, on the game's clock of a time system
// of the test's own, the sounds silent.
class MainMenuScreenTest : public MainMenuPackTest
{
protected:
    explicit MainMenuScreenTest(const char* language = "en") : MainMenuPackTest(language)
    {
        SkipClockStart(m_Time);
        g_GameTimeGroup = m_Time.Time().CreateGroup("game");
    }
    ~MainMenuScreenTest() override { g_GameTimeGroup = nullptr; }

    // The menu on a virtual screen of the width, opened.
    void OpenMenu(float sourceWidth = kDesignWidth)
    {
        vx::graphics::CParticleRandom::Instance().Reset(); // the meadow's pollen, as in a fresh process
        m_Host.m_ScreenSize = {sourceWidth, kDesignHeight};
        m_Menu = new CMainMenuWindow();
        m_Menu->Open();
    }
    // Frames of 16 ms for that long.
    void Run(int ms)
    {
        for (int t = 0; t < ms; t += 16)
        {
            m_Time.Advance(16);
            m_Menu->Update();
        }
    }
    // The open menu drawn stretched over the frame, or kept in aspect between the letterbox bars.
    std::vector<uint8_t> Capture(bool keepAspect = false)
    {
        if (!keepAspect)
            m_Renderer.DisableAspectKeeping();
        m_Renderer.SetSourceSize(static_cast<int>(m_Host.m_ScreenSize.X), static_cast<int>(kDesignHeight));
        EXPECT_TRUE(m_Renderer.BeginFrame());
        m_Menu->Draw(m_Renderer);
        vx::app::CApplication::DrawLetterbox(m_AppGraphics, m_Renderer);
        m_Renderer.GetBatcher().EndScene();
        return m_Graphics.Gl().CaptureBackBuffer();
    }
    ::testing::AssertionResult MatchesGolden(const std::string& golden, const std::vector<uint8_t>& frame)
    {
        vx::platform::gfx::GlDevice& gl = m_Graphics.Gl();
        return vx::test::MatchesGolden(golden, frame, kWidth, kHeight, gl.GetGlRenderer(), gl.GetGlVersion());
    }

    vx::test::CRecordingAudioManager m_Audio;
    vx::test::CScopedTimeSystem m_Time;
    vx::app::CD3D9AppGraphics m_AppGraphics;
    const CScopedPlayer m_Player;
    vx::misc::CPtr<CMainMenuWindow> m_Menu;
};

TEST_F(MainMenuScreenTest, OpeningStartsItsThemeWithTheAssetsValues)
{
    m_Audio.AddSound("snd_meadow_theme", 32000.0);
    OpenMenu();
    // After the window's own opening sound, which names none.
    EXPECT_EQ(m_Audio.CallTexts(),
              (std::vector<std::string>{"PlaySound  -2 -2 -2 -2", "PlaySound snd_meadow_theme -2 -2 -2 -2"}));
    EXPECT_EQ(m_Audio.LiveIds().size(), 1u);
}

struct SGoldenCase
{
    const char* m_Name;
    const char* m_Language;
    const char* m_Golden;
    float m_SourceWidth;
    bool m_KeepAspect;
    int m_Ms = 16; // run after the opening
};

void PrintTo(const SGoldenCase& c, std::ostream* out)
{
    *out << c.m_Name;
}

class MainMenuGoldenTest : public MainMenuScreenTest, public testing::WithParamInterface<SGoldenCase>
{
protected:
    MainMenuGoldenTest() : MainMenuScreenTest(GetParam().m_Language) {}
};

TEST_P(MainMenuGoldenTest, TheMenuShowsTheMeadowThePlayersNameAndTheButtons)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    const SGoldenCase& c = GetParam();
    OpenMenu(c.m_SourceWidth);
    Run(c.m_Ms);
    const auto* label = m_Menu->GetWidget<vx::gui::CLabelWidget>(vx::IdString("message_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), u"Player");
    // The buttons' column spans the window 120 units from the top, not after the background.
    const vx::misc::CPtr<vx::gui::CWidget> buttons = m_Menu->FindDescendant(vx::IdString("main_container"));
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->GetPosition(), (vx::core::CVector2{0.0f, 120.0f}));
    EXPECT_EQ(buttons->GetSize(), (vx::core::CVector2{c.m_SourceWidth, 960.0f}));
    EXPECT_TRUE(MatchesGolden(c.m_Golden, Capture(c.m_KeepAspect)));
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
}

// One frame after the opening (the meadow's parts still transparent): the design's screen stretched, in each
// language, and the square one kept in aspect behind bars, the background centred under them; and three
// seconds on, both birds in the sky, the glow over the sun, pollen drifting over the field, the butterfly on
// its path and the farm sign swinging.
INSTANTIATE_TEST_SUITE_P(
    Screens, MainMenuGoldenTest,
    testing::Values(SGoldenCase{"en", "en", "game/main_menu", kDesignWidth, false},
                    SGoldenCase{"de", "de", "game/main_menu_de", kDesignWidth, false},
                    // A language without a table falls back to the first one.
                    SGoldenCase{"fr", "fr", "game/main_menu", kDesignWidth, false},
                    SGoldenCase{"letterbox", "en", "game/main_menu_letterbox", 2048.0f, true},
                    SGoldenCase{"meadow", "en", "game/main_menu_meadow", kDesignWidth, false, 3008}),
    [](const auto& info) { return std::string(info.param.m_Name); });

TEST_F(MainMenuScreenTest, TheWelcomeDialogStandsCentredOverTheMenu)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    OpenMenu();
    Run(16);
    const vx::misc::CPtr<CSampleDialog> dialog = new CSampleDialog();
    ASSERT_TRUE(g_GuiFactory->LoadWindow(CSampleDialog::LayoutId, dialog.Get()));
    m_Menu->CenterWidget(*dialog, *m_Menu);
    m_Menu->ShowModal(dialog);
    Run(500);
    EXPECT_TRUE(MatchesGolden("game/main_menu_welcome", Capture()));
}

// The options over the menu, through the seam the application installs: both volumes at the player's 70,
// the system cursors and a window.
TEST_F(MainMenuScreenTest, TheSettingsButtonShowsTheOptionsOverTheMenu)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    CScreenOpeners::Install(CScreenOpeners::EScreen::Options, [](vx::gui::CWindow& parent, int inLevel)
                            { COptionsDialog::Show(parent, inLevel != 0); });
    CProfileManager::Instance().RecordFullscreen(false);
    qe::actions::ActionsGroup(m_Time.Time()); // the dialog's show effect runs on it
    OpenMenu();
    Run(16);
    m_Menu->OnEvent(vx::gui::CPushBehaviour::EventPressed,
                    m_Menu->GetWidget<CButtonExtWidget>(vx::IdString("settings_button")));
    CScreenOpeners::Install(CScreenOpeners::EScreen::Options, nullptr);
    Run(700);
    ASSERT_TRUE(dynamic_cast<COptionsDialog*>(m_Menu->GetModal().Get()));
    EXPECT_TRUE(MatchesGolden("game/options_dialog", Capture()));
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
}

// The credits over the menu a second and a half on, their first section shown.
TEST_F(MainMenuScreenTest, TheCreditsRollTheirThreeSectionsOverTheMenu)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    qe::actions::ActionsGroup(m_Time.Time()); // the window's show effect runs on it
    OpenMenu();
    Run(16);
    const vx::misc::CPtr<CCreditsWindow> credits = CCreditsWindow::Open(*m_Menu);
    Run(1500);
    EXPECT_TRUE(MatchesGolden("game/credits", Capture()));
    for (const int32_t mark : {15000, 30000, 0})
    {
        credits->OnEvent(vx::gui::CPushBehaviour::EventPressed,
                         credits->GetWidget<vx::gui::CButtonWidget>(vx::IdString("next_button")));
        EXPECT_EQ(credits->GetElapsed(), mark);
        Run(16);
    }
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
}

// The first menu of a run in the game folder: its branch logo over black, two seconds on, fully shown.
TEST_F(MainMenuScreenTest, TheFirstMenuShowsTheGameFoldersBranchLogoFirst)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    const vx::test::CScopedWorkingDirectory gameFolder(VX_GAME_DIR);
    CMainMenuWindow::s_FirstMenu = true;
    OpenMenu();
    ASSERT_NE(m_Menu->GetBranch(), nullptr);
    EXPECT_EQ(m_Menu->GetBranch()->GetLogoCount(), 1u);
    Run(2000);
    EXPECT_TRUE(MatchesGolden("game/branch", Capture()));
    Run(2100);
    ASSERT_EQ(m_Menu->GetBranch(), nullptr) << "the menu has opened";
    // Its background plays from its start, the birds still behind the sky's edge.
    const auto* back = m_Menu->GetWidget<vx::gui::CClipWidget>(vx::IdString("back"));
    ASSERT_NE(back, nullptr);
    for (const auto& object : back->m_Clip.GetObjects())
        EXPECT_LE(object->GetClock(), 100) << object->GetId().CStr();
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
}

TEST_F(MainMenuScreenTest, LetterboxBarsAreBlackThoughTheBackgroundExtendsUnderThem)
{
    OpenMenu(2048.0f);
    Run(16);
    const auto* back = m_Menu->GetWidget<vx::gui::CClipWidget>(vx::IdString("back"));
    ASSERT_NE(back, nullptr);
    EXPECT_LT(back->GetPosition().X, 0.0f);
    EXPECT_GT(back->GetPosition().X + back->GetSize().X, 2048.0f);
    // 2048 x 1536 in 960 x 540: scale 540 / 1536, bars of 120 pixels.
    const std::vector<uint8_t> frame = Capture(true);
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);
    size_t coloured = 0;
    for (uint32_t y = 0; y < kHeight; ++y)
    {
        for (const auto& [from, to] : {std::pair{0u, 120u}, std::pair{840u, 960u}})
        {
            for (uint32_t x = from; x < to; ++x)
            {
                const uint8_t* p = &frame[(size_t(y) * kWidth + x) * 4];
                coloured += p[0] != 0 || p[1] != 0 || p[2] != 0;
            }
        }
    }
    EXPECT_EQ(coloured, 0u);
    const uint8_t* inside = &frame[(size_t(10) * kWidth + 121) * 4];
    EXPECT_NE(inside[0] + inside[1] + inside[2], 0);
}

// Where two frames of the stretched design screen differ: in the windmill's square, in the sky band (rows
// above 560), in the field band (rows from 1320), over a button with room for its breathing, or elsewhere.
struct SChanges
{
    size_t m_Windmill = 0;
    size_t m_Sky = 0;
    size_t m_Field = 0;
    size_t m_Buttons = 0;
    size_t m_Elsewhere = 0;
};

SChanges CompareFrames(const std::vector<uint8_t>& first, const std::vector<uint8_t>& later,
                       const std::vector<vx::graphics::CFloatRect>& buttons)
{
    const float kx = float(kWidth) / kDesignWidth;
    const float ky = float(kHeight) / kDesignHeight;
    // A pixel touching the rectangle, one pixel of slack for the filtering at its rim.
    const auto touches = [&](const vx::graphics::CFloatRect& r, uint32_t x, uint32_t y)
    {
        return x + 1 >= r.m_X * kx && x <= (r.m_X + r.m_Width) * kx + 1 && y + 1 >= r.m_Y * ky &&
               y <= (r.m_Y + r.m_Height) * ky + 1;
    };
    const vx::graphics::CFloatRect windmill{1726.0f, 560.0f, 512.0f, 512.0f};
    SChanges changes;
    for (uint32_t y = 0; y < kHeight; ++y)
    {
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            const size_t at = (size_t(y) * kWidth + x) * 4;
            if (std::equal(&first[at], &first[at] + 4, &later[at]))
                continue;
            if (touches(windmill, x, y))
                ++changes.m_Windmill;
            else if (y <= 560.0f * ky + 1)
                ++changes.m_Sky;
            else if (y + 1 >= 1320.0f * ky)
                ++changes.m_Field;
            else if (std::any_of(buttons.begin(), buttons.end(),
                                 [&](const vx::graphics::CFloatRect& r) { return touches(r, x, y); }))
                ++changes.m_Buttons;
            else
                ++changes.m_Elsewhere;
        }
    }
    return changes;
}

struct SMotionCase
{
    const char* m_Name;
    int m_LaterMs;
    SChanges m_AtLeast;
};

void PrintTo(const SMotionCase& c, std::ostream* out)
{
    *out << c.m_Name;
}

class MainMenuMotionTest : public MainMenuScreenTest, public testing::WithParamInterface<SMotionCase>
{
protected:
    // The visible buttons on the screen, grown by the 16 units their breathing may take.
    std::vector<vx::graphics::CFloatRect> ButtonRects() const
    {
        std::vector<vx::graphics::CFloatRect> rects;
        for (const char* id :
             {"play_button", "settings_button", "awards_button", "profiles", "more_games_button", "exit_button"})
        {
            const auto* button = m_Menu->GetWidget<CButtonExtWidget>(vx::IdString(id));
            if (!button || (button->m_Flags & vx::gui::CBaseWidget::FlagHidden))
                continue;
            const vx::core::CVector2 at = button->GetAbsolutePosition(true);
            rects.push_back({at.X - 16.0f, at.Y - 16.0f, button->GetSize().X + 32.0f, button->GetSize().Y + 32.0f});
        }
        return rects;
    }
};

// Between a frame after the opening and a later one, the background, the player's name and the space
// between the buttons stand still.
TEST_P(MainMenuMotionTest, OnlyTheWindmillTheSkyTheFieldAndTheButtonsMove)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    const SMotionCase& c = GetParam();
    OpenMenu();
    Run(16);
    const std::vector<uint8_t> first = Capture();
    Run(c.m_LaterMs);
    const SChanges changes = CompareFrames(first, Capture(), ButtonRects());
    EXPECT_GE(changes.m_Windmill, c.m_AtLeast.m_Windmill);
    EXPECT_GE(changes.m_Sky, c.m_AtLeast.m_Sky);
    EXPECT_GE(changes.m_Field, c.m_AtLeast.m_Field);
    EXPECT_GE(changes.m_Buttons, c.m_AtLeast.m_Buttons);
    EXPECT_EQ(changes.m_Elsewhere, 0u);
}

// 300 ms on the windmill's sails have turned; four seconds on the birds glide, the glow pulses and the
// butterfly, the sign and the pollen move in the field; the buttons breathe all along.
INSTANTIATE_TEST_SUITE_P(Spans, MainMenuMotionTest,
                         testing::Values(SMotionCase{"windmill", 300, {1000, 0, 0, 100}},
                                         SMotionCase{"meadow", 4000, {0, 1000, 1000, 100}}),
                         [](const auto& info) { return std::string(info.param.m_Name); });

} // namespace
} // namespace game::test
