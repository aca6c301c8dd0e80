#include "MainMenu/MainMenuWindow.h"

#include "Common/UI/GameWidgetKinds.h"
#include "Misc/Links.h"

#include "game/GamePackFixture.h"

#include "support/gui/FakeGuiHost.h"

#include "vx/anim/ClipObject.h"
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

// The main menu from the built pack.
class MainMenuPackTest : public CGamePackFixture
{
protected:
    MainMenuPackTest() : CGamePackFixture("en", 960, 540)
    {
        m_Host.m_ScreenSize = {2732.0f, 1536.0f};
        RegisterGameWidgets();
        // Read once a run, here from the test's working folder, which has no "link.xml".
        CLinks::Instance();
        m_Log.Clear();
    }

    vx::test::CFakeGuiHost m_Host;
};

TEST_F(MainMenuPackTest, TheMeadowClipAndEveryButtonLoadWithTheirPicturesAndCaptions)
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
        const auto* button = menu->GetWidget<vx::gui::CButtonWidget>(vx::IdString(id));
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

} // namespace
} // namespace game::test
