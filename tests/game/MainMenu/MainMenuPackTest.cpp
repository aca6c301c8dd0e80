#include "MainMenu/MainMenuWindow.h"

#include "Common/UI/ButtonExtWidget.h"
#include "Common/UI/GameWidgetKinds.h"
#include "GameApplication.h"
#include "Misc/Links.h"
#include "profiles/ProfileManager.h"

#include "../Common/UI/UiFixture.h"
#include "game/GamePackFixture.h"

#include "support/PrivateDataHome.h"
#include "support/RecordingAudioManager.h"
#include "support/ScopedApplicationInfo.h"
#include "support/ScopedTimeSystem.h"
#include "support/TextFiles.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/TestCursorHost.h"

#include "vx/anim/ClipObject.h"
#include "vx/graphics/ParticleRandom.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test
{
namespace
{

// The game's configuration file without its XML declaration.
std::string Configuration()
{
    std::string body = vx::test::ReadTextFile(VX_DATA_SOURCE "/main/config/config.xml");
    return body.substr(body.find("?>") + 2);
}

// The main menu from the built pack, under the game's configuration.
class MainMenuPackTest : public CGamePackFixture
{
protected:
    MainMenuPackTest() : CGamePackFixture("en", 960, 540)
    {
        EXPECT_TRUE(m_Info.Merge(Configuration()));
        m_Host.m_ScreenSize = {2732.0f, 1536.0f};
        RegisterGameWidgets();
        // Read once a run, here from the test's working folder, which has no "link.xml".
        CLinks::Instance();
        m_Log.Clear();
    }

    vx::test::CScopedApplicationInfo m_Info{"<settings debug=\"0\"/>"};
    vx::test::CFakeGuiHost m_Host;
};

TEST_F(MainMenuPackTest, TheMeadowClipAndEveryBreathingButtonLoadWithTheirPicturesAndCaptions)
{
    const vx::misc::CPtr<CMainMenuWindow> menu = new CMainMenuWindow();
    const auto* back = menu->GetWidget<vx::gui::CClipWidget>(vx::IdString("back"));
    ASSERT_NE(back, nullptr);
    std::vector<std::string> objects;
    for (const auto& object : back->m_Clip.GetObjects())
        objects.emplace_back(object->GetId().CStr());
    EXPECT_EQ(objects, (std::vector<std::string>{"meadow_picture", "windmill", "meadow"}));
    // Fitted to the screen: the design's whole height.
    EXPECT_EQ(back->GetSize(), (vx::core::CVector2{2732.0f, 1536.0f}));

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

// The menu of the player "Player" on the design's virtual screen drawn into 960 x 540, on the game's clock
// of a time system of the test's own, the sounds silent.
class MainMenuGoldenTest : public MainMenuPackTest
{
protected:
    MainMenuGoldenTest()
    {
        vx::test::UsePrivateDataHome();
        vx::test::TestCursors(); // a current profile applies its cursor choice
        CProfileManager& profiles = CProfileManager::Instance();
        profiles.SetCurrentProfile(profiles.AddProfile(CProfile::Name(u"Player")));
        SkipClockStart(m_Time);
        g_GameTimeGroup = m_Time.Time().CreateGroup("game");
        vx::graphics::CParticleRandom::Instance().Reset(); // the meadow's pollen, as in a fresh process
    }
    ~MainMenuGoldenTest() override
    {
        g_GameTimeGroup = nullptr;
        CProfileManager::Instance().ClearProfiles();
    }

    vx::test::CRecordingAudioManager m_Audio;
    vx::test::CScopedTimeSystem m_Time;
};

TEST_F(MainMenuGoldenTest, OneFrameAfterItsOpeningTheMenuShowsTheMeadowThePlayersNameAndTheButtons)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    const vx::misc::CPtr<CMainMenuWindow> menu = new CMainMenuWindow();
    menu->Open();
    m_Time.Advance(16);
    menu->Update();
    const auto* label = menu->GetWidget<vx::gui::CLabelWidget>(vx::IdString("message_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), u"Player");
    // The buttons stand where the layout puts them, not after the background.
    const vx::misc::CPtr<vx::gui::CWidget> buttons = menu->FindDescendant(vx::IdString("main_container"));
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->GetPosition(), (vx::core::CVector2{0.0f, 120.0f}));
    EXPECT_EQ(buttons->GetSize(), (vx::core::CVector2{2732.0f, 960.0f}));
    EXPECT_TRUE(DrawsAsGolden(*menu, m_Host.m_ScreenSize.X, m_Host.m_ScreenSize.Y, "game/main_menu"));
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
}

} // namespace
} // namespace game::test
